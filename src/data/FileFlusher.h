#pragma once

#include <deque>
#include <functional>
#include <juce_core/juce_core.h>
#include <memory>
#include <mutex>

/** Puts written files on the disk on a thread of its own ("File flush"), one batch after
    another (AtomicFile::flushWritten), so that the message thread never waits for the disk.
    Each batch tells which of its files the disk did not confirm. */
class FileFlusher : private juce::Thread
{
public:
    /** Given the files that could not be flushed (empty: all were). */
    using Flushed = std::function<void (const juce::Array<juce::File>& failed)>;

    /** Where a batch's answer is given: posted to the message thread, or called on the flush
        thread itself, for an answer that must come without the message loop (the shut-down
        runs none): it must then be quick and safe from any thread. */
    enum class AnswerOn
    {
        MessageThread,
        FlushThread
    };

    FileFlusher();
    /** Only once finish has returned true: a flush under way is never cut short. */
    ~FileFlusher() override;

    /** Queues a batch and returns at once. */
    void flush (const juce::Array<juce::File>& files, Flushed flushed, AnswerOn answerOn = AnswerOn::MessageThread);

    /** Flushes what is queued, then ends the thread, waiting up to timeoutMs (the shut-down).
        False when the disk kept it longer: the answers still to come on the flush thread are
        then never given, and the object must be handed to keepUntilExit. */
    bool finish (int timeoutMs);

    /** Keeps a flusher that finish could not end until the program exits: it is never deleted
        running. */
    static void keepUntilExit (std::unique_ptr<FileFlusher> flusher);

private:
    struct Batch
    {
        juce::Array<juce::File> mFiles;
        Flushed mFlushed;
        AnswerOn mAnswerOn = AnswerOn::MessageThread;
    };

    void run() override;
    void answer (Batch& batch, const juce::Array<juce::File>& failed);

    std::mutex mLock;
    std::deque<Batch> mBatches;

    // Held while an answer is given on the flush thread: once finish has given up, none is.
    std::mutex mAnswerLock;
    bool mAbandoned = false;

    JUCE_DECLARE_NON_COPYABLE (FileFlusher)
};
