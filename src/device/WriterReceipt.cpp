/*
 * Records how each queued transfer ended and lets receipts judge a stretch of the queue from it.
 * WriterProgress is the shared, locked record; a WriterReceipt fixes its range and transfer
 * positions when built, then looks the outcomes up afresh on each question. Ordinary entries are
 * judged by the mWrittenUpTo mark alone, transfers by their own outcomes.
 */
#include "WriterReceipt.h"
#include <algorithm>

void WriterProgress::addTransfer (juce::uint64 position)
{
    std::lock_guard<std::mutex> lock (mLock);
    mTransfers.emplace (position, TransferOutcome::Pending);
}

void WriterProgress::setOutcome (juce::uint64 position, TransferOutcome outcome)
{
    std::lock_guard<std::mutex> lock (mLock);
    // A position not yet recorded is created here as Pending, the enumerator with value 0.
    auto& stored = mTransfers[position];
    if (stored != TransferOutcome::Sent)
        stored = outcome;
}

TransferOutcome WriterProgress::getOutcome (juce::uint64 position) const
{
    std::lock_guard<std::mutex> lock (mLock);
    const auto found = mTransfers.find (position);
    return found != mTransfers.end() ? found->second : TransferOutcome::Pending;
}

std::vector<juce::uint64> WriterProgress::getTransfers (juce::uint64 from, juce::uint64 to) const
{
    std::lock_guard<std::mutex> lock (mLock);
    std::vector<juce::uint64> positions;
    // upper_bound skips from itself: from 3 to 6 yields the transfers among 4, 5 and 6.
    for (auto it = mTransfers.upper_bound (from); it != mTransfers.end() && it->first <= to; ++it)
        positions.push_back (it->first);
    return positions;
}

//==============================================================================
WriterReceipt::WriterReceipt (std::shared_ptr<const WriterProgress> progress, juce::uint64 from, juce::uint64 to, juce::uint64 lastEntry)
    : mProgress (std::move (progress)),
      mFrom (from),
      mTo (to),
      mLastEntry (lastEntry > from ? lastEntry : 0)
{
    if (mProgress != nullptr)
        mTransfers = mProgress->getTransfers (from, to);
}

bool WriterReceipt::isSent() const
{
    // Without ordinary entries mLastEntry is 0, so this test cannot fail and the transfers alone
    // decide.
    if (mProgress == nullptr || mTo <= mFrom || mProgress->mWrittenUpTo < mLastEntry)
        return false;

    return std::all_of (mTransfers.begin(), mTransfers.end(), [this] (juce::uint64 position)
                        { return mProgress->getOutcome (position) == TransferOutcome::Sent; });
}

bool WriterReceipt::mayHaveGoneOut() const
{
    if (mProgress == nullptr || mTo <= mFrom)
        return false;

    // isSent comes first so that a finished range still counts after the connection has closed.
    // Replaced is checked separately because getFailure reports it as Pending.
    return isSent() || (! mProgress->mClosed && getFailure() == TransferOutcome::Pending && std::none_of (mTransfers.begin(), mTransfers.end(), [this] (juce::uint64 position)
                                                                                                          { return mProgress->getOutcome (position) == TransferOutcome::Replaced; }));
}

TransferOutcome WriterReceipt::getFailure() const
{
    if (mProgress == nullptr)
        return TransferOutcome::Pending;

    for (const auto position : mTransfers)
        if (const auto outcome = mProgress->getOutcome (position);
            outcome == TransferOutcome::Abandoned || outcome == TransferOutcome::Unanswered)
            return outcome;
    return TransferOutcome::Pending;
}
