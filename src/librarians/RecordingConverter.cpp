#include "RecordingConverter.h"
#include "device/ThreadEnds.h"
#include <deque>
#include <map>
#include <mutex>
#include <vector>

/** The thread and what it shares with the message thread. It outlives its converter while it
    finishes a conversion, and tells it nothing more once it has been left. */
class RecordingConverter::Worker : public juce::Thread
{
public:
    Worker (Conversion conversion, juce::AsyncUpdater& owner)
        : juce::Thread ("Recording conversion"),
          mConversion (std::move (conversion)),
          mOwner (&owner)
    {
    }

    ~Worker() override { jassert (! isThreadRunning()); }

    /** The converter goes: everything is forgotten, and the thread ends once its conversion
        under way (if any) is done. */
    void leave()
    {
        {
            std::lock_guard<std::mutex> lock (mLock);
            mQueue.clear();
            mResults.clear();
            mConverting = juce::File();
            mOwner = nullptr;
        }
        signalThreadShouldExit();
        notify();
    }

    void run() override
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

            std::lock_guard<std::mutex> lock (mLock);
            // Kept only while it is still wanted: a request since may have dropped it.
            if (mConverting == file)
                mResults[file] = std::move (data);
            mConverting = juce::File();
            if (mOwner != nullptr)
                mOwner->triggerAsyncUpdate();
        }
    }

    const Conversion mConversion;

    std::mutex mLock;
    std::deque<juce::File> mQueue; // under mLock
    std::map<juce::File, std::shared_ptr<const juce::MemoryBlock>> mResults; // under mLock; null: refused
    juce::File mConverting; // under mLock: the file being converted now
    juce::AsyncUpdater* mOwner; // under mLock; null once the converter has gone
};

namespace
{
using LeftWorkers = std::vector<std::unique_ptr<juce::Thread>>;

std::mutex gLeftLock;

// Never destroyed: a thread still running at the very end keeps its object.
LeftWorkers& leftWorkers()
{
    static auto* workers = new LeftWorkers();
    return *workers;
}
} // namespace

RecordingConverter::RecordingConverter (Conversion conversion, std::function<void()> onReady)
    : mOnReady (std::move (onReady)),
      mWorker (std::make_unique<Worker> (std::move (conversion), static_cast<juce::AsyncUpdater&> (*this)))
{
    std::lock_guard<std::mutex> lock (gLeftLock);
    ThreadEnds::deleteEnded (leftWorkers());
}

RecordingConverter::~RecordingConverter()
{
    mWorker->leave();
    cancelPendingUpdate();

    if (! mWorker->isThreadRunning())
        return;

    std::lock_guard<std::mutex> lock (gLeftLock);
    leftWorkers().push_back (std::move (mWorker));
}

bool RecordingConverter::releaseAll (int timeoutMs)
{
    LeftWorkers workers;
    {
        std::lock_guard<std::mutex> lock (gLeftLock);
        workers.swap (leftWorkers());
    }

    ThreadEnds::waitForAll (workers, timeoutMs);
    ThreadEnds::deleteEnded (workers);

    std::lock_guard<std::mutex> lock (gLeftLock);
    for (auto& worker : workers)
        leftWorkers().push_back (std::move (worker));
    return leftWorkers().empty();
}

void RecordingConverter::request (const juce::Array<juce::File>& files)
{
    {
        std::lock_guard<std::mutex> lock (mWorker->mLock);
        mWorker->mQueue.clear();
        auto& results = mWorker->mResults;
        for (auto result = results.begin(); result != results.end();)
            result = files.contains (result->first) ? std::next (result) : results.erase (result);

        for (const auto& file : files)
            if (results.count (file) == 0 && file != mWorker->mConverting
                && std::find (mWorker->mQueue.begin(), mWorker->mQueue.end(), file) == mWorker->mQueue.end())
                mWorker->mQueue.push_back (file);

        if (mWorker->mQueue.empty())
            return;
    }

    if (! mWorker->isThreadRunning())
        mWorker->startThread();
    mWorker->notify();
}

RecordingConverter::Result RecordingConverter::take (const juce::File& file, std::shared_ptr<const juce::MemoryBlock>& data)
{
    std::lock_guard<std::mutex> lock (mWorker->mLock);
    auto& results = mWorker->mResults;
    const auto found = results.find (file);
    if (found == results.end())
        return Result::NotReady;

    data = found->second;
    results.erase (found);
    return data != nullptr ? Result::Converted : Result::Refused;
}

void RecordingConverter::clear()
{
    std::lock_guard<std::mutex> lock (mWorker->mLock);
    mWorker->mQueue.clear();
    mWorker->mResults.clear();
    mWorker->mConverting = juce::File(); // its result is dropped when it comes
}

void RecordingConverter::handleAsyncUpdate()
{
    if (mOnReady)
        mOnReady();
}
