/*
 * Hands file writes to one thread through mJobs. That thread takes the whole queue at once, writes
 * its files with AtomicFile::writeSynced and then gives the answers in queue order, so a job
 * without a file can mark a point in the queue. At shut-down finish lets the queue run empty
 * before the thread ends.
 */
#include "FileFlusher.h"
#include <juce_events/juce_events.h>
#include <vector>

FileFlusher::FileFlusher() : juce::Thread ("File flush")
{
}

FileFlusher::~FileFlusher()
{
    jassert (! isThreadRunning());
}

void FileFlusher::write (FileWrite file, Written written, AnswerOn answerOn)
{
    queue ({ true, std::move (file), std::move (written), answerOn });
}

void FileFlusher::afterQueued (std::function<void()> done)
{
    queue ({ false, {}, [done = std::move (done)] (AtomicFile::Outcome)
             { done(); },
             AnswerOn::MessageThread });
}

void FileFlusher::queue (Job job)
{
    {
        std::lock_guard<std::mutex> lock (mLock);
        mJobs.push_back (std::move (job));
    }

    if (! isThreadRunning())
        startThread();
    // Comes after the job is queued, so the woken thread finds it. A notify sent before the thread
    // waits is kept and ends that wait at once.
    notify();
}

bool FileFlusher::finish (int timeoutMs)
{
    signalThreadShouldExit();
    // The exit flag alone does not wake a thread in wait (-1).
    notify();
    if (waitForThreadToExit (timeoutMs))
        return true;

    // Waits for an answer being given on the flush thread to end; answers posted to the message
    // thread are not held back.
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
        std::deque<Job> batch;
        {
            std::lock_guard<std::mutex> lock (mLock);
            batch.swap (mJobs);
            // Exit counts only with an empty queue, so what was queued before finish is still
            // written.
            if (batch.empty() && threadShouldExit())
                return;
        }

        if (batch.empty())
        {
            wait (-1);
            continue;
        }

        std::vector<FileWrite> files;
        for (auto& job : batch)
            if (job.mWrites)
                files.push_back (std::move (job.mFile));

        const auto outcomes = AtomicFile::writeSynced (files);
        auto outcome = outcomes.begin();
        // Only writing jobs have an outcome: for write, afterQueued, write, the iterator moves at
        // the first and the third.
        for (auto& job : batch)
            answer (job, job.mWrites ? *outcome++ : AtomicFile::Outcome::Written);
    }
}

void FileFlusher::answer (Job& job, AtomicFile::Outcome outcome)
{
    if (job.mWritten == nullptr)
        return;

    if (job.mAnswerOn == AnswerOn::MessageThread)
    {
        juce::MessageManager::callAsync ([written = std::move (job.mWritten), outcome]
                                         { written (outcome); });
        return;
    }

    std::lock_guard<std::mutex> lock (mAnswerLock);
    if (! mAbandoned)
        job.mWritten (outcome);
}
