#include "FileFlusher.h"
#include "AtomicFile.h"
#include <juce_events/juce_events.h>
#include <vector>

FileFlusher::FileFlusher() : juce::Thread ("File flush")
{
}

FileFlusher::~FileFlusher()
{
    jassert (! isThreadRunning());
}

void FileFlusher::flush (const juce::Array<juce::File>& files, Flushed flushed, AnswerOn answerOn)
{
    {
        std::lock_guard<std::mutex> lock (mLock);
        mBatches.push_back ({ files, std::move (flushed), answerOn });
    }

    if (! isThreadRunning())
        startThread();
    notify();
}

bool FileFlusher::finish (int timeoutMs)
{
    signalThreadShouldExit();
    notify();
    if (waitForThreadToExit (timeoutMs))
        return true;

    std::lock_guard<std::mutex> lock (mAnswerLock);
    mAbandoned = true;
    return false;
}

void FileFlusher::keepUntilExit (std::unique_ptr<FileFlusher> flusher)
{
    // Never destroyed: the program's end must not wait for the disk either.
    static std::mutex lock;
    static auto* kept = new std::vector<std::unique_ptr<FileFlusher>>();

    std::lock_guard<std::mutex> guard (lock);
    kept->push_back (std::move (flusher));
}

void FileFlusher::run()
{
    for (;;)
    {
        Batch batch;
        bool taken = false;
        {
            std::lock_guard<std::mutex> lock (mLock);
            if (! mBatches.empty())
            {
                batch = std::move (mBatches.front());
                mBatches.pop_front();
                taken = true;
            }
            else if (threadShouldExit())
            {
                return;
            }
        }

        if (taken)
            answer (batch, AtomicFile::flushWritten (batch.mFiles));
        else
            wait (-1);
    }
}

void FileFlusher::answer (Batch& batch, const juce::Array<juce::File>& failed)
{
    if (batch.mAnswerOn == AnswerOn::MessageThread)
    {
        if (batch.mFlushed != nullptr)
            juce::MessageManager::callAsync ([flushed = std::move (batch.mFlushed), failed]
                                             { flushed (failed); });
        return;
    }

    std::lock_guard<std::mutex> lock (mAnswerLock);
    if (! mAbandoned && batch.mFlushed != nullptr)
        batch.mFlushed (failed);
}
