#include "PresetFileReading.h"

bool PresetFileBytes::read (const juce::File& file, size_t maxBytes)
{
    mData.reset();
    mFileLength = 0;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    mFileLength = in.getTotalLength();
    if (mFileLength < 0)
        return false;

    const auto wanted = (size_t) juce::jmin ((juce::int64) maxBytes, mFileLength);
    mData.setSize (wanted);

    return wanted == 0 || in.read (mData.getData(), (int) wanted) == (int) wanted;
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
