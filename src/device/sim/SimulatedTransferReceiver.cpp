/*
 * Rebuilds a host transfer from single reports and checks it at the end. On the Pello family a
 * name may come first, then one header report or a long header of several, then chunks, then the
 * end; HR-family headers carry the name themselves. mActive marks a transfer under way, and
 * mNextContinuation above 0 means header reports are still due. A breach of order, size or
 * checksum clears everything through abandon, while chunks and ends that have no transfer are
 * ignored with Outcome::None.
 */
#include "SimulatedTransferReceiver.h"
#include "SimulatedImageCheck.h"
#include "device/protocol/HostReports.h"
#include "device/protocol/TransferFraming.h"

namespace
{
constexpr int MaxNameBytes = 58;
constexpr int ChecksumBytes = 5;

bool isPelloKind (int kind)
{
    return kind == (int) TransferKind::PelloFirmware || kind == (int) TransferKind::PelloCabinet
           || kind == (int) TransferKind::PelloUserImpulse;
}

bool isHRKind (int kind)
{
    return kind == (int) TransferKind::FirmwarePartA || kind == (int) TransferKind::FirmwarePartB
           || kind == (int) TransferKind::HRImpulse;
}
} // namespace

void SimulatedTransferReceiver::reset()
{
    mTransfer = ReceivedTransfer {};
    mPendingName = {};
    mNameReceived = false;
    mActive = false;
    mNextContinuation = 0;
    mChecksumHeader.fill (0);
}

SimulatedTransferReceiver::Outcome SimulatedTransferReceiver::abandon()
{
    reset();
    return Outcome::Abandon;
}

SimulatedTransferReceiver::Outcome SimulatedTransferReceiver::receive (const HidReport& report)
{
    switch (report[1])
    {
        case (int) OutReport::TransferName:
            return receiveName (report);
        case (int) OutReport::TransferHeader:
            return isPelloFamily (mModel) ? receivePelloHeader (report) : receiveHRHeader (report);
        case (int) OutReport::TransferChunk:
            return receiveChunk (report);
        case (int) OutReport::TransferEnd:
            return receiveEnd();
        default:
            return Outcome::None;
    }
}

SimulatedTransferReceiver::Outcome SimulatedTransferReceiver::receiveName (const HidReport& report)
{
    // Only the Pello and Orlo name their transfers first; a new name starts a new transfer.
    if (! isPelloFamily (mModel))
        return Outcome::None;

    // Also drops a transfer still under way.
    reset();
    mPendingName = parseTransferName (report, MaxNameBytes);
    mNameReceived = true;
    return Outcome::Acknowledge;
}

