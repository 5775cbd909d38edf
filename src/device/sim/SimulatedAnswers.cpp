/*
 * Plays the device's side of the conversation: it takes host reports, changes the simulated state
 * and answers through the send and restart actions. A command is checked for a device information
 * request, then for normal mode, then as a memory operation, and only then goes to the handler of
 * its model family. Impulse names of presets live in an array beside the state's presets, with one
 * more entry at PresetSlotCount for the edit buffer. An impulse name sent by the host waits in a
 * pending field until the next parameter block says which preset it belongs to.
 */
#include "SimulatedAnswers.h"
#include "SimulatedDeviceReports.h"
#include "data/ModelProfile.h"
#include "data/ParameterBlockMap.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include <map>

namespace
{
constexpr int MaxSoloState = 2;

constexpr int FirmwareProgressSteps = 10;
constexpr int FirmwareProgressStepMs = 20;
// Time for the host to read the last reports before the device restarts.
constexpr int FirmwareRestartDelayMs = 200;

int presetRow (DeviceModel model) { return getModelProfile (model).mPresetRow; }
int compareRow (DeviceModel model) { return getModelProfile (model).mCompareRow; }

bool isPresetSlot (int slot) { return slot >= 0 && slot < PresetSlotCount; }

/** Takes the item at from out and inserts it at to, shifting the items between. */
template <typename Item, size_t Size>
bool moveItem (std::array<Item, Size>& items, int from, int to, int count)
{
    // Both positions must lie within the first count items, which may be fewer than the array
    // holds; items from count on are never touched. A refused move changes nothing and returns
    // false.
    if (from < 0 || to < 0 || from >= count || to >= count || count > (int) Size)
        return false;

    auto item = items[(size_t) from];
    // At most one of the two loops runs, depending on the direction. Moving 0 to 2 in A, B, C, D
    // shifts B and C down one place and puts A behind them: B, C, A, D.
    for (int i = from; i < to; ++i)
        items[(size_t) i] = items[(size_t) i + 1];
    for (int i = from; i > to; --i)
        items[(size_t) i] = items[(size_t) i - 1];
    items[(size_t) to] = item;
    return true;
}

/** Takes the item at slot out: the ones after it move up, an empty item fills the end. */
template <typename Item, size_t Size>
void removeItem (std::array<Item, Size>& items, int slot, int count)
{
    if (slot < 0 || slot >= count || count > (int) Size)
        return;
    // Removing slot 1 from A, B, C, D gives A, C, D and an empty item. The order of the remaining
    // items is kept.
    for (int i = slot; i < count - 1; ++i)
        items[(size_t) i] = items[(size_t) i + 1];
    items[(size_t) count - 1] = Item {};
}

/** An HR-310/KS-640 wire slot: 0..49 a cabinet slot, 50..99 a user slot. */
struct HRSlot
{
    bool mUser = false;
    int mIndex = -1;
};

// Wire slot 49 is cabinet 49, 50 is user 0. Anything outside both lists keeps the index -1, which
// callers must test before using it.
HRSlot toHRSlot (int wireSlot)
{
    if (wireSlot >= 0 && wireSlot < HRFamilyListSize)
        return { false, wireSlot };
    if (wireSlot >= HRFamilyListSize && wireSlot < 2 * HRFamilyListSize)
        return { true, wireSlot - HRFamilyListSize };
    return {};
}
} // namespace

SimulatedAnswers::SimulatedAnswers (SimulatedDeviceState& state, Actions actions)
    : mState (state), mActions (std::move (actions)), mFirmwareLoader (state.mModel)
{
    // Until the host names another impulse, all entries, the edit buffer's included, carry the
    // name in the first cabinet slot.
    const auto factoryImpulse = mState.mCabinetSlots[0].getName();
    for (auto& name : mPresetImpulseNames)
        name = factoryImpulse;
}

