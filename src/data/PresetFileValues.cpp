/*
 * Records the numbers a preset file states, keyed by block position, along with whether each marks
 * a missing value. signedNumber() and byteOfImage() build the entries, add() stores them and
 * find() looks them up.
 */
#include "PresetFileValues.h"

namespace
{
constexpr juce::uint8 NoValueByte = 0xFF;
} // namespace

PresetFileValues::Stated PresetFileValues::signedNumber (juce::int64 number, const char* key, int instance, bool noValueMark)
{
    Stated stated;
    stated.mNumber = number;
    stated.mKey = key;
    stated.mInstance = instance;
    stated.mMeaning = (noValueMark && number == -1) ? Meaning::NoValue : Meaning::Value;
    // A stated 200 does not fit a signed byte: mNumber keeps 200 and mHeld is false.
    stated.mHeld = number >= std::numeric_limits<juce::int8>::min() && number <= std::numeric_limits<juce::int8>::max();
    return stated;
}

PresetFileValues::Stated PresetFileValues::byteOfImage (juce::uint8 byte, int instance)
{
    Stated stated;
    stated.mNumber = byte;
    stated.mInstance = instance;
    stated.mMeaning = byte == NoValueByte ? Meaning::NoValue : Meaning::Value;
    return stated;
}

void PresetFileValues::add (int position, const Stated& stated)
{
    mStated[position] = stated;
}

const PresetFileValues::Stated* PresetFileValues::find (int position) const
{
    const auto found = mStated.find (position);
    // Points into the map, so a later add() for the same position changes what the caller sees.
    return found != mStated.end() ? &found->second : nullptr;
}
