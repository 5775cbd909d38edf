/*
 * Puts work for the device into one locked queue and wakes the writer thread, which takes the
 * entries out and writes them. The queueing calls check their arguments first and drop what cannot
 * be sent, so the writer can rely on the shape of each entry. The reader's calls go through
 * atomics instead: transferAcknowledged turns mAwaitingAck into mAckReceived, which the writer
 * uses up when it sends the next transfer report. A WriterProgress object, one for each
 * connection, links queue positions to receipts, and resetQueue must run on each opening before
 * anything is queued for it.
 */
#include "DeviceWriter.h"
#include "CentralModel.h"
#include "ParameterStores.h"
#include "data/ParameterBlockMap.h"
#include "protocol/HostReports.h"
#include "protocol/TransferFraming.h"
#include "protocol/WireNumbers.h"
#include <algorithm>

namespace
{
/** Slots, banks, targets and arguments travel as single bytes: anything else is ignored. */
bool fitsByte (int value) { return value >= 0 && value <= 255; }
} // namespace

DeviceWriter::DeviceWriter()
    : juce::Thread ("USB Thread")
{
}

DeviceWriter::~DeviceWriter() = default;

//==============================================================================
void DeviceWriter::enqueue (QueuedEntry entry)
{
    // Checked without the lock, so an entry may still slip in just as closing begins; resetQueue
    // drops it before the next connection sends anything.
    if (mCloseRequested)
        return;

    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        mQueue.add (std::move (entry));
    }
    // Signalled after the lock is released, so the woken writer need not wait for it. If the
    // writer is not waiting yet, the signal stays set and its next wait returns at once.
    notify();
}

void DeviceWriter::queueParameter (int index, int value)
{
    if (mCloseRequested)
        return;

    const auto model = CentralModel::getCurrentDeviceModel();
    const int number = WireNumbers::pendingNumberForIndex (model, index);
    // A negative number means there is nothing to send for this index. The comparison is with the
    // last value asked for, not the last one sent, because the store is updated below before the
    // write: with 40 stored, 40 queues nothing, while 50 and then 40 are both queued.
    if (number < 0 || getDeviceParameter (index, model) == value)
        return;

    storeParameter (value, index, model);
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        mQueue.addParameter (number, value);
    }
    notify();
}

void DeviceWriter::queueCommand (const juce::uint8* bytes, int length)
{
    // At least one byte, because isCommandQueued and the writer read front() as the code; at most
    // MaxCommandLength, because the writer copies the bytes into an array of that size.
    if (bytes == nullptr || length < 1 || length > MaxCommandLength)
        return;

    QueuedEntry entry;
    entry.mKind = QueuedEntry::Kind::Command;
    entry.mValues.assign (bytes, bytes + length);
    enqueue (std::move (entry));
}

void DeviceWriter::queueCommand (std::initializer_list<int> bytes)
{
    std::array<juce::uint8, MaxCommandLength> buffer {};
    int length = 0;
    for (auto byte : bytes)
    {
        // One bad value drops the whole command rather than shortening or wrapping it: cut to its
        // low byte, slot 300 would become slot 44.
        if (length == MaxCommandLength || ! fitsByte (byte))
            return;
        buffer[(size_t) length++] = lowByte (byte);
    }

    // An empty list arrives here with length 0 and is refused by the other overload.
    queueCommand (buffer.data(), length);
}

bool DeviceWriter::isCommandQueued (int code) const
{
    // Sees waiting entries only: a command the writer has already taken no longer counts, even
    // while it is being written.
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mQueue.contains ([code] (const QueuedEntry& entry)
                            { return entry.mKind == QueuedEntry::Kind::Command && entry.mValues.front() == code; });
}

void DeviceWriter::queuePresetReset (int slot)
{
    queueCommand ({ (int) DeviceCommand::ResetPreset, slot });
}

void DeviceWriter::queueImpulseErase (int slot, int bank)
{
    queueCommand ({ (int) DeviceCommand::EraseImpulse, slot, bank });
}

// Keeps the last three arguments between calls, and a null bank leaves the third as it was: an
// impulse move (2, 5, bank 1) followed by a preset copy (3, 4) queues 3, 4, 1. All checks come
// first, so a refused request does not disturb the remembered values.
void DeviceWriter::fillRequest (int code, int from, int to, const int* bank)
{
    if (mCloseRequested || ! fitsByte (from) || ! fitsByte (to) || (bank != nullptr && ! fitsByte (*bank)))
        return;

    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        mLastRequestArgs[0] = from;
        mLastRequestArgs[1] = to;
        if (bank != nullptr)
            mLastRequestArgs[2] = *bank;

        QueuedEntry entry;
        entry.mKind = QueuedEntry::Kind::Request;
        entry.mCode = code;
        // The entry gets its own copy, so a later request cannot change one that still waits.
        entry.mValues.assign (mLastRequestArgs.begin(), mLastRequestArgs.end());
        mQueue.add (std::move (entry));
    }
    notify();
}

