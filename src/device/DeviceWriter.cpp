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
constexpr int BlockRecordCount = 2;

/** Slots, banks, targets and arguments travel as single bytes: anything else is ignored. */
bool fitsByte (int value) { return value >= 0 && value <= 255; }
} // namespace

DeviceWriter::DeviceWriter()
    : juce::Thread ("USB Thread")
{
    for (auto& value : mPendingParameters)
        value = NoPendingValue;
}

DeviceWriter::~DeviceWriter() = default;

DeviceModel DeviceWriter::currentModel()
{
    return CentralModel::getCurrentDeviceModel();
}

//==============================================================================
void DeviceWriter::queueParameter (int index, int value)
{
    if (mCloseRequested)
        return;

    const auto model = currentModel();
    const int number = WireNumbers::pendingNumberForIndex (model, index);
    if (number < 0 || getDeviceParameter (index, model) == value)
        return;

    storeParameter (value, index, model);
    mPendingParameters[number] = value;
    mParametersPending = true;
    notify();
}

void DeviceWriter::queueCommand (const juce::uint8* bytes, int length)
{
    if (mCloseRequested || bytes == nullptr || length < 1 || length > MaxCommandLength)
        return;

    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        auto& slot = mCommandSlots[bytes[0]];
        slot.mBytes.fill (0);
        std::copy (bytes, bytes + length, slot.mBytes.begin());
        slot.mLength = length;
    }

    mCommandsPending = true;
    notify();
}

void DeviceWriter::queueCommand (std::initializer_list<int> bytes)
{
    std::array<juce::uint8, MaxCommandLength> buffer {};
    int length = 0;
    for (auto byte : bytes)
    {
        if (length == MaxCommandLength || ! fitsByte (byte))
            return;
        buffer[(size_t) length++] = lowByte (byte);
    }

    queueCommand (buffer.data(), length);
}

bool DeviceWriter::isCommandQueued (int code) const
{
    if (code < 0 || code >= CommandCodeCount)
        return false;

    std::lock_guard<std::mutex> lock (mMailboxLock);
    return mCommandSlots[(size_t) code].mLength > 0;
}

void DeviceWriter::queuePresetReset (int slot)
{
    queueCommand ({ (int) DeviceCommand::ResetPreset, slot });
}

void DeviceWriter::queueImpulseErase (int slot, int bank)
{
    queueCommand ({ (int) DeviceCommand::EraseImpulse, slot, bank });
}

void DeviceWriter::fillRequest (int code, int from, int to, const int* bank)
{
    if (mCloseRequested || ! fitsByte (from) || ! fitsByte (to) || (bank != nullptr && ! fitsByte (*bank)))
        return;

    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        mRequestCode = code;
        mRequestArgs[0] = from;
        mRequestArgs[1] = to;
        if (bank != nullptr)
            mRequestArgs[2] = *bank;
    }

    mRequestPending = true;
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

void DeviceWriter::queueParameterBlock (int target, const int* values)
{
    if (mCloseRequested || values == nullptr || ! fitsByte (target))
        return;

    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        for (auto& block : mBlocks)
        {
            block.mTarget = target;
            block.mValues.fill (0);
        }
        std::copy (values, values + HR310BlockFirstPartSize, mBlocks[0].mValues.begin());
        std::copy (values + HR310BlockFirstPartSize, values + HR310BlockSize, mBlocks[1].mValues.begin());
        ++mBlockGeneration;
    }

    mSecondBlockPending = true;
    mBlockPending = true;
    notify();
}

void DeviceWriter::queueKS640Blocks (int target, const int* channelA, const int* channelB)
{
    if (mCloseRequested || channelA == nullptr || channelB == nullptr || ! fitsByte (target))
        return;

    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        const int* channels[BlockRecordCount] = { channelA, channelB };
        for (int i = 0; i < BlockRecordCount; ++i)
        {
            auto& block = mBlocks[(size_t) i];
            block.mTarget = target;
            block.mValues.fill (0);
            std::copy (channels[i], channels[i] + KS640BlockSize, block.mValues.begin());
        }
        ++mBlockGeneration;
    }

    mSecondBlockPending = true;
    mBlockPending = true;
    notify();
}

void DeviceWriter::queuePresetName (int slot, const juce::String& name)
{
    if (mCloseRequested || ! fitsByte (slot))
        return;

    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        mPresetNameSlot = slot;
        mPresetNameChars = presetNameCharacters (name);
    }

    mPresetNamePending = true;
    notify();
}

