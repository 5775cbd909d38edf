// How a simulated device takes the host's reports: parameters, blocks, names and transfers go
// into its state; every report is then handed to its answers (SimulatedAnswers).
#include "SimulatedDevice.h"
#include "SimulatedDeviceReports.h"
#include "data/Cabinet48Images.h"
#include "data/ParameterBlockMap.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/protocol/WireNumbers.h"

namespace
{
// The slot number by which block and name reports address the edit buffer instead of a stored
// preset; the presets use 0 to 99.
constexpr int EditBufferSlot = 100;
// HR-310 and KS-640 transfers use one run of slot numbers for both lists, so the user slots start
// right behind the cabinets: 50 is user slot 0.
constexpr int HRUserSlotStart = HRFamilyListSize;
constexpr juce::uint8 PresentStatus = 1;

// Both 0 and 0xFF mark a free record, so the count in insertRecord stops at either.
bool isPresent (juce::uint8 status) { return status != 0 && status != 0xFF; }

/** Writing into a slot inserts the item there: the ones from the slot on move down by one and
    the last falls off. Memory stays contiguous, so a slot past the last item takes the first
    free one. */
template <typename Record>
void insertRecord (Record* records, int capacity, int slot, const Record& record)
{
    // Counting up to the first free record gives the number of items only because the items have
    // no gaps between them.
    int used = 0;
    while (used < capacity && isPresent (records[used].mStatus))
        ++used;

    // With items in 0 to 2, slot 7 gives position 3 and slot 1 gives position 1. The last term
    // keeps the index inside the table when it is full and used equals capacity.
    const int position = juce::jmin (slot, used, capacity - 1);
    // Runs from the end down, so each record is moved before its place is overwritten; running
    // upwards would copy one record over all that follow.
    for (int i = capacity - 1; i > position; --i)
        records[i] = records[i - 1];
    records[position] = record;
}

// Fills the whole field: a longer name is cut at length bytes, a shorter one is padded with zeros.
// A name that fills the field has no terminating zero, so readers must go by the field's length.
void copyName (juce::uint8* destination, int length, const juce::String& name)
{
    const auto utf8 = name.toUTF8();
    // sizeInBytes counts the terminating zero, which is taken off here.
    const int count = juce::jmin (length, (int) utf8.sizeInBytes() - 1);
    for (int i = 0; i < length; ++i)
        destination[i] = i < count ? (juce::uint8) utf8.getAddress()[i] : 0;
}

ImpulseRecord cabinetRecord (const ReceivedTransfer& transfer)
{
    // Starts zeroed, so an image too short to hold the three bytes read below leaves layout code,
    // flag and instrument at 0.
    ImpulseRecord record {};
    record.mStatus = PresentStatus;
    copyName (record.mName, (int) sizeof (record.mName), transfer.mName);

    // Layout code, flag and instrument: in header bytes 2 to 4 of a Pello/Orlo cabinet image,
    // in bytes 12 to 14 of a cabinet file stored as it is.
    const int layoutByte = transfer.mKind == TransferKind::PelloCabinet ? Cabinet48File::LayoutOffset : CabinetFile::LayoutByte;
    const auto* data = static_cast<const juce::uint8*> (transfer.mData.getData());
    // The last byte read is at layoutByte + 2, so offset 2 needs at least 5 bytes and offset 12 at
    // least 15.
    if ((int) transfer.mData.getSize() > layoutByte + 2)
    {
        record.mLayoutCode = data[layoutByte];
        record.mCabinetFlag = data[layoutByte + 1];
        record.mInstrument = data[layoutByte + 2];
    }
    return record;
}

// nameLength is passed in because the two kinds of user transfer fill a different length of the
// name field; the rest of the record stays zero.
UserImpulseRecord userRecord (const ReceivedTransfer& transfer, int nameLength)
{
    UserImpulseRecord record {};
    record.mStatus = PresentStatus;
    copyName (record.mName, nameLength, transfer.mName);
    return record;
}
} // namespace

void SimulatedDevice::handleHostReport (const HidReport& report)
{
    switch (report[1])
    {
        case (int) OutReport::SetParameter:
            receiveParameter (report);
            break;
        case (int) OutReport::ParameterBlock:
            receiveParameterBlock (report);
            break;
        case (int) OutReport::PresetName:
            receivePresetName (report);
            break;
        case (int) OutReport::Command:
            receiveCommand (report);
            break;
        case (int) OutReport::TransferName:
        case (int) OutReport::TransferHeader:
        case (int) OutReport::TransferChunk:
        case (int) OutReport::TransferEnd:
            receiveTransferReport (report);
            break;
        default:
            // Acknowledgements carry nothing; the answers act on every report.
            break;
    }

    // Comes after the state has been changed, so an answer that reads the state sees what this
    // report brought. For the report that completes a transfer, transferFinished has already been
    // called by now.
    mAnswers.hostReportTaken (report);
}

