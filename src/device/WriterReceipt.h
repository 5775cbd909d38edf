#pragma once

#include <atomic>
#include <juce_core/juce_core.h>
#include <memory>

/** How far a writer got with its queue on one connection. Shared with the receipts it hands
    out, so that a receipt can still be read once its writer has gone. */
struct WriterProgress
{
    /** The connection is over: what was not written by now never will be. */
    std::atomic<bool> mClosed { false };
    /** Every entry up to this position was written whole (a transfer: its first report). */
    std::atomic<juce::uint64> mWrittenUpTo { 0 };
    /** The last transfer whose end report was written. */
    std::atomic<juce::uint64> mLastTransferSent { 0 };
    /** The last transfer given up before its end (the device abandoned it). */
    std::atomic<juce::uint64> mLastTransferDropped { 0 };
};

/** Tells whether what was queued between two points of a writer's queue has all gone out on
    the wire. Taken by whoever queued it; readable from any thread, at any time. */
class WriterReceipt
{
public:
    WriterReceipt() = default;
    WriterReceipt (std::shared_ptr<const WriterProgress> progress, juce::uint64 from, juce::uint64 to, juce::uint64 transfer);

    /** Something was queued, and every report of it went out (a transfer to its end report). */
    bool isSent() const;
    /** Something was queued, and it went out or still may: its connection is not over. */
    bool mayHaveGoneOut() const;

private:
    std::shared_ptr<const WriterProgress> mProgress;
    juce::uint64 mFrom = 0, mTo = 0;
    juce::uint64 mTransfer = 0; // the last transfer among the entries, 0 for none
};
