// How the reader applies each device report to the central model, the stores and the writer.
#include "CentralModel.h"
#include "Clock.h"
#include "ConnectionSupervisor.h"
#include "DeviceAnswerSignal.h"
#include "DeviceReaderThread.h"
#include "DeviceWriter.h"
#include "ParameterStores.h"
#include "data/ModelProfile.h"
#include "data/ParameterBlockMap.h"
#include "protocol/DeviceReports.h"
#include "protocol/WireNumbers.h"
#include <cstring>

namespace
{
// The arrival of this slot marks the set of preset names as complete.
constexpr int LastPresetSlot = 99;
constexpr int MaxSoloState = 2;

/** HR-310/KS-640 list slots: 0..49 cabinets, 50..99 user bank 1. */
constexpr int HRUserSlotStart = HRFamilyListSize;
constexpr int HRListSlotCount = 2 * HRFamilyListSize;
constexpr juce::uint8 HRCabinetTail[] = { 0, 0, 1, 2, 3, 4, 5, 6, 7 };

/** A Pello/Orlo list entry carries 60 record bytes per part. */
constexpr size_t PelloPartBytes = 60;

bool isValidPart (int part) { return part == 0 || part == 1; }

juce::int64 now() { return Clock::nowMs(); }
} // namespace

//==============================================================================
void DeviceReaderThread::withWriter (const std::function<void (DeviceWriter&)>& use) const
{
    // A writer set through useWriter wins. Otherwise the supervisor looks for this reader's writer
    // and may find none, so nothing after the call may depend on the callback having run.
    if (auto* writer = mWriterOverride.load())
        use (*writer);
    else
        ConnectionSupervisor::useWriterFor (*this, use);
}

void DeviceReaderThread::requestAcknowledge()
{
    withWriter ([] (DeviceWriter& writer)
                { writer.requestAcknowledge(); });
}

void DeviceReaderThread::queueWriterCommand (std::initializer_list<int> bytes)
{
    // Capturing the list by value copies no bytes: an initializer_list refers to an array that
    // belongs to the caller's expression. The callback therefore has to run before this call
    // returns.
    withWriter ([bytes] (DeviceWriter& writer)
                { writer.queueCommand (bytes); });
}

//==============================================================================
void DeviceReaderThread::handlePelloReport (CentralModel& main, const HidReport& report)
{
    // Reports of an Orlo arrive here too, and are parsed and stored under the Pello's model value.
    constexpr auto model = DeviceModel::Pello;
    const auto type = getInReportType (report);
    // An unknown type is dropped without an acknowledgement.
    if (! type.has_value())
        return;

    switch (*type)
    {
        case InReport::ParameterChanged:
        {
            const auto change = *parseParameterChanged (model, report);
            // The number serves directly as the parameter row here, while the HR family first
            // translates it through WireNumbers.
            storeParameter (change.mValue, change.mNumber, model);
            requestAcknowledge();
            main.mParametersChanged = true;
            if (change.mNumber == getModelProfile (model).mPresetRow)
                main.mPresetSelectionChanged = true;
            break;
        }

        case InReport::ParameterBlock:
        {
            // A stored preset read back: kept for the preset manager, not stored.
            const auto block = *parseDeviceParameterBlock (model, report);
            // The values are in place before the flag is set, so a thread that sees mBlockReceived
            // reads this block and not the one before. The signal follows both.
            setBlockValues (block.mValues.data(), block.mCount);
            mBlockReceived = true;
            requestAcknowledge();
            DeviceAnswerSignal::post();
            break;
        }

        case InReport::Reply:
        {
            const auto reply = *parseReply (report);

            if (reply.mCode == (int) ReplyCode::TransferFinished)
            {
                // The writer's transfer state moves on before mOperationDone is set, so a thread
                // that reacts to the flag does not get ahead of the writer.
                withWriter ([] (DeviceWriter& writer)
                            { writer.transferFinished(); });
                mOperationDone = true;
                requestAcknowledge();
                DeviceAnswerSignal::post();
            }
            else if (reply.mCode == (int) ReplyCode::ImpulseName)
            {
                setImpulseName (parseReplyImpulseName (report));
                requestAcknowledge();
            }
            else if (reply.mCode == (int) ReplyCode::ListReady)
            {
                // The signed form of the argument lets handlePelloListReady recognise a negative
                // bank and ignore it; the reply is acknowledged even then.
                handlePelloListReady (main, reply.mSignedArgument);
                requestAcknowledge();
            }
            else
            {
                handleCommonReply (reply.mCode);
            }
            break;
        }

        case InReport::ListEntry:
            handlePelloListEntry (main, report);
            // Sent for a rejected entry as well: the handler returns early on a bad index, but the
            // device still gets its answer.
            requestAcknowledge();
            break;

        case InReport::ListCount:
        {
            // Informative only: a Pello/Orlo list becomes visible with its list-ready reply.
            const int count = *parseListCount (report);
            // A negative count leaves both counters alone, yet is acknowledged like a valid one.
            if (count >= 0)
            {
                mExpectedEntries = count;
                mReceivedEntries = 0;
            }
            requestAcknowledge();
            break;
        }

        case InReport::Progress:
        {
            const auto progress = *parseProgress (report);
            // Total is tested before the division, and done has to lie within 0 to total, so the
            // progress stays between 0 and 1: 30 of 120 gives 0.25. Anything else keeps the
            // earlier progress.
            if (progress.mGroup == ProgressGroup && progress.mSubCode == PelloProgressSubCode
                && progress.mTotal > 0 && progress.mDone >= 0 && progress.mDone <= progress.mTotal)
                mProgress = (float) progress.mDone / (float) progress.mTotal;
            requestAcknowledge();
            break;
        }

        default:
            handleSharedReport (main, model, *type, report);
            break;
    }
}

