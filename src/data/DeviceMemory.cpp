/*
 * Converts the fixed-size name fields of the device records to strings and back.
 */
#include "DeviceMemory.h"

namespace
{
// Device and file names hold one byte per character.
juce::String nameFromBytes (const juce::uint8* bytes, size_t size)
{
    juce::String name;
    // A name that fills its field has no zero after it, so the size must end the loop too.
    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
        name += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    return name;
}

void nameToBytes (const juce::String& name, juce::uint8* bytes, size_t size)
{
    std::fill (bytes, bytes + size, (juce::uint8) 0);
    // Longer names are cut, and a character above 255 keeps only its low byte: 0x141 is stored as
    // 0x41.
    for (size_t i = 0; i < size && (int) i < name.length(); ++i)
        bytes[i] = (juce::uint8) name[(int) i];
}
} // namespace

juce::String ImpulseRecord::getName() const { return nameFromBytes (mName, sizeof (mName)); }
void ImpulseRecord::setName (const juce::String& name) { nameToBytes (name, mName, sizeof (mName)); }
juce::String UserImpulseRecord::getName() const { return nameFromBytes (mName, sizeof (mName)); }
void UserImpulseRecord::setName (const juce::String& name) { nameToBytes (name, mName, sizeof (mName)); }