void SimulatedDevice::receiveParameter (const HidReport& report)
{
    const auto model = mState.mModel;
    const auto parameter = parseHostParameter (model, report);
    if (! parameter.has_value())
        return;

    // The channel is needed as well as the number, since the two KS-640 channels share wire
    // numbers. A negative row means the model has no such parameter, and the value is dropped.
    const int row = WireNumbers::indexForWire (model, parameter->mNumber, parameter->mChannel);
    if (row >= 0)
        SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, row, parameter->mValue);
}

void SimulatedDevice::receiveParameterBlock (const HidReport& report)
{
    const auto model = mState.mModel;
    const auto block = parseHostParameterBlock (model, report);
    if (! block.has_value())
        return;

    // Points at the table to fill, so the loop below serves the edit buffer and a stored preset
    // alike; a block for any other target is ignored.
    std::array<int, 256>* values = nullptr;
    if (block->mTarget == EditBufferSlot)
        values = &mState.mParameters;
    else if (block->mTarget < PresetSlotCount)
        values = &mState.mPresets[(size_t) block->mTarget].mValues;
    else
        return;

    // Only parameter positions are kept: the name bytes of a block name cabinets the device
    // already knows by their slots, and unmapped positions hold nothing.
    for (int position = 0; position < block->mCount; ++position)
    {
        // Stays -1 for a part that no branch takes, such as part 1 on the HR-310, so nothing of
        // that part is stored.
        int row = -1;
        if (isPelloFamily (model))
        {
            row = position;
        }
        else if (model == DeviceModel::HR310 && block->mPart == 0)
        {
            row = mapHR310BlockPosition (position);
        }
        else if (model == DeviceModel::KS640 && (block->mPart == 0 || block->mPart == 1))
        {
            // Both channels share one position map that gives channel A rows; part 1 adds
            // KS640ChannelRows to reach channel B. A position without a row must stay 0 and not be
            // shifted, or it would pass for a real row.
            const int channelARow = mapKS640BlockPosition (position);
            row = channelARow > 0 ? block->mPart * KS640ChannelRows + channelARow : 0;
        }

        // Row 0 is a real parameter on the Pello and Orlo only; on the other models the position
        // maps use 0 for "no row here".
        if (row > 0 || (row == 0 && isPelloFamily (model)))
            SimulatedDeviceReports::setValueOfRow (model, *values, row, block->mValues[(size_t) position]);
    }
}

void SimulatedDevice::receivePresetName (const HidReport& report)
{
    const auto name = parseHostPresetName (report);
    if (! name.has_value())
        return;

    // A name for the edit buffer is only held here until receiveCommand gives it to a preset on a
    // save; a name for a preset slot takes effect at once.
    if (name->mSlot == EditBufferSlot)
        mState.mEditBufferName = name->mName;
    else if (name->mSlot < PresetSlotCount)
        mState.mPresets[(size_t) name->mSlot].mName = name->mName;
}

void SimulatedDevice::receiveCommand (const HidReport& report)
{
    // A Pello/Orlo save {115, slot} stores the edit buffer under the name the host gave it; the
    // answers store its values.
    const auto command = parseHostCommand (report);
    if (command.has_value() && isPelloFamily (mState.mModel) && command->mCode == (int) DeviceCommand::Save)
    {
        const int slot = command->argument (0);
        // Without a name from the host the preset keeps its old one. The held name is not cleared
        // here.
        if (slot < PresetSlotCount && mState.mEditBufferName.isNotEmpty())
            mState.mPresets[(size_t) slot].mName = mState.mEditBufferName;
    }
}