void DeviceReaderThread::handleHR310Report (CentralModel& main, const HidReport& report)
{
    handleHRFamilyReport (main, DeviceModel::HR310, report);
}

void DeviceReaderThread::handleKS640Report (CentralModel& main, const HidReport& report)
{
    handleHRFamilyReport (main, DeviceModel::KS640, report);
}

// Serves both HR-family models. They differ in the channel handling inside WireNumbers, in the
// solo reply, which just the KS-640 has, and in the second "done" code, which just the HR-310 has.
void DeviceReaderThread::handleHRFamilyReport (CentralModel& main, DeviceModel model, const HidReport& report)
{
    const auto type = getInReportType (report);
    if (! type.has_value())
        return;

    const auto& profile = getModelProfile (model);
    const bool isKS640 = model == DeviceModel::KS640;

    switch (*type)
    {
        case InReport::ParameterChanged:
        {
            const auto change = *parseParameterChanged (model, report);
            // Below 128 the KS-640 channel byte names channel B whenever it is not 0.
            const int index = WireNumbers::indexForWire (model, change.mNumber, change.mChannel);

            // A negative index means the wire number has no parameter row: nothing is stored or
            // flagged, but the report is still acknowledged.
            if (index >= 0)
                storeParameter (change.mValue, index, model);
            requestAcknowledge();
            if (index >= 0)
                main.mParametersChanged = true;
            break;
        }

        case InReport::ParameterBlock:
        {
            const auto block = *parseDeviceParameterBlock (model, report);
            if (isValidPart (block.mPart))
            {
                // A valid block shows that the device has left its loader. From here on
                // handleTimeout treats silence as a lost link instead of merely reopening the
                // handle.
                main.mDeviceMode = DeviceMode::Normal;
                // Each part is written from index 0, so part 1 overwrites the values of part 0 in
                // this copy. applyParameterBlock is given the part number and so can tell the two
                // apart.
                setBlockValues (block.mValues.data(), block.mCount);
                applyParameterBlock (model, block.mPart, block.mValues.data(), block.mTarget);
            }
            requestAcknowledge();
            // A block comes as parts 0 and 1, and part 1 completes it. Waiters are not woken after
            // part 0, when half of the values would still be the old ones.
            if (block.mPart == 1)
            {
                mBlockReceived = true;
                main.mParametersChanged = true;
                DeviceAnswerSignal::post();
            }
            break;
        }

        case InReport::Reply:
        {
            const auto reply = *parseReply (report);

            if (reply.mCode == (int) ReplyCode::PresetSelected)
            {
                // The selected preset is kept as an ordinary parameter in the profile's preset
                // row, so it reaches the store in the same way as a knob change.
                storeParameter (reply.mArgument, profile.mPresetRow, model);
                requestAcknowledge();
                main.mParametersChanged = true;
            }
            else if (reply.mCode == (int) ReplyCode::CompareState)
            {
                storeParameter (reply.mArgument, profile.mCompareRow, model);
                requestAcknowledge();
            }
            else if (isKS640 && reply.mCode == (int) ReplyCode::SoloState)
            {
                // A state above 2 is dropped and the earlier one kept; the reply is acknowledged
                // either way.
                if (reply.mArgument <= MaxSoloState)
                    main.mSoloState = reply.mArgument;
                requestAcknowledge();
            }
            else
            {
                handleCommonReply (reply.mCode);
            }
            break;
        }

        case InReport::ListEntry:
            // Unlike a Pello entry, a single entry gets no acknowledgement here: completeHRList
            // sends one when the announced number has arrived.
            handleHRListEntry (main, report);
            break;

        case InReport::ListCount:
            handleHRListCount (main, report);
            break;

        case InReport::Progress:
        {
            const auto progress = *parseProgress (report);
            // The sub-code decides whether the operation is finished: the HR-310 may use either of
            // two codes, the KS-640 just the first. No fraction is worked out, so mProgress is
            // left alone.
            const bool done = progress.mSubCode == HROperationDoneSubCode
                              || (! isKS640 && progress.mSubCode == HROperationDoneAltSubCode);
            requestAcknowledge();
            if (progress.mGroup == ProgressGroup && done)
            {
                mOperationDone = true;
                DeviceAnswerSignal::post();
            }
            break;
        }

        default:
            handleSharedReport (main, model, *type, report);
            break;
    }
}

