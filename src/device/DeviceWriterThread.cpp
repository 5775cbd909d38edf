#include "DeviceWriterThread.h"
#include "CentralModel.h"
#include "ConnectionSupervisor.h"
#include "DeviceReaderThread.h"
#include "DeviceThreadRegistry.h"
#include "ParameterStores.h"
#include "QuitFlag.h"
#include "SelectedDeviceOpening.h"
#include "data/ModelProfile.h"
#include "protocol/HostReports.h"
#include "protocol/TransferFraming.h"
#include "protocol/WireNumbers.h"
#include <cmath>

namespace
{
constexpr int StartDelayMs = 100;
constexpr int DisabledSleepMs = 10;
constexpr int IdleRetrySleepMs = 100;
constexpr int ReaderWaitSleepMs = 50;
constexpr int UntilSignalled = -1;
constexpr int AfterParameterMs = 1;
constexpr int AfterFailedParameterMs = 5;
constexpr int EndReportDelayMs = 5;
constexpr int AfterBlockPartMs = 1;
constexpr int AfterTransferEndMs = 100;
constexpr int SleepSliceMs = 10;
constexpr int DestructorWaitMs = 2000;

DeviceThreadRegistry<DeviceWriterThread> gWriters;

bool isCommandNumber (int number)
{
    return number >= FirstCommandNumber && number <= LastCommandNumber;
}
} // namespace

DeviceWriterThread::DeviceWriterThread() = default;

DeviceWriterThread::~DeviceWriterThread()
{
    mExitRequested = true;
    stopThread (DestructorWaitMs);
    closeDevice();
    closeProgress();
}

//==============================================================================
DeviceWriterThread* DeviceWriterThread::getInstance (bool restart)
{
    return gWriters.getInstance (restart);
}

void DeviceWriterThread::releaseAll (int timeoutMs)
{
    gWriters.releaseAll (timeoutMs);
}

void DeviceWriterThread::useCurrent (const std::function<void (DeviceWriter&)>& use)
{
    gWriters.useCurrent (use);
}

bool DeviceWriterThread::shouldStop() const
{
    return mCloseRequested || mExitRequested || threadShouldExit() || gQuitRequested;
}

bool DeviceWriterThread::isLeaving() const
{
    return mExitRequested || threadShouldExit() || gQuitRequested;
}

void DeviceWriterThread::sleepMs (int milliseconds)
{
    waitUnless (milliseconds, [this]
                { return isLeaving(); });
}

void DeviceWriterThread::waitUnless (int milliseconds, const std::function<bool()>& done)
{
    // The time is real and runs out however often the writer is woken meanwhile; the slices
    // notice a quit flag that nobody signalled.
    const auto end = realTimeMs() + milliseconds;
    for (auto left = (double) milliseconds; left > 0.0 && ! done(); left = end - realTimeMs())
        wait ((int) std::ceil (juce::jmin (left, (double) SleepSliceMs)));
}

//==============================================================================
void DeviceWriterThread::run()
{
    if (gQuitRequested)
        return;

    sleepMs (StartDelayMs);

    for (;;)
    {
        mCloseRequested = false;
        auto* main = CentralModel::getInstance();

        if (main == nullptr)
            return;

        if (! mEnabled)
        {
            sleepMs (DisabledSleepMs);
        }
        else if (main->getSerial().isEmpty() || main->mDeviceModel == DeviceModel::None)
        {
            sleepMs (IdleRetrySleepMs);
        }
        else if (! DeviceReaderThread::isCurrentDeviceOpen())
        {
            sleepMs (ReaderWaitSleepMs);
        }
        else if (! openDevice())
        {
            mDeviceOpen = false;
            sleepMs (IdleRetrySleepMs);
        }
        else
        {
            prepareOpenedDevice (mOpenModel);

            while (! shouldStop())
            {
                runScan (mOpenModel);
                waitForWork();
            }

            leaveManagerModeAtClose();
            closeProgress();
            mDeviceOpen = false;
            closeDevice();
        }

        if (mExitRequested || threadShouldExit() || gQuitRequested)
            return;
    }
}