void DeviceWriter::requestPresetCopy (int from, int to)
{
    fillRequest ((int) DeviceCommand::CopyPreset, from, to, nullptr);
}

void DeviceWriter::requestPresetMove (int from, int to)
{
    fillRequest ((int) DeviceCommand::MovePreset, from, to, nullptr);
}

void DeviceWriter::requestImpulseMove (int from, int to, int bank)
{
    fillRequest ((int) DeviceCommand::MoveImpulse, from, to, &bank);
}

namespace
{
QueuedEntry makeBlockPart (int target, int part, const int* values, int count)
{
    QueuedEntry entry;
    entry.mKind = QueuedEntry::Kind::BlockPart;
    entry.mCode = target;
    entry.mPart = part;
    entry.mValues.assign (values, values + count);
    return entry;
}
} // namespace

void DeviceWriter::queueParameterBlock (int target, const int* values)
{
    if (mCloseRequested || values == nullptr || ! fitsByte (target))
        return;

    // Both parts in one go, so that nothing queued meanwhile comes between them.
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        mQueue.add (makeBlockPart (target, 0, values, HR310BlockFirstPartSize));
        // Queued whatever the model; where a block has only one part, sendEntry writes nothing for
        // this one and still counts it as done.
        mQueue.add (makeBlockPart (target, 1, values + HR310BlockFirstPartSize, HR310BlockSecondPartSize));
    }
    notify();
}

void DeviceWriter::queueKS640Blocks (int target, const int* channelA, const int* channelB)
{
    if (mCloseRequested || channelA == nullptr || channelB == nullptr || ! fitsByte (target))
        return;

    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        // The part number tells the channels apart: 0 for A, 1 for B.
        mQueue.add (makeBlockPart (target, 0, channelA, KS640BlockSize));
        mQueue.add (makeBlockPart (target, 1, channelB, KS640BlockSize));
    }
    notify();
}

void DeviceWriter::queuePresetName (int slot, const juce::String& name)
{
    if (! fitsByte (slot))
        return;

    const auto characters = presetNameCharacters (name);
    QueuedEntry entry;
    entry.mKind = QueuedEntry::Kind::PresetName;
    entry.mCode = slot;
    entry.mValues.assign (characters.begin(), characters.end());
    enqueue (std::move (entry));
}

void DeviceWriter::queueSerialNumber (const juce::String& serial)
{
    // The writer copies these into an array of eight, so serialCharacters must not return more.
    const auto characters = serialCharacters (serial);
    QueuedEntry entry;
    entry.mKind = QueuedEntry::Kind::Serial;
    entry.mValues.assign (characters.begin(), characters.end());
    enqueue (std::move (entry));
}

bool DeviceWriter::startTransfer (TransferKind kind,
                                  int size,
                                  int arg,
                                  const juce::String& name,
                                  int slot,
                                  std::shared_ptr<const juce::MemoryBlock> data)
{
    // The braces follow the member order of TransferRequest, where slot comes before name; the
    // last value marks a preview.
    return queueTransfer ({ kind, size, arg, slot, name, std::move (data), false });
}

bool DeviceWriter::startPreviewTransfer (TransferKind kind,
                                         int size,
                                         int arg,
                                         const juce::String& name,
                                         int slot,
                                         std::shared_ptr<const juce::MemoryBlock> data)
{
    return queueTransfer ({ kind, size, arg, slot, name, std::move (data), true });
}

bool DeviceWriter::queueTransfer (TransferRequest transfer)
{
    // Must come before the byte check, which would refuse -1; other negative slots are still
    // refused.
    if (transfer.mSlot == -1)
        transfer.mSlot = 0;

    const auto& data = transfer.mData;
    // Refusals come before the queue is touched, so a refused preview leaves the waiting one in
    // place. The writer reads mData without a null check and depends on this one.
    if (mCloseRequested || data == nullptr || ! isValidTransferKind ((int) transfer.mKind) || ! fitsByte (transfer.mSlot) || ! fitsByte (transfer.mArg))
        return false;

    // The header reports carry data bytes themselves: a shorter transfer cannot be framed.
    if (transfer.mSize < TransferFraming::headerByteCount (transfer.mKind, transfer.mArg) || (size_t) transfer.mSize > data->getSize())
        return false;

    {
        std::lock_guard<std::mutex> lock (mQueueLock);

        // Only the newest preview is worth hearing: one still waiting is never sent.
        if (transfer.mPreview)
            for (const auto position : mQueue.removePreviews())
                mWriterProgress->setOutcome (position, TransferOutcome::Replaced);

        QueuedEntry entry;
        entry.mKind = QueuedEntry::Kind::Transfer;
        entry.mTransfer = std::move (transfer);
        // Registered while the lock is still held: the writer cannot take the transfer, and so
        // cannot report an outcome, before its position is known.
        mWriterProgress->addTransfer (mQueue.add (std::move (entry)));
    }
    notify();
    return true;
}