//==============================================================================
void DeviceReaderThread::handleSharedReport (CentralModel& main, DeviceModel model, InReport type, const HidReport& report)
{
    // The called handlers send their own acknowledgement, so none is added after the switch; doing
    // so would answer the same report twice. Types not named here pass without one.
    switch (type)
    {
        case InReport::PresetName:
            handlePresetName (main, model, report);
            break;

        case InReport::Status:
            handleStatus (main, model, report);
            break;

        case InReport::DeviceInfo:
            handleDeviceInfo (main, model, report);
            break;

        case InReport::NoOp:
            requestAcknowledge();
            break;

        default:
            break;
    }
}

void DeviceReaderThread::handleCommonReply (int code)
{
    // Acknowledgements and resets of a transfer change the writer's handshake state and are not
    // themselves acknowledged here. An Ignored reply does nothing, and other codes, unknown ones
    // included, get a plain acknowledgement.
    if (code == (int) ReplyCode::TransferAck)
    {
        withWriter ([] (DeviceWriter& writer)
                    { writer.transferAcknowledged(); });
    }
    else if (code == (int) ReplyCode::TransferReset)
    {
        withWriter ([] (DeviceWriter& writer)
                    { writer.transferReset(); });
    }
    else if (code != (int) ReplyCode::Ignored)
    {
        requestAcknowledge();
    }
}

void DeviceReaderThread::handlePresetName (CentralModel& main, DeviceModel model, const HidReport& report)
{
    const auto name = *parseDevicePresetName (model, report);
    // The slot comes from the device and is used as an index below, so it is checked first. A name
    // with a bad slot is acknowledged but not kept.
    const bool known = name.mSlot >= 0 && name.mSlot < PresetNameCount;

    if (known)
    {
        setLastName (name.mName);
        main.setPresetName (name.mSlot, name.mName);
    }

    requestAcknowledge();

    if (known)
    {
        main.mNamesChanged = true;
        // Received names are not counted: the last slot stands for the end of the set, which rests
        // on the device sending its names in ascending order.
        if (name.mSlot == LastPresetSlot)
        {
            mNamesComplete = true;
            DeviceAnswerSignal::post();
        }
    }
}

void DeviceReaderThread::handleStatus (CentralModel& main, DeviceModel model, const HidReport& report)
{
    const auto status = *parseStatus (model, report);

    for (int i = 0; i < status.mCount; ++i)
        setStatusValue (status.mValues[(size_t) i], i);

    // The HR-310 and KS-640 tell their firmware version only here, as major * 100 + minor.
    const auto version = main.mDeviceVersion.load();
    // The version word is used while the major number is still unreported; later status reports
    // then leave the known version alone.
    if (status.mHasVersionWord && version.getFirmwareMajor() == DeviceVersion::NotReported)
    {
        // A negative index means that the profile has no status rows for the version; the version
        // itself is still taken from the word below.
        if (const int index = getModelProfile (model).mVersionStatusIndex; index >= 0)
        {
            setStatusValue (status.mVersionLow, index);
            setStatusValue (status.mVersionHigh, index + 1);
        }

        // A word of 312 gives major 3 and minor 12.
        const int word = status.getVersionWord();
        const int major = word / 100;

        // A word of 25500 or more would give a major that reads as "not reported".
        if (major < DeviceVersion::NotReported)
            main.mDeviceVersion = version.withFirmware (major, word % 100);
    }

    requestAcknowledge();
}