bool DeviceWriterThread::openDevice()
{
    closeDevice();

    auto opened = openSelectedDevice();
    if (opened.mHandle == nullptr)
        return false;

    mWriteHandle = std::move (opened.mHandle);
    mOpenModel = opened.mModel;
    setDeviceStrings (opened.mSerial, opened.mName);
    return true;
}

void DeviceWriterThread::closeDevice()
{
    if (mWriteHandle != nullptr)
        mWriteHandle->close();
    mWriteHandle.reset();
}

void DeviceWriterThread::prepareOpenedDevice (DeviceModel model)
{
    mAwaitingAck = false;
    mAckReceived = false;
    mCloseRequested = false;

    resetQueue();
    mTransfer = TransferRequest {};
    mHeaderPending = false;
    mHeaderSequence = 0;
    mChunkIndex = 0;
    mChunkCount = 0;

    if (auto* main = CentralModel::getInstance())
        for (int slot = 0; slot < PresetNameCount; ++slot)
            main->setPresetName (slot, {});

    clearParameterStoresForOpening (model);
    mParameterCount = getModelProfile (model).mBlockValueCount;

    if (isPelloFamily (model))
        queueCommand ({ (int) DeviceCommand::RequestDeviceInfo });
    else
        queueCommand ({ (int) DeviceCommand::RequestDump, (int) DeviceCommand::RequestDump });

    mDeviceOpen = true;
}

void DeviceWriterThread::runScan (DeviceModel model)
{
    if (isPelloFamily (model))
        sendPelloReports();
    else if (model == DeviceModel::HR310)
        sendHR310Reports();
    else if (model == DeviceModel::KS640)
        sendKS640Reports();
}

bool DeviceWriterThread::hasQueuedWork() const
{
    if (mAcknowledgePending || (mTransferRunning && (mAckReceived || mTransferDropped || isAnswerOverdue())))
        return true;

    std::lock_guard<std::mutex> lock (mQueueLock);
    return mQueue.contains ([this] (const QueuedEntry& entry)
                            { return mayStart (entry); });
}

bool DeviceWriterThread::mayStart (const QueuedEntry& entry) const
{
    // A transfer waits for the end of the one under way; nothing else waits for it.
    return entry.mKind != QueuedEntry::Kind::Transfer || ! mTransferRunning;
}

bool DeviceWriterThread::isAnswerOverdue() const
{
    return mAwaitingAck && realTimeMs() - mAckAwaitedSinceMs > TransferAnswerLimitMs;
}

void DeviceWriterThread::waitForWork()
{
    // Work raised during the scan, or whose wake-up a wait inside the scan took: scan again.
    if (hasQueuedWork() || shouldStop())
        return;

    // A transfer step moves on when its acknowledgement wakes the writer; without one, the
    // writer wakes when the acknowledgement is overdue. Otherwise nothing happens until
    // somebody signals.
    if (mTransferRunning && mAwaitingAck)
        wait (juce::jmax (1, (int) std::ceil (mAckAwaitedSinceMs + TransferAnswerLimitMs - realTimeMs())));
    else
        wait (UntilSignalled);
}

//==============================================================================
bool DeviceWriterThread::writeReport (const HidReport& report)
{
    pauseForDevice();
    mLastWriteStartMs = realTimeMs();
    return checkWrite (mWriteHandle != nullptr && mWriteHandle->write (report.data()));
}

void DeviceWriterThread::keepQuietFor (int milliseconds)
{
    // Counted from the start of the report just written: a write that took its time (a link
    // that waits for its next frame) has already given the device part of it.
    mQuietUntilMs = mLastWriteStartMs + milliseconds;
}

void DeviceWriterThread::pauseForDevice()
{
    const auto left = mQuietUntilMs - realTimeMs();
    mQuietUntilMs = 0.0;

    // A plain sleep: a wake-up arriving now stays for the wait after the scan.
    if (left > 0.0 && ! isLeaving())
        juce::Thread::sleep ((int) std::ceil (left));
}

bool DeviceWriterThread::checkWrite (bool written)
{
    if (! written)
    {
        ConnectionSupervisor::requestReconnect (*this);
        mCloseRequested = true;
        mEnabled = false;
    }
    return written;
}

//==============================================================================
void DeviceWriterThread::sendPelloReports()
{
    sendReports (mOpenModel == DeviceModel::Orlo ? DeviceModel::Orlo : DeviceModel::Pello);
}

