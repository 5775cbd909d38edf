#pragma once

#include <deque>
#include <functional>
#include <juce_core/juce_core.h>
#include <mutex>

/** Puts written files on the disk on a thread of its own ("File flush"), one batch after
    another (AtomicFile::flushWritten), so that the message thread never waits for the disk.
    Each batch tells the message thread which of its files the disk did not confirm. */
class FileFlusher : private juce::Thread
{
public:
    /** Called on the message thread with the files that could not be flushed (empty: all were). */
    using Flushed = std::function<void (const juce::Array<juce::File>& failed)>;

    FileFlusher();
    /** Only once finish has returned true: a flush under way is never cut short. */
    ~FileFlusher() override;

    /** Queues a batch and returns at once. */
    void flush (const juce::Array<juce::File>& files, Flushed flushed);

    /** Flushes what is queued, then ends the thread, waiting up to timeoutMs (the shut-down);
        false when the disk kept it longer, and the object must then be kept. */
    bool finish (int timeoutMs);

private:
    struct Batch
    {
        juce::Array<juce::File> mFiles;
        Flushed mFlushed;
    };

    void run() override;

    std::mutex mLock;
    std::deque<Batch> mBatches;

    JUCE_DECLARE_NON_COPYABLE (FileFlusher)
};