void DeviceReaderThread::handleDeviceInfo (CentralModel& main, DeviceModel model, const HidReport& report)
{
    const auto info = *parseDeviceInfo (model, report);

    // The range is checked before the conversion to the enum. A mode outside it leaves the earlier
    // mode in place.
    const bool modeKnown = info.mMode >= (int) DeviceMode::Unknown && info.mMode <= (int) DeviceMode::Normal;
    if (modeKnown)
        main.mDeviceMode = toDeviceMode (info.mMode);

    // This replaces the whole version, including a firmware number taken from a status report. If
    // the new major reads as not reported, the next status report with a version word fills it in
    // again.
    main.mDeviceVersion = DeviceVersion { info.mVersion };

    // The model byte may tell a Pello from an Orlo, but never switches the protocol family.
    const auto reportedModel = toDeviceModel (info.mModel);
    // During a Pello connection, a model byte naming the KS-640 is ignored, while one naming the
    // Orlo is taken over. mOpenModel does not change, so the same report handler stays in use
    // until the device is next opened.
    if (reportedModel != DeviceModel::None && isHRFamily (reportedModel) == isHRFamily (model))
        main.mDeviceModel = reportedModel;

    if (isHRFamily (model))
        main.mManagerModeActive = (juce::uint8) info.mManagerMode;

    requestAcknowledge();

    // For a Pello or Orlo, this report in normal mode is what starts the loading of lists and
    // names, so each such report queues the requests again. In another mode, or with an unknown
    // one, nothing is requested.
    if (isPelloFamily (model) && modeKnown && toDeviceMode (info.mMode) == DeviceMode::Normal)
    {
        // In the order the device has always had them: by code.
        queueWriterCommand ({ (int) DeviceCommand::RequestList, (int) DeviceBank::All });
        queueWriterCommand ({ (int) DeviceCommand::RequestPresetNames });
        queueWriterCommand ({ (int) DeviceCommand::StartupQuery10 });
        queueWriterCommand ({ (int) DeviceCommand::StartupQuery11 });
    }
}

//==============================================================================
void DeviceReaderThread::handlePelloListEntry (CentralModel& main, const HidReport& report)
{
    const auto entry = *parsePelloListEntry (report);
    // A first byte of 0 marks an empty entry. For a cabinet this is used with part 0 alone, as
    // part 1 goes by the status of the stored record.
    const bool present = entry.mBytes[0] != 0;

    if (entry.mBank == (int) DeviceBank::Cabinets)
    {
        if (entry.mEntry < 0 || entry.mEntry >= CabinetSlotCount)
            return;

        auto record = main.getReceivedImpulseSlot (entry.mEntry);
        // The device's bytes are copied straight over the record, so its field order, padding and
        // size have to match the wire format: part 0 fills bytes 0 to 59 and part 1 bytes 60 to
        // 119. Moving a field changes what the received bytes mean.
        auto* bytes = reinterpret_cast<juce::uint8*> (&record);

        if (entry.mPart == 0)
        {
            if (present)
                std::memcpy (bytes, entry.mBytes.data(), PelloPartBytes);
            else
                std::memset (bytes, 0, PelloPartBytes);
        }
        else if (record.mStatus != 0)
        {
            // The record was fetched from the central model, so its status is the one stored
            // earlier. Part 0 therefore has to arrive before part 1, or the second half is judged
            // by an old status.
            std::memcpy (bytes + PelloPartBytes, entry.mBytes.data(), PelloPartBytes);
        }
        else
        {
            // An unused slot is cleared to the end of the record, not just for the 60 bytes of
            // this part.
            std::memset (bytes + PelloPartBytes, 0, sizeof (record) - PelloPartBytes);
        }

        main.setReceivedImpulseSlot (entry.mEntry, record);
    }
    else if (entry.mBank >= (int) DeviceBank::User1 && entry.mBank <= (int) DeviceBank::User4 && entry.mPart == 0)
    {
        if (entry.mEntry < 0 || entry.mEntry >= UserBankSize)
            return;

        // An absent entry stores this blank record, which clears the slot. A present one starts
        // from the stored record instead, so whatever lies beyond the first 60 bytes survives.
        UserImpulseRecord record {};
        if (present)
        {
            record = main.getReceivedUserRecord (entry.mBank, entry.mEntry);
            std::memcpy (&record, entry.mBytes.data(), PelloPartBytes);
        }

        main.setReceivedUserRecord (entry.mBank, entry.mEntry, record);
    }
}