void DeviceWriter::queueSerialNumber (const juce::String& serial)
{
    if (mCloseRequested)
        return;

    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        mSerialChars = serialCharacters (serial);
    }

    mSerialPending = true;
    notify();
}

bool DeviceWriter::startTransfer (TransferKind kind,
                                  int size,
                                  int arg,
                                  const juce::String& name,
                                  int slot,
                                  std::shared_ptr<const juce::MemoryBlock> data)
{
    if (slot == -1)
        slot = 0;

    if (mCloseRequested || mAwaitingAck || data == nullptr || ! isValidTransferKind ((int) kind)
        || ! fitsByte (slot) || ! fitsByte (arg))
        return false;

    // The header reports carry data bytes themselves: a shorter transfer cannot be framed.
    if (size < TransferFraming::headerByteCount (kind, arg) || (size_t) size > data->getSize())
        return false;

    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        mTransferRequest.mKind = kind;
        mTransferRequest.mSize = size;
        mTransferRequest.mArg = arg;
        mTransferRequest.mName = name;
        mTransferRequest.mSlot = slot;
        mTransferRequest.mData = std::move (data);
    }

    mTransferAbandoned = false;
    mTransferBusy = true;
    mHeaderPending = false;
    mTransferStart = true;
    notify();
    return true;
}

//==============================================================================
void DeviceWriter::requestAcknowledge()
{
    mPendingParameters[AcknowledgeNumber] = AcknowledgeValue;
    mParametersPending = true;
    notify();
}

void DeviceWriter::transferAcknowledged()
{
    if (mAwaitingAck.exchange (false))
    {
        mAckReceived = true;
        notify();
    }
}

void DeviceWriter::transferFinished()
{
    mAwaitingAck = false;
    mAckReceived = false;
    mTransferStart = false;
    mTransferBusy = false;
}

void DeviceWriter::transferReset (bool clearBusy)
{
    mAwaitingAck = false;
    mAckReceived = false;
    mTransferStart = false;
    if (clearBusy)
        mTransferBusy = false;
    mTransferAbandoned = true;
}

void DeviceWriter::requestClose()
{
    mCloseRequested = true;
    notify();
}

bool DeviceWriter::hasQueuedReports() const
{
    if (mCommandsPending || mParametersPending || mBlockPending || mPresetNamePending || mSerialPending
        || mRequestPending || mTransferStart)
        return true;

    for (const auto& value : mPendingParameters)
        if (value != NoPendingValue)
            return true;

    // The command flag is cleared before the slots are sent one by one.
    std::lock_guard<std::mutex> lock (mMailboxLock);
    return std::any_of (mCommandSlots.begin(), mCommandSlots.end(), [] (const CommandSlot& slot)
                        { return slot.mLength != 0; });
}

//==============================================================================
juce::String DeviceWriter::getSerial() const
{
    std::lock_guard<std::mutex> lock (mMailboxLock);
    return mSerial;
}

juce::String DeviceWriter::getName() const
{
    std::lock_guard<std::mutex> lock (mMailboxLock);
    return mName;
}

void DeviceWriter::setDeviceStrings (const juce::String& serial, const juce::String& name)
{
    std::lock_guard<std::mutex> lock (mMailboxLock);
    mSerial = serial;
    mName = name;
}

void DeviceWriter::resetMailboxes()
{
    mCommandsPending = false;
    mParametersPending = false;
    mPresetNamePending = false;
    mBlockPending = false;
    mSecondBlockPending = false;
    mSerialPending = false;
    mRequestPending = false;
    mTransferStart = false;
    mHeaderPending = false;
    mTransferBusy = false;
    mTransferAbandoned = false;
    mInManagerMode = false;
    mParameterCount = 25;

    for (auto& value : mPendingParameters)
        value = NoPendingValue;

    std::lock_guard<std::mutex> lock (mMailboxLock);
    for (auto& slot : mCommandSlots)
        slot = CommandSlot {};
    for (auto& block : mBlocks)
        block = BlockRecord {};
    mPresetNameSlot = 0;
    mPresetNameChars.fill (0);
    mSerialChars.fill (0);
    mRequestCode = 0;
    mRequestArgs.fill (0);
    mTransferRequest = TransferRequest {};
}