void SimulatedAnswers::send (const HidReport& report, int delayMs)
{
    // Without a send action the report is dropped, while the change of state that led to it
    // remains.
    if (mActions.mSend)
        mActions.mSend (report, delayMs);
}

void SimulatedAnswers::send (const std::vector<HidReport>& reports)
{
    for (const auto& report : reports)
        send (report);
}

juce::String SimulatedAnswers::getPresetImpulseName (int slot) const
{
    // Bounded by the array, not by PresetSlotCount, so the edit buffer's name can be asked for
    // too.
    return slot >= 0 && slot < (int) mPresetImpulseNames.size() ? mPresetImpulseNames[(size_t) slot] : juce::String();
}

//==============================================================================
void SimulatedAnswers::hostReportTaken (const HidReport& report)
{
    const auto model = mState.mModel;

    switch (report[1])
    {
        case (int) OutReport::Command:
            if (const auto command = parseHostCommand (report))
                answerCommand (*command, report);
            break;

        case (int) OutReport::SetParameter:
            // On a Pello or Orlo, the host selects a preset by writing the preset row. Other
            // parameters, and the other models, get no answer here.
            if (const auto parameter = parseHostParameter (model, report);
                parameter.has_value() && isPelloFamily (model) && parameter->mNumber == presetRow (model))
                selectPelloPreset (parameter->mValue);
            break;

        case (int) OutReport::ParameterBlock:
            // The impulse name the host sent ahead belongs to the preset it writes now.
            if (mHasPendingImpulseName && report[2] <= PresetSlotCount)
            {
                // Target PresetSlotCount is accepted as well, since the edit buffer has its own
                // name entry. Clearing the flag makes the name count for one block only; a later
                // block for another preset must not take it again.
                mPresetImpulseNames[report[2]] = mPendingImpulseName;
                mHasPendingImpulseName = false;
            }
            // A Pello or Orlo reports a preset written into a slot (not the edit buffer) done.
            if (isPelloFamily (model) && report[2] < PresetSlotCount)
                sendOperationDone();
            break;

        default:
            break;
    }
}

void SimulatedAnswers::answerCommand (const HostCommand& command, const HidReport& report)
{
    const auto model = mState.mModel;
    if (! isPelloFamily (model) && ! isHRFamily (model))
        return;

    if (command.mCode == (int) DeviceCommand::RequestDeviceInfo)
    {
        // Answered ahead of the mode test, so the host can also identify a device that is in its
        // loader.
        send (SimulatedDeviceReports::deviceInfo (mState));
        return;
    }

    // The loader answers nothing but its device information (its transfers aside).
    if (mState.mMode != DeviceMode::Normal)
        return;

    // Has to come before the family handlers: it returns false for codes that are not memory
    // operations, and only those go on.
    if (answerMemoryCommand (command))
        return;

    if (isPelloFamily (model))
        answerPelloCommand (command, report);
    else
        answerHRCommand (command, report);
}

// Handles the preset and impulse operations both families share. True means that the code was one
// of them, not that anything changed: an operation with a slot out of range leaves the state alone
// but is answered like a successful one.
bool SimulatedAnswers::answerMemoryCommand (const HostCommand& command)
{
    const auto code = static_cast<DeviceCommand> (command.mCode);
    const int first = command.argument (0);
    const int second = command.argument (1);
    bool impulses = false;

    switch (code)
    {
        case DeviceCommand::CopyPreset:
            copyPreset (first, second);
            break;

        case DeviceCommand::MovePreset:
            movePreset (first, second);
            break;

        case DeviceCommand::ResetPreset:
            resetPreset (first);
            break;

        case DeviceCommand::EraseImpulse:
            eraseImpulse (first, second);
            impulses = true;
            break;

        case DeviceCommand::MoveImpulse:
            // The HR-310 and KS-640 name no bank: their slot says which list it is.
            moveImpulse (first, second, command.argument (2));
            impulses = true;
            break;

        default:
            return false;
    }

    // A Pello or Orlo reports every operation done; the others only a change of their list.
    if (isPelloFamily (mState.mModel))
        sendOperationDone();
    else if (impulses)
        sendHRListAfterOperation();
    return true;
}

