#include "RecordingConverter.h"

namespace
{
constexpr int StopWaitMs = 5000;
} // namespace

RecordingConverter::RecordingConverter (Conversion conversion, std::function<void()> onReady)
    : juce::Thread ("Recording conversion"),
      mConversion (std::move (conversion)),
      mOnReady (std::move (onReady))
{
}

RecordingConverter::~RecordingConverter()
{
    // A conversion under way ends first: it uses nothing of the page.
    signalThreadShouldExit();
    notify();
    stopThread (StopWaitMs);
    cancelPendingUpdate();
}

void RecordingConverter::request (const juce::Array<juce::File>& files)
{
    {
        std::lock_guard<std::mutex> lock (mLock);
        mQueue.clear();
        for (auto result = mResults.begin(); result != mResults.end();)
            result = files.contains (result->first) ? std::next (result) : mResults.erase (result);

        for (const auto& file : files)
            if (mResults.count (file) == 0 && file != mConverting && std::find (mQueue.begin(), mQueue.end(), file) == mQueue.end())
                mQueue.push_back (file);

        if (mQueue.empty())
            return;
    }

    if (! isThreadRunning())
        startThread();
    notify();
}

RecordingConverter::Result RecordingConverter::take (const juce::File& file, std::shared_ptr<const juce::MemoryBlock>& data)
{
    std::lock_guard<std::mutex> lock (mLock);
    const auto found = mResults.find (file);
    if (found == mResults.end())
        return Result::NotReady;

    data = found->second;
    mResults.erase (found);
    return data != nullptr ? Result::Converted : Result::Refused;
}

void RecordingConverter::clear()
{
    std::lock_guard<std::mutex> lock (mLock);
    mQueue.clear();
    mResults.clear();
    mConverting = juce::File(); // its result is dropped when it comes
}

void RecordingConverter::run()
{
    while (! threadShouldExit())
    {
        juce::File file;
        {
            std::lock_guard<std::mutex> lock (mLock);
            mConverting = juce::File();
            if (! mQueue.empty())
            {
                file = mQueue.front();
                mQueue.pop_front();
                mConverting = file;
            }
        }

        if (file == juce::File())
        {
            wait (-1);
            continue;
        }

        auto data = mConversion (file);

        {
            std::lock_guard<std::mutex> lock (mLock);
            // Kept only while it is still wanted: a request since may have dropped it.
            if (mConverting == file)
                mResults[file] = std::move (data);
            mConverting = juce::File();
        }
        triggerAsyncUpdate();
    }
}

void RecordingConverter::handleAsyncUpdate()
{
    if (mOnReady)
        mOnReady();
}
