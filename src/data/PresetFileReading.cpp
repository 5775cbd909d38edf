/*
 * Holds the start of a preset file in memory and serves single bytes and little-endian integers
 * from it, with 0 beyond what was read.
 */
#include "PresetFileReading.h"
#include "UserFileStream.h"

bool PresetFileBytes::read (const juce::File& file, size_t maxBytes)
{
    // Cleared first, so a failed read leaves nothing of an earlier file behind.
    mData.reset();
    mFileLength = 0;

    auto contents = UserFileStream::readStart (file, maxBytes, MaxFileSize);
    if (! contents.isOk())
        return false;

    mFileLength = contents.mFileSize;
    mData = std::move (contents.mData);
    return true;
}

juce::uint8 PresetFileBytes::byteAt (size_t index) const
{
    return index < mData.getSize() ? (juce::uint8) mData[index] : 0;
}

juce::uint32 PresetFileBytes::intAt (size_t index) const
{
    juce::uint32 value = 0;

    for (size_t i = 0; i < 4; ++i)
        value |= (juce::uint32) byteAt (index + i) << (8 * i);

    return value;
}