// A case that returns has sent its own answer or needs none; a case that breaks out of the switch
// gets the operation-done report at the end.
void SimulatedAnswers::answerPelloCommand (const HostCommand& command, const HidReport& report)
{
    const auto code = static_cast<DeviceCommand> (command.mCode);
    const int first = command.argument (0);

    switch (code)
    {
        case DeviceCommand::EnterFirmwareUpdate:
            // The mode is set before the restart is asked for, and the restart itself is given no
            // further change of state. From here on answerCommand responds to nothing but device
            // information requests.
            mState.mMode = DeviceMode::Update;
            if (mActions.mRestart)
                mActions.mRestart (0, {});
            return;

        case DeviceCommand::RequestList:
            sendPelloLists (first);
            return;

        case DeviceCommand::RequestPresetNames:
            send (SimulatedDeviceReports::presetNames (mState));
            return;

        case DeviceCommand::StartupQuery10:
            send (SimulatedDeviceReports::parameterChanges (mState, SimulatedDeviceReports::presetRows (mState.mModel)));
            return;

        case DeviceCommand::StartupQuery11:
            send (SimulatedDeviceReports::parameterChanges (mState, SimulatedDeviceReports::rowsOutsideBlocks (mState.mModel)));
            return;

        case DeviceCommand::PresetImpulseName:
            // Only parked here: hostReportTaken assigns it when the next parameter block names its
            // target. A second name before that block replaces the first.
            mPendingImpulseName = parsePresetImpulseNameCommand (mState.mModel, report);
            mHasPendingImpulseName = true;
            return;

        case DeviceCommand::RequestPreset:
            if (isPresetSlot (first))
            {
                // The name goes out ahead of the values, the same order in which the host sends
                // them when it writes a preset.
                send (buildImpulseNameReply (mPresetImpulseNames[(size_t) first]));
                send (SimulatedDeviceReports::parameterBlocks (mState, mState.mPresets[(size_t) first].mValues, first));
            }
            return;

        case DeviceCommand::Save:
            if (isPresetSlot (first))
            {
                // The edit buffer's values and its impulse name are stored together, so the preset
                // keeps the name that went with those values. A slot out of range stores nothing
                // but is still reported done.
                storeEditBufferIntoPreset (first);
                mPresetImpulseNames[(size_t) first] = mPresetImpulseNames[PresetSlotCount];
            }
            break;

        case DeviceCommand::FinishRun:
            break;

        case DeviceCommand::WriteSerial:
            writeSerial (command);
            return;

        default:
            // StartupQuery-like and HR-310/KS-640 commands: nothing to do, nothing to say.
            return;
    }

    sendOperationDone();
}

