#include "WriterReceipt.h"

WriterReceipt::WriterReceipt (std::shared_ptr<const WriterProgress> progress, juce::uint64 from, juce::uint64 to, juce::uint64 transfer)
    : mProgress (std::move (progress)),
      mFrom (from),
      mTo (to),
      mTransfer (transfer > from ? transfer : 0)
{
}

bool WriterReceipt::isSent() const
{
    if (mProgress == nullptr || mTo <= mFrom || mProgress->mWrittenUpTo < mTo)
        return false;

    // Transfers run one after another: a later one ending means this one has ended too.
    return mTransfer == 0
           || (mProgress->mLastTransferSent >= mTransfer && mProgress->mLastTransferDropped != mTransfer);
}

bool WriterReceipt::mayHaveGoneOut() const
{
    return mProgress != nullptr && mTo > mFrom && (! mProgress->mClosed || isSent());
}
