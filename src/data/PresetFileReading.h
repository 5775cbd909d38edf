#pragma once

#include <juce_core/juce_core.h>

/** The first bytes of a preset file, read once with the length checked first. Bytes past the
    end of the file read as 0, as the older formats expect of a short file. */
class PresetFileBytes
{
public:
    /** No preset file of any format is larger: the XML format's cap. */
    static constexpr juce::int64 MaxFileSize = 4 * 1024 * 1024;

    /** Reads at most maxBytes from the start of the file. */
    bool read (const juce::File& file, size_t maxBytes);

    /** The file's whole length, which may exceed what was read. */
    juce::int64 getFileLength() const { return mFileLength; }

    juce::uint8 byteAt (size_t index) const;
    /** A 32-bit little-endian integer. */
    juce::uint32 intAt (size_t index) const;

    /** What was read. */
    const juce::MemoryBlock& getData() const { return mData; }

private:
    juce::MemoryBlock mData;
    juce::int64 mFileLength = 0;
};