// Unlike the Pello handler this one has no common answer after the switch, so a case that needs a
// reply must send it itself.
void SimulatedAnswers::answerHRCommand (const HostCommand& command, const HidReport& report)
{
    const auto code = static_cast<DeviceCommand> (command.mCode);
    const int first = command.argument (0);

    switch (code)
    {
        case DeviceCommand::RequestDump:
            sendDump();
            break;

        case DeviceCommand::SelectPreset:
            selectHRPreset (first);
            break;

        case DeviceCommand::SetCompare:
            setCompare (first);
            break;

        case DeviceCommand::RequestPresetNames:
            send (SimulatedDeviceReports::presetNames (mState));
            break;

        case DeviceCommand::SetSolo:
            // The argument comes from a byte and cannot be negative, so only the upper limit is
            // tested. States above 2, and a model without solo, get no reply.
            if (mState.mModel == DeviceModel::KS640 && first <= MaxSoloState)
                send (buildReply (ReplyCode::SoloState, first));
            break;

        case DeviceCommand::HoldStore:
            // Writes to the preset selected last, since no slot is taken from the command, and
            // sends nothing back.
            storeEditBufferIntoPreset (mState.mSelectedPreset);
            break;

        case DeviceCommand::RequestPreset:
            if (isPresetSlot (first))
                send (SimulatedDeviceReports::parameterBlocks (mState, mState.mPresets[(size_t) first].mValues, first));
            break;

        case DeviceCommand::PresetImpulseName:
            mPendingImpulseName = parsePresetImpulseNameCommand (mState.mModel, report);
            mHasPendingImpulseName = true;
            break;

        case DeviceCommand::EnterManagerMode:
            mState.mManagerMode = true;
            break;

        case DeviceCommand::LeaveManagerMode:
            mState.mManagerMode = false;
            break;

        case DeviceCommand::Save:
            // Stores nothing on these models, unlike a Pello's Save; the edit buffer reaches a
            // preset through HoldStore.
            sendOperationDone();
            break;

        case DeviceCommand::WriteSerial:
            writeSerial (command);
            break;

        default:
            break;
    }
}

//==============================================================================
void SimulatedAnswers::transferFinished (const ReceivedTransfer& transfer)
{
    const auto kind = transfer.mKind;

    // Firmware has to be picked out first. A Pello firmware transfer would otherwise be reported
    // done at once, without the progress reports and the restart.
    if (kind == TransferKind::PelloFirmware || kind == TransferKind::FirmwarePartA || kind == TransferKind::FirmwarePartB)
        firmwareReceived (transfer);
    else if (isPelloFamily (mState.mModel))
        sendOperationDone();
    else if (kind == TransferKind::HRImpulse)
        sendHRListAfterOperation();
}

void SimulatedAnswers::firmwareReceived (const ReceivedTransfer& transfer)
{
    // A refused transfer is answered with a reset, an incomplete one with silence. Only a complete
    // one goes on to the restart below.
    switch (mFirmwareLoader.take (transfer.mKind, transfer.mData))
    {
        case SimulatedFirmwareLoader::Verdict::Refused:
            send (buildReply (ReplyCode::TransferReset));
            return;

        case SimulatedFirmwareLoader::Verdict::Incomplete:
            return;

        case SimulatedFirmwareLoader::Verdict::Complete:
            break;
    }

    int restartAfterMs = FirmwareRestartDelayMs;

    // A Pello or Orlo reports its flashing as it goes; the host waits for it to reach the end.
    if (isPelloFamily (mState.mModel))
    {
        // The ten steps are sent with delays of 20, 40 and so on up to 200 ms, all counted from
        // now, so nothing here waits.
        for (int step = 1; step <= FirmwareProgressSteps; ++step)
            send (buildProgress ({ ProgressGroup, PelloProgressSubCode, step, FirmwareProgressSteps }), step * FirmwareProgressStepMs);

        // One step after the last progress report: 11 * 20 = 220 ms. The restart then follows at
        // 200 + 220 = 420 ms, which keeps it behind the finished reply.
        const int doneAtMs = (FirmwareProgressSteps + 1) * FirmwareProgressStepMs;
        send (buildReply (ReplyCode::TransferFinished), doneAtMs);
        restartAfterMs += doneAtMs;
    }

    // The new firmware starts: the device vanishes and comes back in normal mode.
    const int major = mFirmwareLoader.getNewMajor();
    // Both version numbers are copied into locals that the function below captures by value, so it
    // does not reach back into the loader when it is called.
    const int minor = mFirmwareLoader.getNewMinor();
    if (mActions.mRestart)
        mActions.mRestart (restartAfterMs, [major, minor] (SimulatedDeviceState& state)
                           {
                               state.mMode = DeviceMode::Normal;
                               state.mFirmwareMajor = major;
                               state.mFirmwareMinor = minor; });
}

