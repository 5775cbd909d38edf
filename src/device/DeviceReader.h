#pragma once

#include "data/DeviceModel.h"
#include <array>
#include <atomic>
#include <juce_core/juce_core.h>
#include <mutex>

/** Banks 0..4 of the device memory lists that carry a list time. */
constexpr int ListTimeCount = 5;

/** Values a received parameter block can hold. */
constexpr int BlockValueCount = 128;

/** The reader's state: the flags and values that the supervisor, the writer and the pages
    poll, and the strings it hands over. Flags, counters, times and the progress are atomics;
    the strings and the last block are guarded and handed out as copies. */
class DeviceReader : public juce::Thread
{
public:
    DeviceReader();
    ~DeviceReader() override;

    void setDeviceOpen (bool open) { mDeviceOpen = open; }
    void setProgress (float progress) { mProgress = progress; }

    /** The last received preset name. */
    juce::String getLastName() const;
    /** The text of the last impulse-name reply of a Pello or Orlo. */
    juce::String getImpulseName() const;
    /** The values of the last received parameter block (Pello/Orlo signed, others unsigned). */
    std::array<int, BlockValueCount> getBlockValues() const;
    /** The serial and name strings of the opened device. */
    juce::String getSerial() const;
    juce::String getName() const;

    std::atomic<int> mParameterCount { 25 };
    std::atomic<bool> mCloseRequested { false };
    std::atomic<bool> mExitRequested { false };
    std::atomic<bool> mEnabled { false };
    std::atomic<bool> mOperationDone { false };
    std::atomic<bool> mNamesComplete { false };
    std::atomic<juce::int64> mListTimes[ListTimeCount];
    std::atomic<juce::int64> mFirstReportTime { 0 }; // 0: no report since this reader was made
    std::atomic<bool> mBlockReceived { false };
    std::atomic<bool> mDeviceOpen { false };
    std::atomic<float> mProgress { 0.0f };
    std::atomic<int> mExpectedEntries { 0 };
    std::atomic<int> mReceivedEntries { 0 };

protected:
    void setLastName (const juce::String& name);
    void setImpulseName (const juce::String& name);
    void setBlockValues (const int* values, int count);
    void setDeviceStrings (const juce::String& serial, const juce::String& name);

private:
    mutable std::mutex mLock;
    juce::String mLastName, mImpulseName, mSerial, mName;
    std::array<int, BlockValueCount> mBlockValues {};

    JUCE_DECLARE_NON_COPYABLE (DeviceReader)
};

// The thread itself, reached through DeviceReaderThread::getInstance.
#include "DeviceReaderThread.h"
