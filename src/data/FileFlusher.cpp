#include "FileFlusher.h"
#include "AtomicFile.h"
#include <juce_events/juce_events.h>

FileFlusher::FileFlusher() : juce::Thread ("File flush")
{
}

FileFlusher::~FileFlusher()
{
    jassert (! isThreadRunning());
}

void FileFlusher::flush (const juce::Array<juce::File>& files, Flushed flushed)
{
    {
        std::lock_guard<std::mutex> lock (mLock);
        mBatches.push_back ({ files, std::move (flushed) });
    }

    if (! isThreadRunning())
        startThread();
    notify();
}

bool FileFlusher::finish (int timeoutMs)
{
    signalThreadShouldExit();
    notify();
    return waitForThreadToExit (timeoutMs);
}

void FileFlusher::run()
{
    for (;;)
    {
        Batch batch;
        {
            std::lock_guard<std::mutex> lock (mLock);
            if (mBatches.empty())
            {
                if (threadShouldExit())
                    return;
            }
            else
            {
                batch = std::move (mBatches.front());
                mBatches.pop_front();
            }
        }

        if (batch.mFlushed == nullptr)
        {
            wait (-1);
            continue;
        }

        const auto failed = AtomicFile::flushWritten (batch.mFiles);
        juce::MessageManager::callAsync ([flushed = std::move (batch.mFlushed), failed]
                                         { flushed (failed); });
    }
}
