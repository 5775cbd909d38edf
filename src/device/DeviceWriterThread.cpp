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
constexpr int TransferStepWaitMs = 1;
constexpr int UntilSignalled = -1;
constexpr int AfterParameterMs = 1;
constexpr int AfterFailedParameterMs = 5;
constexpr int EndReportDelayMs = 5;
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

    resetMailboxes();
    mTransfer = TransferRequest {};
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
    return mCommandsPending || mParametersPending || mBlockPending || mPresetNamePending || mSerialPending
           || mRequestPending || mTransferStart || mAckReceived;
}

void DeviceWriterThread::waitForWork()
{
    // Work raised during the scan, or whose wake-up a wait inside the scan took: scan again.
    if (hasQueuedWork() || shouldStop())
        return;

    // A transfer step moves on when its acknowledgement wakes the writer; the short wait only
    // bounds how late a step can be. Otherwise nothing happens until somebody signals.
    wait (mAwaitingAck || mHeaderPending ? TransferStepWaitMs : UntilSignalled);
}

//==============================================================================
bool DeviceWriterThread::writeReport (const HidReport& report)
{
    pauseForDevice();
    return checkWrite (mWriteHandle != nullptr && mWriteHandle->write (report.data()));
}

double DeviceWriterThread::realTimeMs()
{
    // The device's pace is real time, whatever clock a test installed.
    return juce::Time::getMillisecondCounterHiRes();
}

void DeviceWriterThread::keepQuietFor (int milliseconds)
{
    mQuietUntilMs = realTimeMs() + milliseconds;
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
    if (! sendCommands())
        return;

    sendParameters (model);
    if (! sendParameterBlock (model))
        return;
    sendPresetName();
    sendSerial();
    sendRequest (model);

    if (isPelloFamily (model))
        sendPelloTransferStep();
    else
        sendHRTransferStep();
}

bool DeviceWriterThread::sendCommands()
{
    if (! mCommandsPending.exchange (false))
        return true;

    for (int code = 0; code < CommandCodeCount; ++code)
    {
        CommandSlot slot;
        {
            std::lock_guard<std::mutex> lock (mMailboxLock);
            if (mCommandSlots[(size_t) code].mLength == 0)
                continue;
            slot = mCommandSlots[(size_t) code];
            mCommandSlots[(size_t) code].mLength = 0;
        }

        writeReport (buildCommand (slot.mBytes.data(), slot.mLength));

        if (code == (int) DeviceCommand::EnterManagerMode)
            mInManagerMode = true;

        // Leaving manager mode ends the connection, whether or not the write went through.
        if (code == (int) DeviceCommand::LeaveManagerMode)
        {
            mInManagerMode = false;
            ConnectionSupervisor::requestReconnect (*this);
            mCloseRequested = true;
            return false;
        }
    }

    return true;
}

void DeviceWriterThread::sendParameters (DeviceModel model)
{
    if (! mParametersPending.exchange (false))
        return;

    for (int number = 0; number < WireNumbers::TableSize; ++number)
    {
        const int value = mPendingParameters[number].exchange (NoPendingValue);
        if (value == NoPendingValue)
            continue;

        const bool written = writeReport (buildPendingParameterReport (model, number, value));

        // The device takes about one parameter per millisecond: the next report, if any, waits.
        if (model == DeviceModel::KS640)
        {
            if (! (written && number == AcknowledgeNumber))
                keepQuietFor (AfterParameterMs);
            continue;
        }

        // The store keeps what the device was sent, as the device will echo it.
        if (written && ! isCommandNumber (number))
            storeParameter (signedByte (lowByte (value)), WireNumbers::indexForPendingNumber (model, number), model);

        keepQuietFor (written ? AfterParameterMs : AfterFailedParameterMs);
    }
}

bool DeviceWriterThread::sendParameterBlock (DeviceModel model)
{
    if (! mBlockPending)
        return true;

    // A preset's names go before its values: whatever was queued before the block (an impulse
    // name command, the preset name) is written first, even if it came after this scan began.
    if (! sendCommands())
        return false;
    sendPresetName();

    bool firstPart = false;
    BlockRecord block;
    int generation = 0;
    {
        // Taken with the flag: once the flag reads clear, the block has been copied out.
        std::lock_guard<std::mutex> lock (mMailboxLock);
        if (! mBlockPending.exchange (false))
            return true;
        firstPart = mSecondBlockPending;
        block = mBlocks[0];
        generation = mBlockGeneration;
    }

    writeReport (buildHostParameterBlock (model, block.mTarget, firstPart ? 0 : 1, block.mValues.data()));

    if (isPelloFamily (model) || ! firstPart)
        return true;

    // The second part goes out on the next scan, unless a newer block replaced this one.
    std::lock_guard<std::mutex> lock (mMailboxLock);
    if (generation != mBlockGeneration)
        return true;

    mBlocks[0] = mBlocks[1];
    mSecondBlockPending = false;
    mBlockPending = true;
    return true;
}

void DeviceWriterThread::sendPresetName()
{
    if (! mPresetNamePending)
        return;

    int slot = 0;
    std::array<int, HostPresetNameLength> characters {};
    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        if (! mPresetNamePending.exchange (false))
            return;
        slot = mPresetNameSlot;
        characters = mPresetNameChars;
    }

    writeReport (buildHostPresetName (slot, characters));
}

void DeviceWriterThread::sendSerial()
{
    if (! mSerialPending.exchange (false))
        return;

    std::array<int, 8> characters {};
    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        characters = mSerialChars;
    }

    writeReport (buildSerialCommand (characters));
}