void SimulatedDevice::receiveTransferReport (const HidReport& report)
{
    int ackDelayMs = 0;
    bool dropAcknowledgement = false;
    bool abandon = false;
    {
        // The settings are copied in a scope of their own, so that mQueueLock, which is not
        // recursive, is free again before anything is sent or received below.
        std::lock_guard<std::mutex> lock (mQueueLock);
        ackDelayMs = mAckDelayMs;
        dropAcknowledgement = mDroppingAcks;
        // With a limit of 3 the counter reads 0, 1 and 2 for the first three reports, which pass;
        // the fourth finds 3 and is abandoned, as is each later one until the limit is set anew. A
        // negative limit stops the test before the counter moves.
        abandon = mAbandonAfterReports >= 0 && mTransferReportCount++ >= mAbandonAfterReports;
    }

    if (abandon)
    {
        // Drops what has arrived so far, so a later report cannot continue the abandoned transfer.
        // The current report never reaches the receiver.
        mTransferReceiver.reset();
        sendToHost (buildReply (ReplyCode::TransferReset));
        return;
    }

    switch (mTransferReceiver.receive (report))
    {
        case SimulatedTransferReceiver::Outcome::Acknowledge:
            // The receiver has already taken the report by now; dropping only withholds the reply,
            // as if it were lost on the way.
            if (! dropAcknowledgement)
                sendToHost (buildReply (ReplyCode::TransferAck), ackDelayMs);
            break;

        case SimulatedTransferReceiver::Outcome::Abandon:
            // Sent even while acknowledgements are dropped, and without their delay.
            sendToHost (buildReply (ReplyCode::TransferReset));
            break;

        case SimulatedTransferReceiver::Outcome::Complete:
        {
            const auto& transfer = mTransferReceiver.getTransfer();
            // The state is changed before transferFinished is called, so the answers find the new
            // record in its slot.
            storeReceivedTransfer (transfer);
            {
                // getReceivedTransfers reads the list under mQueueLock alone, so the state lock
                // held here would not protect it.
                std::lock_guard<std::mutex> lock (mQueueLock);
                mReceivedTransfers.push_back (transfer);
            }
            mAnswers.transferFinished (transfer);
            break;
        }

        case SimulatedTransferReceiver::Outcome::Continue:
        case SimulatedTransferReceiver::Outcome::None:
            break;
    }
}

void SimulatedDevice::storeReceivedTransfer (const ReceivedTransfer& transfer)
{
    const int slot = transfer.mSlot;

    // A transfer taken as a preview ends here and fills no slot; the caller still logs it and
    // reports it as finished.
    if (SimulatedPreviewPlace::take (mState.mPreview, transfer))
        return;

    switch (transfer.mKind)
    {
        case TransferKind::PelloCabinet:
            // A single position (the short header) is a preview: the device plays it, it keeps
            // nothing in its memory.
            if (transfer.mArg != ShortCabinetHeaderArg && slot < PelloCabinetSlotCount)
                insertRecord (mState.mCabinetSlots.data(), PelloCabinetSlotCount, slot, cabinetRecord (transfer));
            break;

        // mArg is the bank number counted from 1, so bank 1 is mUserBanks[0]. A bank or slot out
        // of range is ignored.
        case TransferKind::PelloUserImpulse:
            if (transfer.mArg >= 1 && transfer.mArg <= UserBankCount && slot < UserBankSize)
                insertRecord (mState.mUserBanks[(size_t) transfer.mArg - 1].data(), UserBankSize, slot, userRecord (transfer, (int) sizeof (UserImpulseRecord::mName)));
            break;

        // The slot number alone picks the list: 12 is cabinet slot 12, while 53 becomes slot 3 of
        // the first user bank, the only one used here.
        case TransferKind::HRImpulse:
            if (slot < HRUserSlotStart)
                insertRecord (mState.mCabinetSlots.data(), HRFamilyListSize, slot, cabinetRecord (transfer));
            else if (slot < HRUserSlotStart + HRFamilyListSize)
                insertRecord (mState.mUserBanks[0].data(), HRFamilyListSize, slot - HRUserSlotStart, userRecord (transfer, HRTransferNameLength));
            break;

        case TransferKind::PelloFirmware:
        case TransferKind::FirmwarePartA:
        case TransferKind::FirmwarePartB:
            // Firmware is not kept; the answers switch the device out of its loader.
            break;
    }
}

//==============================================================================
void SimulatedDevice::setAcknowledgeDelayMs (int delayMs)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mAckDelayMs = juce::jmax (0, delayMs);
}

void SimulatedDevice::setDroppingAcknowledgements (bool dropping)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mDroppingAcks = dropping;
}

void SimulatedDevice::setAbandoningTransferAfter (int transferReports)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mAbandonAfterReports = transferReports;
    // Restarts the count, so the limit applies to reports from this call on and not to those of
    // earlier transfers.
    mTransferReportCount = 0;
}

std::vector<ReceivedTransfer> SimulatedDevice::getReceivedTransfers() const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    // Returns a copy made under the lock, so the caller can go through it while further transfers
    // arrive.
    return mReceivedTransfers;
}