void DeviceWriterThread::sendHR310Reports()
{
    sendReports (DeviceModel::HR310);
}

void DeviceWriterThread::sendKS640Reports()
{
    sendReports (DeviceModel::KS640);
}

void DeviceWriterThread::sendReports (DeviceModel model)
{
    sendAcknowledge (model);
    stepTransfer (model);

    while (! shouldStop())
    {
        auto entry = takeNextEntry();
        if (! entry.has_value())
            break;

        const bool written = sendEntry (model, *entry);
        mEntryInFlight = false;

        if (entry->mKind == QueuedEntry::Kind::Command && entry->mValues.front() == (int) DeviceCommand::LeaveManagerMode)
        {
            // Leaving manager mode ends the connection, whether or not the write went through.
            mInManagerMode = false;
            ConnectionSupervisor::requestReconnect (*this);
            mCloseRequested = true;
            return;
        }

        if (! written)
            return;

        // The device's answers and the running transfer go on between the queue's entries.
        sendAcknowledge (model);
        stepTransfer (model);
    }
}

std::optional<QueuedEntry> DeviceWriterThread::takeNextEntry()
{
    std::lock_guard<std::mutex> lock (mQueueLock);

    // Taken under the lock with the flags, so the queue never looks empty while it is written,
    // and the end of the previous transfer cannot clear this one's handshake.
    auto entry = mQueue.takeFirst ([this] (const QueuedEntry& queued)
                                   { return mayStart (queued); });
    if (! entry.has_value())
        return std::nullopt;

    mEntryInFlight = true;
    if (entry->mKind == QueuedEntry::Kind::Transfer)
    {
        mTransferRunning = true;
        mAwaitingAck = false;
        mAckReceived = false;
    }
    return entry;
}

bool DeviceWriterThread::sendEntry (DeviceModel model, const QueuedEntry& entry)
{
    bool written = true;

    switch (entry.mKind)
    {
        case QueuedEntry::Kind::Parameters:
            written = sendParameters (model, entry.mParameters);
            break;

        case QueuedEntry::Kind::Command:
        {
            std::array<juce::uint8, MaxCommandLength> bytes {};
            std::copy (entry.mValues.begin(), entry.mValues.end(), bytes.begin());
            written = writeReport (buildCommand (bytes.data(), (int) entry.mValues.size()));
            if (entry.mValues.front() == (int) DeviceCommand::EnterManagerMode)
                mInManagerMode = true;
            break;
        }

        case QueuedEntry::Kind::PresetName:
        {
            std::array<int, HostPresetNameLength> characters {};
            std::copy (entry.mValues.begin(), entry.mValues.end(), characters.begin());
            written = writeReport (buildHostPresetName (entry.mCode, characters));
            break;
        }

        case QueuedEntry::Kind::BlockPart:
            // A Pello/Orlo block has one part.
            if (entry.mPart == 0 || ! isPelloFamily (model))
            {
                std::array<int, WriterBlockValueCount> values {};
                std::copy (entry.mValues.begin(), entry.mValues.end(), values.begin());
                written = writeReport (buildHostParameterBlock (model, entry.mCode, entry.mPart, values.data()));
                // The device takes the second part a moment after the first.
                if (entry.mPart == 0 && ! isPelloFamily (model))
                    keepQuietFor (AfterBlockPartMs);
            }
            break;

        case QueuedEntry::Kind::Serial:
        {
            std::array<int, 8> characters {};
            std::copy (entry.mValues.begin(), entry.mValues.end(), characters.begin());
            written = writeReport (buildSerialCommand (characters));
            break;
        }

        case QueuedEntry::Kind::Request:
        {
            std::array<int, 3> arguments {};
            std::copy (entry.mValues.begin(), entry.mValues.end(), arguments.begin());
            written = writeReport (buildRequest (model, entry.mCode, arguments));
            break;
        }

        case QueuedEntry::Kind::Transfer:
            mTransfer = entry.mTransfer;
            mTransferPosition = entry.mPosition;
            written = startQueuedTransfer (model);
            break;
    }

    if (written && entry.mKind != QueuedEntry::Kind::Transfer)
        mWriterProgress->mWrittenUpTo = entry.mPosition;
    return written;
}