// Acts as if the parameter had been changed on the device itself, so the host is told about it.
// The preset row is special, because a new value there also loads a preset.
void SimulatedAnswers::changeParameterOnDevice (int row, int value)
{
    const auto model = mState.mModel;

    if (isPelloFamily (model) && row == presetRow (model))
    {
        // The row is stored and reported first, then the selection sends the values of the new
        // preset. A value that is no preset slot is still stored and reported but loads nothing.
        SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, row, value);
        send (SimulatedDeviceReports::parameterChange (model, row, value));
        selectPelloPreset (value);
        return;
    }

    if (isHRFamily (model) && row == presetRow (model))
    {
        // The selection writes the preset row itself and answers with blocks and a reply, so no
        // separate parameter change is sent.
        selectHRPreset (value);
        return;
    }

    SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, row, value);
    send (SimulatedDeviceReports::parameterChange (model, row, value));
}

std::optional<HidReport> SimulatedAnswers::nextStatusReport()
{
    if (mState.mMode != DeviceMode::Normal)
        return std::nullopt;

    // The phase moves on only when a report is really produced; it stands still outside normal
    // mode.
    return SimulatedDeviceReports::status (mState, mStatusPhase++);
}

//==============================================================================
void SimulatedAnswers::sendPelloLists (int bank)
{
    // A request for all banks sends one list after another. The closing ListReady names the bank
    // that was asked for, not the last one sent, and an unknown bank gets neither a list nor that
    // reply.
    if (bank == (int) DeviceBank::All)
    {
        for (int each = (int) DeviceBank::Cabinets; each <= (int) DeviceBank::User4; ++each)
            send (SimulatedDeviceReports::pelloList (mState, each));
    }
    else if (bank >= (int) DeviceBank::Cabinets && bank <= (int) DeviceBank::User4)
    {
        send (SimulatedDeviceReports::pelloList (mState, bank));
    }
    else
    {
        return;
    }

    send (buildReply (ReplyCode::ListReady, bank));
}

void SimulatedAnswers::sendDump()
{
    // The dump holds the edit buffer, the rows its blocks leave out, the preset names and the
    // impulse list. The values of stored presets are not in it; the host gets those one at a time
    // with RequestPreset.
    sendEditBufferBlocks();
    send (SimulatedDeviceReports::parameterChanges (mState, SimulatedDeviceReports::rowsOutsideBlocks (mState.mModel)));
    send (SimulatedDeviceReports::presetNames (mState));
    send (SimulatedDeviceReports::hrList (mState));
}

void SimulatedAnswers::sendEditBufferBlocks()
{
    send (SimulatedDeviceReports::parameterBlocks (mState, mState.mParameters, EditBufferBlockTarget));
}

void SimulatedAnswers::sendOperationDone()
{
    // The families report the same event differently: a Pello or Orlo with a plain reply, the
    // others with a progress report whose sub-code says that the operation is done.
    if (isPelloFamily (mState.mModel))
        send (buildReply (ReplyCode::TransferFinished));
    else
        send (buildProgress ({ ProgressGroup, HROperationDoneSubCode, 0, 0 }));
}

void SimulatedAnswers::sendHRListAfterOperation()
{
    sendOperationDone();
    send (SimulatedDeviceReports::hrList (mState));
}

void SimulatedAnswers::selectPelloPreset (int slot)
{
    if (! isPresetSlot (slot))
        return;

    mState.mSelectedPreset = slot;
    loadPresetIntoEditBuffer (slot);
    // The edit buffer takes over the preset's impulse name along with its values, so a later Save
    // writes the matching name.
    mPresetImpulseNames[PresetSlotCount] = mPresetImpulseNames[(size_t) slot];
    // Only rows that belong to a preset are sent, because the load changes no others.
    send (SimulatedDeviceReports::parameterChanges (mState, SimulatedDeviceReports::presetRows (mState.mModel)));
}