//==============================================================================
bool DeviceWriter::hasQueuedReports() const
{
    // Under the lock: the writer marks an entry in flight as it takes it, so the entry is
    // always seen, in the queue or in flight.
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mEntryInFlight || ! mQueue.isEmpty();
}

bool DeviceWriter::isTransferUnderWay() const
{
    if (mTransferRunning)
        return true;

    // Zero means no end report is waiting. With one written at 10000 ms, this holds until 12000 ms
    // and then lapses, so a device that never confirms cannot block callers for good.
    if (const auto since = mFinishAwaitedSinceMs.load(); since > 0.0 && realTimeMs() - since < TransferAnswerLimitMs)
        return true;

    std::lock_guard<std::mutex> lock (mQueueLock);
    // The flag is read again because the writer may have taken the transfer since the first check.
    // It removes the entry and sets the flag under this same lock, so one of the two is seen.
    return mTransferRunning || mQueue.contains ([] (const QueuedEntry& entry)
                                                { return entry.mKind == QueuedEntry::Kind::Transfer; });
}

juce::uint64 DeviceWriter::getQueuePosition() const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mQueue.getLastPosition();
}

WriterReceipt DeviceWriter::makeReceipt (juce::uint64 from) const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    // Read under one lock, so the progress object and both positions belong to the same
    // connection.
    return { mWriterProgress, from, mQueue.getLastPosition(), mQueue.getLastEntryPosition() };
}

std::optional<int> DeviceWriter::getPendingParameter (int number) const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mQueue.findParameter (number);
}

//==============================================================================
void DeviceWriter::requestAcknowledge()
{
    // Flag first, then the signal: the other way round, the writer could wake, find nothing due
    // and go back to waiting.
    mAcknowledgePending = true;
    notify();
}

void DeviceWriter::transferAcknowledged()
{
    // The exchange lets one report be acknowledged once: a second acknowledgement for the same
    // chunk finds false and cannot push the transfer a step ahead.
    if (mAwaitingAck.exchange (false))
    {
        mAckReceived = true;
        notify();
    }
}

void DeviceWriter::transferFinished()
{
    // No wake-up is needed, since the writer does not wait for this; only isTransferUnderWay looks
    // at it.
    mFinishAwaitedSinceMs = 0.0;
}

void DeviceWriter::transferReset()
{
    mFinishAwaitedSinceMs = 0.0;
    // Only a flag, because the transfer's state belongs to the writer thread, which ends it in
    // stepTransfer. If none is running, the flag stays until the next transfer's start clears it.
    mTransferDropped = true;
    notify();
}

void DeviceWriter::requestClose()
{
    // The run loop clears this again at the top of its next pass, and reopens the device if
    // mEnabled is still set.
    mCloseRequested = true;
    notify();
}

//==============================================================================
juce::String DeviceWriter::getSerial() const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mSerial;
}

juce::String DeviceWriter::getName() const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mName;
}

void DeviceWriter::setDeviceStrings (const juce::String& serial, const juce::String& name)
{
    // Both strings change under the lock their getters take, since other threads may read them
    // while the writer opens a device.
    std::lock_guard<std::mutex> lock (mQueueLock);
    mSerial = serial;
    mName = name;
}

double DeviceWriter::realTimeMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void DeviceWriter::resetQueue()
{
    mTransferDropped = false;
    mTransferRunning = false;
    mAwaitingAck = false;
    mAckReceived = false;
    mFinishAwaitedSinceMs = 0.0;
    mInManagerMode = false;
    mAcknowledgePending = false;
    // A starting value only: prepareOpenedDevice sets the model's own count afterwards.
    mParameterCount = 25;

    std::lock_guard<std::mutex> lock (mQueueLock);
    mQueue.clear();
    mLastRequestArgs.fill (0);
    // The old object is closed before it is replaced, so receipts tied to it learn that nothing
    // more of theirs will be written.
    mWriterProgress->mClosed = true;
    mWriterProgress = std::make_shared<WriterProgress>();
}

void DeviceWriter::closeProgress()
{
    // A transfer cut off by the end of its connection is over; its receipt tells it was not sent.
    mTransferRunning = false;
    mAwaitingAck = false;
    mAckReceived = false;
    // Otherwise isTransferUnderWay could go on reporting a transfer for up to
    // TransferAnswerLimitMs after the connection ended.
    mFinishAwaitedSinceMs = 0.0;

    std::lock_guard<std::mutex> lock (mQueueLock);
    // The closed object stays in place until resetQueue, so a receipt made between two connections
    // is tied to the one that ended.
    mWriterProgress->mClosed = true;
}