void DeviceReaderThread::handlePelloListReady (CentralModel& main, int bank)
{
    if (bank < 0)
        return;

    // A bank from 0 to 4 refreshes just itself: bank 2 gives first 2 and last 2. A higher number
    // stands for all lists and gives 0 to 4.
    const int first = bank < ListTimeCount ? bank : 0;
    const int last = bank < ListTimeCount ? bank : ListTimeCount - 1;

    for (int which = first; which <= last; ++which)
    {
        // The list is refreshed before its time changes, so a thread that notices the new time
        // finds the new content.
        main.refreshList (static_cast<ImpulseList> (which));
        mListTimes[which] = now();
    }
    DeviceAnswerSignal::post();
}

void DeviceReaderThread::handleHRListEntry (CentralModel& main, const HidReport& report)
{
    const auto entry = *parseHRListEntry (report);

    if (entry.mSlot >= HRUserSlotStart && entry.mSlot < HRListSlotCount)
    {
        // Slot 57 becomes entry 7 of user bank 1, while slot 7 stays cabinet 7 in the branch
        // below.
        const int slot = entry.mSlot - HRUserSlotStart;
        // Starting from the stored record keeps the fields that this report does not carry.
        auto record = main.getReceivedUserRecord (1, slot);
        record.mStatus = 1;
        // The whole name array is copied, so the record's mName has to be at least as long as the
        // entry's.
        std::copy (entry.mName.begin(), entry.mName.end(), record.mName);
        record.mLayoutCode = (juce::uint8) entry.mLayoutCode;
        main.setReceivedUserRecord (1, slot, record);
    }
    else if (entry.mSlot >= 0 && entry.mSlot < HRUserSlotStart)
    {
        auto record = main.getReceivedImpulseSlot (entry.mSlot);
        record.mStatus = 1;
        std::copy (entry.mName.begin(), entry.mName.end(), record.mName);
        record.mLayoutCode = (juce::uint8) entry.mLayoutCode;
        record.mCabinetFlag = (juce::uint8) entry.mCabinetFlag;
        record.mInstrument = (juce::uint8) entry.mInstrument;
        // The tail is the same for each cabinet and does not come from the report.
        std::copy (std::begin (HRCabinetTail), std::end (HRCabinetTail), record.mDeviceTail);
        main.setReceivedImpulseSlot (entry.mSlot, record);
    }

    // An entry outside the slots still counts towards the announced list.
    if (++mReceivedEntries == mExpectedEntries)
        completeHRList (main);
}

void DeviceReaderThread::handleHRListCount (CentralModel& main, const HidReport& report)
{
    const int count = *parseListCount (report);

    // Up to 100 entries can be announced, one for each slot. A larger or negative count is
    // acknowledged but changes no counter, so an earlier announcement stays in force.
    if (count >= 0 && count <= HRListSlotCount)
    {
        mExpectedEntries = count;
        // Entries left over from an unfinished list must not count towards the new one, or it
        // would complete too early.
        mReceivedEntries = 0;

        // With nothing announced, no entry will follow to trigger completeHRList, so the two lists
        // are refreshed and timed here. Otherwise a thread waiting for a new list time would get
        // none from an empty list.
        if (count == 0)
        {
            for (int which = 0; which <= 1; ++which)
            {
                main.refreshList (static_cast<ImpulseList> (which));
                mListTimes[which] = now();
            }
            DeviceAnswerSignal::post();
        }
    }

    requestAcknowledge();
}

void DeviceReaderThread::completeHRList (CentralModel& main)
{
    // Counting starts over: after a list of 100, another 100 entries without a new count would
    // complete it again.
    mReceivedEntries = 0;

    for (int which = 0; which <= 1; ++which)
    {
        main.refreshList (static_cast<ImpulseList> (which));
        mListTimes[which] = now();
    }
    DeviceAnswerSignal::post();

    // This one acknowledgement answers the list as a whole, after both lists have been refreshed.
    requestAcknowledge();
    // Here the device info is requested after the list, whereas for a Pello or Orlo it is the
    // device info that leads to the list request.
    queueWriterCommand ({ (int) DeviceCommand::RequestDeviceInfo });
}