void SimulatedAnswers::selectHRPreset (int slot)
{
    if (! isPresetSlot (slot))
        return;

    const auto model = mState.mModel;
    // Selecting a preset ends a comparison without bringing back the edits set aside for it. Left
    // on, a later switch to off would write those old edits over the new preset.
    mComparing = false;
    mState.mSelectedPreset = slot;
    loadPresetIntoEditBuffer (slot);
    // Set after the load, so that these two rows hold the new slot and 0 whatever the load wrote.
    SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, presetRow (model), slot);
    SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, compareRow (model), 0);

    sendEditBufferBlocks();
    send (buildReply (ReplyCode::PresetSelected, slot));
}

void SimulatedAnswers::setCompare (int value)
{
    const auto model = mState.mModel;
    const bool on = value != 0;

    // Only a real change of state swaps values. A repeated "on" would otherwise save the stored
    // preset over the user's edits, and a repeated "off" would bring back outdated ones.
    if (on && ! mComparing)
    {
        mEditsDuringCompare = mState.mParameters;
        loadPresetIntoEditBuffer (mState.mSelectedPreset);
    }
    else if (! on && mComparing)
    {
        // Copies back the preset's rows alone, so a change made to any other row during the
        // comparison is kept.
        for (int row : SimulatedDeviceReports::presetRows (model))
            SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, row, SimulatedDeviceReports::valueOfRow (model, mEditsDuringCompare, row));
    }

    mComparing = on;
    // Written after the swap so that the swap cannot overwrite it. The row and the reply carry the
    // value as received, although any value other than 0 counts as on.
    SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, compareRow (model), value);

    sendEditBufferBlocks();
    send (buildReply (ReplyCode::CompareState, value));
}

void SimulatedAnswers::loadPresetIntoEditBuffer (int slot)
{
    if (! isPresetSlot (slot))
        return;

    const auto model = mState.mModel;
    const auto& preset = mState.mPresets[(size_t) slot].mValues;
    // Going row by row leaves the parameters that are no part of a preset as they are, which
    // copying the whole value store would not.
    for (int row : SimulatedDeviceReports::presetRows (model))
        SimulatedDeviceReports::setValueOfRow (model, mState.mParameters, row, SimulatedDeviceReports::valueOfRow (model, preset, row));
}

void SimulatedAnswers::storeEditBufferIntoPreset (int slot)
{
    if (! isPresetSlot (slot))
        return;

    const auto model = mState.mModel;
    auto& preset = mState.mPresets[(size_t) slot].mValues;
    // The reverse of loadPresetIntoEditBuffer over the same rows. The impulse name is not handled
    // here; a caller that wants it stored has to copy it.
    for (int row : SimulatedDeviceReports::presetRows (model))
        SimulatedDeviceReports::setValueOfRow (model, preset, row, SimulatedDeviceReports::valueOfRow (model, mState.mParameters, row));
}