void DeviceWriterThread::sendRequest (DeviceModel model)
{
    if (! mRequestPending)
        return;

    int code = 0;
    std::array<int, 3> arguments {};
    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        if (! mRequestPending.exchange (false))
            return;
        code = mRequestCode;
        arguments = mRequestArgs;
    }

    writeReport (buildRequest (model, code, arguments));
}

//==============================================================================
void DeviceWriterThread::sendPelloTransferStep()
{
    if (mTransferStart.exchange (false))
    {
        {
            std::lock_guard<std::mutex> lock (mMailboxLock);
            mTransfer = mTransferRequest;
        }

        // An acknowledgement left over from the previous transfer must not advance this one.
        mAckReceived = false;
        mHeaderPending = true;
        mHeaderSequence = 0;

        if (const int nameLength = TransferFraming::nameLength (mTransfer.mKind); nameLength > 0)
        {
            // Marked first: the acknowledgement may arrive before the write returns.
            mAwaitingAck = true;
            writeReport (buildTransferName (mTransfer.mName, nameLength));
        }
        else
        {
            mAckReceived = true;
        }
    }

    if (mTransfer.mData == nullptr)
        return;

    const auto* data = static_cast<const juce::uint8*> (mTransfer.mData->getData());
    const auto kind = mTransfer.mKind;
    const int headerBytes = TransferFraming::headerByteCount (kind, mTransfer.mArg);
    const auto plan = TransferFraming::planChunks (mTransfer.mSize, headerBytes);

    if (mHeaderPending && mAckReceived)
    {
        mHeaderPending = false;
        mAckReceived = false;

        if (kind == TransferKind::PelloUserImpulse)
        {
            const auto checksum = TransferFraming::userImpulseChecksum (data, mTransfer.mSize);
            mAwaitingAck = true;
            writeReport (buildPelloTransferHeader (0, kind, mTransfer.mSize, mTransfer.mArg, mTransfer.mSlot, checksum.data(), (int) checksum.size()));
        }
        else if (TransferFraming::hasLongHeader (kind, mTransfer.mArg))
        {
            // Four header reports back to back; the device acknowledges the last one.
            for (mHeaderSequence = 0; mHeaderSequence <= TransferFraming::HeaderContinuationCount; ++mHeaderSequence)
            {
                const auto span = TransferFraming::longHeaderSpan (mHeaderSequence);
                if (mHeaderSequence == TransferFraming::HeaderContinuationCount)
                    mAwaitingAck = true;

                writeReport (mHeaderSequence == 0
                                 ? buildPelloTransferHeader (0, kind, mTransfer.mSize, mTransfer.mArg, mTransfer.mSlot, data + span.mOffset, span.mCount)
                                 : buildPelloHeaderContinuation (mHeaderSequence, kind, data + span.mOffset, span.mCount));
            }
        }
        else
        {
            mAwaitingAck = true;
            writeReport (buildPelloTransferHeader (0, kind, mTransfer.mSize, mTransfer.mArg, mTransfer.mSlot, data, headerBytes));
        }

        mChunkIndex = 0;
        mChunkCount = plan.mChunkCount;
        return;
    }

    if (! mAckReceived.exchange (false))
        return;

    const bool fullChunk = mChunkIndex >= 0 && mChunkIndex < mChunkCount;
    const bool lastChunk = mChunkIndex == mChunkCount && plan.mRemainder > 0;

    if (fullChunk || lastChunk)
    {
        const int offset = headerBytes + TransferChunkSize * mChunkIndex;
        mAwaitingAck = true;
        writeReport (buildTransferChunk (data + offset, fullChunk ? TransferChunkSize : plan.mRemainder));
        mProgress = (float) mChunkIndex / (float) (mChunkCount + 1);

        if (++mChunkIndex > mChunkCount)
            mChunkIndex = -1;
        return;
    }

    writeReport (buildTransferEnd());
    pauseAfterTransferEnd();
}

void DeviceWriterThread::sendHRTransferStep()
{
    if (mTransferStart.exchange (false))
    {
        {
            std::lock_guard<std::mutex> lock (mMailboxLock);
            mTransfer = mTransferRequest;
        }

        mChunkIndex = 0;
        mChunkCount = TransferFraming::planChunks (mTransfer.mSize, 0).mChunkCount;
        mAckReceived = false; // a leftover acknowledgement must not advance this transfer

        // Marked first: the acknowledgement may arrive before the write returns.
        mAwaitingAck = true;
        writeReport (buildHRTransferHeader (mTransfer.mKind, mTransfer.mSize, mTransfer.mSlot, mTransfer.mName));
    }

    if (mTransfer.mData == nullptr || ! mAckReceived.exchange (false))
        return;

    const auto* data = static_cast<const juce::uint8*> (mTransfer.mData->getData());
    const int remainder = TransferFraming::planChunks (mTransfer.mSize, 0).mRemainder;
    const int index = mChunkIndex;
    bool written = false;

    if (index < mChunkCount || (index == mChunkCount && remainder > 0))
    {
        mAwaitingAck = true;
        writeReport (buildTransferChunk (data + TransferChunkSize * index, index < mChunkCount ? TransferChunkSize : remainder));
        written = true;
    }

    // A transfer shorter than one chunk has no full chunks: its only chunk completes it.
    mProgress = (written && mChunkCount > 0) ? (float) index / (float) mChunkCount : 1.0f;

    if (++mChunkIndex > mChunkCount)
        finishHRTransfer();
}

void DeviceWriterThread::finishHRTransfer()
{
    sleepMs (EndReportDelayMs);
    writeReport (buildTransferEnd());
    pauseAfterTransferEnd();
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

void DeviceWriterThread::pauseAfterTransferEnd()
{
    // Cut short by a new transfer, whose start wakes the writer.
    waitUnless (AfterTransferEndMs, [this]
                { return mTransferStart || shouldStop(); });
}
