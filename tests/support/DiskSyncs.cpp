/*
 * Replaces the sync step of AtomicFile with a recorder whose folder syncs block at a gate. The
 * hook and the test's queries share one State under a single mutex, and the hook owns a share of
 * it. A folder sync waits until open() or its deadline; a file sync is only recorded. The
 * constructor installs the hook and the destructor opens the gate, then removes it.
 */
#include "DiskSyncs.h"
#include "MessageLoopWaits.h"
#include "MessageThreadGaps.h"
#include "data/AtomicFile.h"
#include <chrono>
#include <condition_variable>
#include <juce_events/juce_events.h>
#include <mutex>

namespace
{
// Timer callbacks seen while the sync is held: more than one, so it is no leftover.
constexpr int HeldFirings = 3;
} // namespace

struct DiskSyncs::State
{
    bool sync (const juce::File& path, const juce::File& target)
    {
        std::unique_lock<std::mutex> lock (mLock);
        mSynced.add (target);
        mOnMessageThread = mOnMessageThread || juce::MessageManager::existsAndIsCurrentThread();

        if (path.isDirectory())
        {
            ++mHolding;
            // Waiting releases the lock, so the test can still query, add failures and open the
            // gate while a sync is held. The predicate ignores spurious wake-ups and lets syncs
            // after open() straight through.
            mGateOpened.wait_for (lock, std::chrono::milliseconds (MessageWaitDeadlineMs), [this]
                                  { return mOpened; });
            --mHolding;
        }
        // Looked up after the wait, so a fail() made while the sync is held still counts.
        return ! mFailing.contains (target);
    }

    mutable std::mutex mLock;
    std::condition_variable mGateOpened;
    juce::Array<juce::File> mSynced, mFailing;
    bool mOnMessageThread = false;
    bool mOpened = false;
    int mHolding = 0;
};

DiskSyncs::DiskSyncs() : mState (std::make_shared<State>())
{
    // The copied pointer keeps State alive for a sync that outlasts this object.
    AtomicFile::setSyncForTests ([state = mState] (const juce::File& path, const juce::File& target)
                                 { return state->sync (path, target); });
}

DiskSyncs::~DiskSyncs()
{
    open();
    AtomicFile::setSyncForTests (nullptr);
}

void DiskSyncs::fail (const juce::File& path)
{
    std::lock_guard<std::mutex> lock (mState->mLock);
    mState->mFailing.add (path);
}

void DiskSyncs::open()
{
    {
        std::lock_guard<std::mutex> lock (mState->mLock);
        mState->mOpened = true;
    }
    mState->mGateOpened.notify_all();
}

juce::Array<juce::File> DiskSyncs::getSynced() const
{
    std::lock_guard<std::mutex> lock (mState->mLock);
    return mState->mSynced;
}

bool DiskSyncs::wasOnMessageThread() const
{
    std::lock_guard<std::mutex> lock (mState->mLock);
    return mState->mOnMessageThread;
}

bool DiskSyncs::isHolding() const
{
    std::lock_guard<std::mutex> lock (mState->mLock);
    return mState->mHolding > 0;
}

bool DiskSyncs::messagesFlowWhileHeld() const
{
    MessageThreadGaps timer;
    // -1 marks that no held sync has been seen yet; the count at that moment becomes the baseline.
    // With a baseline of 5, the wait ends at 8 callbacks.
    int firedBefore = -1;
    return runMessagesUntil ([&]
                             {
        if (! isHolding())
            return false;
        if (firedBefore < 0)
            firedBefore = timer.getCallCount();
        return timer.getCallCount() >= firedBefore + HeldFirings; });
}
