/*
 * Guards the reader's names, serial and block values with one mutex, mLock. Getters return copies
 * made under that lock, so a caller never looks into a member while a setter rewrites it. Each
 * call locks separately: getSerial followed by getName can straddle a setDeviceStrings call and
 * pair an old serial with a new name.
 */
#include "USBThreadR.h"

USBThreadR::USBThreadR()
    : juce::Thread ("USB Thread R")
{
    for (auto& time : mListTimes)
        time = 0;
}

USBThreadR::~USBThreadR() = default;

juce::String USBThreadR::getLastName() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mLastName;
}

juce::String USBThreadR::getImpulseName() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mImpulseName;
}

std::array<int, BlockValueCount> USBThreadR::getBlockValues() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mBlockValues;
}

juce::String USBThreadR::getSerial() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mSerial;
}

juce::String USBThreadR::getName() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mName;
}

void USBThreadR::setLastName (const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mLock);
    mLastName = name;
}

void USBThreadR::setImpulseName (const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mLock);
    mImpulseName = name;
}

void USBThreadR::setBlockValues (const int* values, int count)
{
    std::lock_guard<std::mutex> lock (mLock);
    // A short count leaves the remaining entries at their earlier values; values past
    // BlockValueCount are dropped.
    for (int i = 0; i < juce::jmin (count, BlockValueCount); ++i)
        mBlockValues[(size_t) i] = values[i];
}

void USBThreadR::setDeviceStrings (const juce::String& serial, const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mLock);
    mSerial = serial;
    mName = name;
}
