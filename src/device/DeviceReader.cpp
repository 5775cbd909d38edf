/*
 * Keeps the strings and the last parameter block that the reading thread hands to other threads.
 * One mutex covers them: the setters write under it and the getters return copies made under it,
 * so a caller never sees a half-written value.
 */
#include "DeviceReader.h"

DeviceReader::DeviceReader()
    : juce::Thread ("USB Thread R")
{
    // Before C++20 a default-constructed atomic has no defined value, so the times get their start
    // value here.
    for (auto& time : mListTimes)
        time = 0;
}

DeviceReader::~DeviceReader() = default;

juce::String DeviceReader::getLastName() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mLastName;
}

juce::String DeviceReader::getImpulseName() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mImpulseName;
}

std::array<int, BlockValueCount> DeviceReader::getBlockValues() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mBlockValues;
}

juce::String DeviceReader::getSerial() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mSerial;
}

juce::String DeviceReader::getName() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mName;
}

void DeviceReader::setLastName (const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mLock);
    mLastName = name;
}

void DeviceReader::setImpulseName (const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mLock);
    mImpulseName = name;
}

void DeviceReader::setBlockValues (const int* values, int count)
{
    std::lock_guard<std::mutex> lock (mLock);
    // A count above 128 is cut to the array size. After a block of 25 values, entries 25 to 127
    // keep what they held before.
    for (int i = 0; i < juce::jmin (count, BlockValueCount); ++i)
        mBlockValues[(size_t) i] = values[i];
}

void DeviceReader::setDeviceStrings (const juce::String& serial, const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mLock);
    mSerial = serial;
    mName = name;
}