void SimulatedAnswers::resetPreset (int slot)
{
    // Built once per model: a reset answers as quickly as the device would.
    static const std::map<DeviceModel, SimulatedDeviceState> factoryStates = []
    {
        std::map<DeviceModel, SimulatedDeviceState> states;
        for (auto model : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
            states.emplace (model, SimulatedDeviceState::makeDefault (model));
        return states;
    }();
    // A model without a factory state leaves the presets unchanged.
    const auto found = factoryStates.find (mState.mModel);
    if (found == factoryStates.end())
        return;
    const auto& factory = found->second;
    // Taken from the cabinet list as it is now, not from the factory state, so the name matches an
    // impulse the device currently has in its first slot.
    const auto factoryImpulse = mState.mCabinetSlots[0].getName();

    // AllPresetsSlot matches on each pass, a single slot on one, and a slot out of range on none.
    // The edit buffer is left alone even when its preset is reset.
    for (int each = 0; each < PresetSlotCount; ++each)
    {
        if (slot == each || slot == AllPresetsSlot)
        {
            mState.mPresets[(size_t) each] = factory.mPresets[(size_t) each];
            mPresetImpulseNames[(size_t) each] = factoryImpulse;
        }
    }
}

void SimulatedAnswers::copyPreset (int from, int to)
{
    if (! isPresetSlot (from) || ! isPresetSlot (to))
        return;

    // Values and impulse name are copied together; the source stays as it is, and so does the edit
    // buffer when the target is the selected preset.
    mState.mPresets[(size_t) to] = mState.mPresets[(size_t) from];
    mPresetImpulseNames[(size_t) to] = mPresetImpulseNames[(size_t) from];
}

// The names are moved only after the presets have accepted the same move, which keeps both arrays
// in step when a slot is out of range.
void SimulatedAnswers::movePreset (int from, int to)
{
    // The edit buffer's entry (slot 100) stays where it is.
    if (moveItem (mState.mPresets, from, to, PresetSlotCount))
        moveItem (mPresetImpulseNames, from, to, PresetSlotCount);
}

// A Pello or Orlo names a bank and a slot within it. Its user banks are indexed with bank - 1, so
// the enum must keep User1 to User4 at 1 to 4. An unknown bank erases nothing.
void SimulatedAnswers::eraseImpulse (int slot, int bank)
{
    const auto& profile = getModelProfile (mState.mModel);

    if (isHRFamily (mState.mModel))
    {
        // The bank is ignored for this family: slot 60 alone means the user list's item 10.
        const auto target = toHRSlot (slot);
        if (target.mIndex < 0)
            return;

        if (target.mUser)
            removeItem (mState.mUserBanks[0], target.mIndex, profile.mUserListSize);
        else
            removeItem (mState.mCabinetSlots, target.mIndex, profile.mCabinetListSize);
        return;
    }

    // The memory stays contiguous: the slots after the erased one move up.
    if (bank == (int) DeviceBank::Cabinets)
        removeItem (mState.mCabinetSlots, slot, profile.mCabinetListSize);
    else if (bank >= (int) DeviceBank::User1 && bank <= (int) DeviceBank::User4)
        removeItem (mState.mUserBanks[(size_t) bank - 1], slot, profile.mUserListSize);
}

void SimulatedAnswers::moveImpulse (int from, int to, int bank)
{
    const auto& profile = getModelProfile (mState.mModel);

    if (isHRFamily (mState.mModel))
    {
        const auto source = toHRSlot (from);
        const auto target = toHRSlot (to);
        // A move must stay within one list. Going from slot 10 to slot 60 would cross from the
        // cabinets to the user list, so it does nothing.
        if (source.mIndex < 0 || target.mIndex < 0 || source.mUser != target.mUser)
            return;

        if (source.mUser)
            moveItem (mState.mUserBanks[0], source.mIndex, target.mIndex, profile.mUserListSize);
        else
            moveItem (mState.mCabinetSlots, source.mIndex, target.mIndex, profile.mCabinetListSize);
        return;
    }

    if (bank == (int) DeviceBank::Cabinets)
        moveItem (mState.mCabinetSlots, from, to, profile.mCabinetListSize);
    else if (bank >= (int) DeviceBank::User1 && bank <= (int) DeviceBank::User4)
        moveItem (mState.mUserBanks[(size_t) bank - 1], from, to, profile.mUserListSize);
}

bool SimulatedAnswers::writeSerial (const HostCommand& command)
{
    const auto serial = parseSerialCommand (command);
    // A serial can be written only while the device still has the blank one, so a second write
    // changes nothing. An empty serial is refused too.
    if (mState.mSerial != BlankSerial || serial.isEmpty())
        return false;

    mState.mSerial = serial;
    // The restart is the only sign of success the host gets, since no reply is sent and the
    // command handlers do not use the result.
    if (mActions.mRestart)
        mActions.mRestart (0, {});
    return true;
}
