#pragma once

#include <juce_core/juce_core.h>
#include <map>

/** The numbers a preset file states for the bytes it sets, as the file states them. A block
    byte cuts what it cannot hold, and reads a byte outside 0..127 as "no value", so only this
    record knows what the file itself said. The preset readers fill it, by block position. */
class PresetFileValues
{
public:
    enum class Meaning
    {
        Value, // the byte's own value
        NoValue, // the format's mark for a byte with no value: the parameter's default goes
        Equaliser, // an import's equaliser, switch and mode in one: 0 off, else mode + 1
        PartOfEqualiser // a byte set from an import's equaliser, which is checked in its place
    };

    struct Stated
    {
        juce::int64 mNumber = 0;
        const char* mKey = ""; // the file's name for it
        int mInstance = -1; // -1: the header
        Meaning mMeaning = Meaning::Value;
        bool mHeld = true; // the byte holds the number as stated
    };

    /** A number of a format whose bytes are signed (-128..127), as the XML file and the import
        integers are; -1 is the mark for no value only where noValueMark is set. */
    static Stated signedNumber (juce::int64 number, const char* key, int instance, bool noValueMark);
    /** A byte of a binary block image, as older layouts hold it: 0..255, 0xFF for no value. */
    static Stated byteOfImage (juce::uint8 byte, int instance);

    /** What the file states for a block position; a later statement replaces an earlier one. */
    void add (int position, const Stated& stated);
    const Stated* find (int position) const;
    const std::map<int, Stated>& getAll() const { return mStated; }

private:
    std::map<int, Stated> mStated;
};