bool DeviceWriterThread::sendParameters (DeviceModel model, const std::vector<std::pair<int, int>>& parameters)
{
    for (const auto& [number, value] : parameters)
    {
        const bool written = writeReport (buildPendingParameterReport (model, number, value));

        // The store keeps what the device was sent, as the device will echo it.
        if (written && model != DeviceModel::KS640 && ! isCommandNumber (number))
            storeParameter (signedByte (lowByte (value)), WireNumbers::indexForPendingNumber (model, number), model);

        // The device takes about one parameter per millisecond: the next report, if any, waits.
        keepQuietFor (written || model == DeviceModel::KS640 ? AfterParameterMs : AfterFailedParameterMs);

        if (! written)
            return false;
    }
    return true;
}

void DeviceWriterThread::sendAcknowledge (DeviceModel model)
{
    if (! mAcknowledgePending.exchange (false))
        return;

    const bool written = writeReport (buildPendingParameterReport (model, AcknowledgeNumber, AcknowledgeValue));
    if (! (written && model == DeviceModel::KS640))
        keepQuietFor (written ? AfterParameterMs : AfterFailedParameterMs);
}

//==============================================================================
bool DeviceWriterThread::startQueuedTransfer (DeviceModel model)
{
    // A drop left over from the previous transfer must not touch this one.
    mTransferDropped = false;
    mFinishAwaitedSinceMs = 0.0;
    mChunkIndex = 0;

    if (! isPelloFamily (model))
    {
        mChunkCount = TransferFraming::planChunks (mTransfer.mSize, 0).mChunkCount;
        return writeAwaitingAck (buildHRTransferHeader (mTransfer.mKind, mTransfer.mSize, mTransfer.mSlot, mTransfer.mName));
    }

    mHeaderPending = true;
    mHeaderSequence = 0;

    if (const int nameLength = TransferFraming::nameLength (mTransfer.mKind); nameLength > 0)
        return writeAwaitingAck (buildTransferName (mTransfer.mName, nameLength));

    // No name: the header goes out at once.
    mAckReceived = true;
    return stepTransfer (model);
}

bool DeviceWriterThread::stepTransfer (DeviceModel model)
{
    if (! mTransferRunning)
        return true;

    if (mTransferDropped.exchange (false))
    {
        endTransfer (TransferOutcome::Abandoned);
        return true;
    }

    // The device stopped answering: the transfer is given up and the queue goes on.
    if (isAnswerOverdue())
    {
        endTransfer (TransferOutcome::Unanswered);
        return true;
    }

    return isPelloFamily (model) ? sendPelloTransferStep() : sendHRTransferStep();
}

void DeviceWriterThread::endTransfer (TransferOutcome outcome)
{
    mTransferRunning = false;
    mHeaderPending = false;
    mAwaitingAck = false;
    mAckReceived = false;
    mWriterProgress->setOutcome (mTransferPosition, outcome);
}

bool DeviceWriterThread::writeAwaitingAck (const HidReport& report)
{
    // Marked first: the acknowledgement may arrive before the write returns. The wait for it
    // counts from the end of the write, which a slow link may hold.
    mAwaitingAck = true;
    const bool written = writeReport (report);
    mAckAwaitedSinceMs = realTimeMs();
    return written;
}

