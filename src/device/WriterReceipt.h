#pragma once

#include <atomic>
#include <juce_core/juce_core.h>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

/** What became of one queued transfer. */
enum class TransferOutcome
{
    Pending, // waiting for its turn, or under way
    Sent, // its end report went out
    Abandoned, // the device gave it up (TransferReset)
    Unanswered, // the device did not acknowledge a report of it in time
    Replaced // a newer preview took its place before it started
};

/** How far a writer got with its queue on one connection. Shared with the receipts it hands
    out, so that a receipt can still be read once its writer has gone. */
class WriterProgress
{
public:
    /** The connection is over: what was not written by now never will be. */
    std::atomic<bool> mClosed { false };
    /** Every entry that is not a transfer, up to this position, was written. Those leave in
        the order they were queued; a transfer may wait behind them for the one under way. */
    std::atomic<juce::uint64> mWrittenUpTo { 0 };

    /** A transfer was queued at this position. */
    void addTransfer (juce::uint64 position);
    /** Records what became of a transfer; a transfer that went out whole stays sent. */
    void setOutcome (juce::uint64 position, TransferOutcome outcome);
    TransferOutcome getOutcome (juce::uint64 position) const;
    /** The transfers queued after from, up to and including to. */
    std::vector<juce::uint64> getTransfers (juce::uint64 from, juce::uint64 to) const;

private:
    mutable std::mutex mLock;
    std::map<juce::uint64, TransferOutcome> mTransfers;
};

/** Tells whether what was queued between two points of a writer's queue has all gone out on
    the wire, and what became of each transfer among it. Taken by whoever queued it; readable
    from any thread, at any time. */
class WriterReceipt
{
public:
    WriterReceipt() = default;
    /** lastEntry: the last entry in (from, to] that is not a transfer, 0 for none. */
    WriterReceipt (std::shared_ptr<const WriterProgress> progress, juce::uint64 from, juce::uint64 to, juce::uint64 lastEntry);

    /** Nothing was queued between its two points. */
    bool isEmpty() const { return mProgress == nullptr || mTo <= mFrom; }
    /** Something was queued, and every report of it went out (a transfer to its end report). */
    bool isSent() const;
    /** Something was queued, and it went out or still may: its connection is not over and no
        transfer of it was given up. */
    bool mayHaveGoneOut() const;
    /** The first of its transfers that was given up, by the device or for want of an answer:
        Abandoned or Unanswered; Pending when none was. */
    TransferOutcome getFailure() const;

private:
    std::shared_ptr<const WriterProgress> mProgress;
    juce::uint64 mFrom = 0, mTo = 0;
    juce::uint64 mLastEntry = 0;
    std::vector<juce::uint64> mTransfers;
};