SimulatedTransferReceiver::Outcome SimulatedTransferReceiver::receivePelloHeader (const HidReport& report)
{
    const auto header = *parsePelloTransferHeader (report);

    if (header.mSequence != 0)
    {
        // A continuation of the long cabinet header, in order, right after the first report.
        if (! mActive || header.mSequence != mNextContinuation || header.mKind != (int) mTransfer.mKind)
            return abandon();

        const auto span = TransferFraming::longHeaderSpan (header.mSequence);
        mTransfer.mData.append (header.mBytes.data(), (size_t) span.mCount);

        // The device answers the last of the four header reports only.
        if (mNextContinuation == TransferFraming::HeaderContinuationCount)
        {
            // Back at 0, the counter lets receiveChunk accept data and makes any further
            // continuation fail the order test.
            mNextContinuation = 0;
            return Outcome::Acknowledge;
        }

        ++mNextContinuation;
        return Outcome::Continue;
    }

    // Taken before reset clears them; one name serves one header, so a second header of a named
    // kind needs a new name.
    const bool named = mNameReceived;
    const auto name = mPendingName;
    reset();

    // Both tests come before the casts below, so the kind is one of the three listed and the size
    // is within its bound.
    if (! isPelloKind (header.mKind) || header.mSize > MaxTransferSize)
        return abandon();

    const auto kind = static_cast<TransferKind> (header.mKind);
    const int headerBytes = TransferFraming::headerByteCount (kind, header.mArg);
    const int nameLength = TransferFraming::nameLength (kind);

    // Kinds 5 and 6 are named first; a header smaller than its own header bytes cannot be.
    if ((nameLength > 0 && ! named) || header.mSize < headerBytes)
        return abandon();

    mTransfer.mKind = kind;
    mTransfer.mSize = (int) header.mSize;
    mTransfer.mArg = header.mArg;
    mTransfer.mSlot = header.mSlot;
    // For a kind with name length 0 this is empty, even if a name report came before.
    mTransfer.mName = name.substring (0, nameLength);
    mActive = true;

    if (kind == TransferKind::PelloUserImpulse)
    {
        // The checksum bytes stay out of mData, so receiveEnd compares them with a sum over the
        // impulse bytes alone.
        std::copy (header.mBytes.begin(), header.mBytes.begin() + ChecksumBytes, mChecksumHeader.begin());
        return Outcome::Acknowledge;
    }

    if (TransferFraming::hasLongHeader (kind, header.mArg))
    {
        mTransfer.mData.append (header.mBytes.data(), (size_t) TransferFraming::longHeaderSpan (0).mCount);
        // Until this returns to 0, receiveChunk abandons the transfer.
        mNextContinuation = 1;
        return Outcome::Continue;
    }

    // These header bytes are part of the image and count towards the announced size.
    mTransfer.mData.append (header.mBytes.data(), (size_t) headerBytes);
    return Outcome::Acknowledge;
}

SimulatedTransferReceiver::Outcome SimulatedTransferReceiver::receiveHRHeader (const HidReport& report)
{
    const auto header = *parseHRTransferHeader (report);
    // Parsed first, then reset: a new header replaces any unfinished transfer, and mData starts
    // empty.
    reset();

    if (! isHRKind (header.mKind) || header.mSize > MaxTransferSize)
        return abandon();

    mTransfer.mKind = static_cast<TransferKind> (header.mKind);
    mTransfer.mSize = (int) header.mSize;
    mTransfer.mSlot = header.mSlot;
    mTransfer.mName = header.mName;
    mActive = true;
    return Outcome::Acknowledge;
}

SimulatedTransferReceiver::Outcome SimulatedTransferReceiver::receiveChunk (const HidReport& report)
{
    if (! mActive)
        return Outcome::None;

    // A chunk before the long header is complete, or beyond the announced size, breaks the transfer.
    const int missing = mTransfer.mSize - getReceivedBytes();
    if (mNextContinuation > 0 || missing <= 0)
        return abandon();

    std::array<juce::uint8, TransferChunkSize> bytes {};
    // The last chunk may be part filled: with 10 bytes missing and a longer chunk, 10 are kept, so
    // padding does not enter the data.
    const int count = juce::jmin (missing, TransferChunkSize);
    parseTransferChunk (report, bytes.data(), count);
    mTransfer.mData.append (bytes.data(), (size_t) count);
    return Outcome::Acknowledge;
}

bool SimulatedTransferReceiver::checksumMatches() const
{
    const auto expected = TransferFraming::userImpulseChecksum (static_cast<const juce::uint8*> (mTransfer.mData.getData()),
                                                                (int) mTransfer.mData.getSize());
    return expected == mChecksumHeader;
}

SimulatedTransferReceiver::Outcome SimulatedTransferReceiver::receiveEnd()
{
    // An end report with no transfer under way (the HR-310's second one) changes nothing.
    if (! mActive)
        return Outcome::None;

    // Too few bytes abandon the transfer here; a chunk past the end was already refused in
    // receiveChunk.
    if (getReceivedBytes() != mTransfer.mSize)
        return abandon();

    // The checksum is worked out only for user impulses; the image check then runs whatever the
    // kind.
    if ((mTransfer.mKind == TransferKind::PelloUserImpulse && ! checksumMatches()) || ! SimulatedImageCheck::isIntact (mTransfer))
        return abandon();

    // mTransfer keeps its data after completion until the next reset, while a repeated end report
    // now returns None.
    mActive = false;
    return Outcome::Complete;
}