bool DeviceWriterThread::sendPelloTransferStep()
{
    const auto* data = static_cast<const juce::uint8*> (mTransfer.mData->getData());
    const auto kind = mTransfer.mKind;
    const int headerBytes = TransferFraming::headerByteCount (kind, mTransfer.mArg);
    const auto plan = TransferFraming::planChunks (mTransfer.mSize, headerBytes);

    if (mHeaderPending && mAckReceived)
    {
        mHeaderPending = false;
        mAckReceived = false;
        mChunkIndex = 0;
        mChunkCount = plan.mChunkCount;

        if (kind == TransferKind::PelloUserImpulse)
        {
            const auto checksum = TransferFraming::userImpulseChecksum (data, mTransfer.mSize);
            return writeAwaitingAck (buildPelloTransferHeader (0, kind, mTransfer.mSize, mTransfer.mArg, mTransfer.mSlot, checksum.data(), (int) checksum.size()));
        }

        if (TransferFraming::hasLongHeader (kind, mTransfer.mArg))
        {
            // Four header reports back to back; the device acknowledges the last one.
            for (mHeaderSequence = 0; mHeaderSequence <= TransferFraming::HeaderContinuationCount; ++mHeaderSequence)
            {
                const auto span = TransferFraming::longHeaderSpan (mHeaderSequence);
                const auto report = mHeaderSequence == 0
                                        ? buildPelloTransferHeader (0, kind, mTransfer.mSize, mTransfer.mArg, mTransfer.mSlot, data + span.mOffset, span.mCount)
                                        : buildPelloHeaderContinuation (mHeaderSequence, kind, data + span.mOffset, span.mCount);

                if (! (mHeaderSequence == TransferFraming::HeaderContinuationCount ? writeAwaitingAck (report) : writeReport (report)))
                    return false;
            }
            return true;
        }

        return writeAwaitingAck (buildPelloTransferHeader (0, kind, mTransfer.mSize, mTransfer.mArg, mTransfer.mSlot, data, headerBytes));
    }

    if (mHeaderPending || ! mAckReceived.exchange (false))
        return true;

    const bool fullChunk = mChunkIndex >= 0 && mChunkIndex < mChunkCount;
    const bool lastChunk = mChunkIndex == mChunkCount && plan.mRemainder > 0;

    if (fullChunk || lastChunk)
    {
        const int offset = headerBytes + TransferChunkSize * mChunkIndex;
        mProgress = (float) mChunkIndex / (float) (mChunkCount + 1);
        if (++mChunkIndex > mChunkCount)
            mChunkIndex = -1;
        return writeAwaitingAck (buildTransferChunk (data + offset, fullChunk ? TransferChunkSize : plan.mRemainder));
    }

    return writeTransferEnd();
}

bool DeviceWriterThread::sendHRTransferStep()
{
    if (! mAckReceived.exchange (false))
        return true;

    const auto* data = static_cast<const juce::uint8*> (mTransfer.mData->getData());
    const int remainder = TransferFraming::planChunks (mTransfer.mSize, 0).mRemainder;
    const int index = mChunkIndex++;
    bool written = true;
    bool wroteChunk = false;

    if (index < mChunkCount || (index == mChunkCount && remainder > 0))
    {
        written = writeAwaitingAck (buildTransferChunk (data + TransferChunkSize * index, index < mChunkCount ? TransferChunkSize : remainder));
        wroteChunk = true;
    }

    // A transfer shorter than one chunk has no full chunks: its only chunk completes it.
    mProgress = (wroteChunk && mChunkCount > 0) ? (float) index / (float) mChunkCount : 1.0f;

    if (! written || mChunkIndex <= mChunkCount)
        return written;

    sleepMs (EndReportDelayMs);
    return writeTransferEnd();
}

bool DeviceWriterThread::writeTransferEnd()
{
    // A chunk still waiting for its acknowledgement keeps the transfer open: on an HR-310 or
    // KS-640 that acknowledgement brings the end report once more, as the device has always had.
    const bool closing = ! mAwaitingAck;
    // Over before the write: the device may answer the end before the write returns.
    if (closing)
        mTransferRunning = false;
    if (isPelloFamily (mOpenModel))
        mFinishAwaitedSinceMs = realTimeMs();

    // Sent once nothing of it waits for an answer. A failed write ends the connection, which
    // tells the receipts on its own.
    const bool written = writeReport (buildTransferEnd());
    if (closing || ! written)
        endTransfer (written ? TransferOutcome::Sent : TransferOutcome::Pending);

    // The device gets a moment, cut short once the next transfer is queued.
    waitUnless (AfterTransferEndMs, [this]
                { return isTransferQueued() || shouldStop(); });
    return written;
}

bool DeviceWriterThread::isTransferQueued() const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mQueue.contains ([] (const QueuedEntry& entry)
                            { return entry.mKind == QueuedEntry::Kind::Transfer; });
}

void DeviceWriterThread::leaveManagerModeAtClose()
{
    if (! mInManagerMode.exchange (false) || mWriteHandle == nullptr)
        return;

    // Written straight away: a failure here only means the device has gone already.
    const juce::uint8 leave[] { (juce::uint8) DeviceCommand::LeaveManagerMode };
    pauseForDevice();
    mWriteHandle->write (buildCommand (leave, 1).data());
}
