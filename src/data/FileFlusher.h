#pragma once

#include "AtomicFile.h"
#include <deque>
#include <functional>
#include <juce_core/juce_core.h>
#include <memory>
#include <mutex>

/** Writes files whole on a thread of its own ("File flush"), so that the message thread never
    waits for the disk: each file's temporary file is written and synced, renamed over the old
    one, then the folder is synced (AtomicFile::writeSynced), in the order queued. What is
    queued while it works goes in the next batch, whose folders are synced once. Each write
    tells its outcome once it is done: a caller that reads the file back or lists its folder
    then sees it, and the old file stays whole until then. */
class FileFlusher : private juce::Thread
{
public:
    /** Given how the write went. */
    using Written = std::function<void (AtomicFile::Outcome outcome)>;

    /** Where an answer is given: posted to the message thread, or called on the flush thread
        itself, for an answer that must come without the message loop (the shut-down runs
        none): it must then be quick and safe from any thread. */
    enum class AnswerOn
    {
        MessageThread,
        FlushThread
    };

    FileFlusher();
    /** Only once finish has returned true: a write under way is never cut short. */
    ~FileFlusher() override;

    /** Queues a file and returns at once; written (may be null) is told how it went. */
    void write (FileWrite file, Written written, AnswerOn answerOn = AnswerOn::MessageThread);

    /** Posts done to the message thread once every write queued before it is done and its
        answer given. */
    void afterQueued (std::function<void()> done);

    /** Writes what is queued, then ends the thread, waiting up to timeoutMs (the shut-down).
        False when the disk kept it longer: the answers still to come on the flush thread are
        then never given, and the object must be handed to keepUntilExit. */
    bool finish (int timeoutMs);

    /** Keeps a flusher that finish could not end until the program exits: it is never deleted
        running. */
    static void keepUntilExit (std::unique_ptr<FileFlusher> flusher);

private:
    struct Job
    {
        bool mWrites = true; // false: only an answer in its turn (afterQueued)
        FileWrite mFile;
        Written mWritten;
        AnswerOn mAnswerOn = AnswerOn::MessageThread;
    };

    void queue (Job job);
    void run() override;
    void answer (Job& job, AtomicFile::Outcome outcome);

    std::mutex mLock;
    std::deque<Job> mJobs;

    // Held while an answer is given on the flush thread: once finish has given up, none is.
    std::mutex mAnswerLock;
    bool mAbandoned = false;

    JUCE_DECLARE_NON_COPYABLE (FileFlusher)
};
