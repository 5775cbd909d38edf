#include "ImpulsesManagerHR310.h"
#include "data/RecordingImpulse.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceWriter.h"

namespace
{
constexpr int CabinetEraseMs = 4500;
constexpr int UserEraseMs = 3500;
constexpr int MoveMs = 650;
constexpr int CabinetWriteMs = 75000;
constexpr int UserWriteMs = 7200;
/** The device is silent while it erases or stores, for several seconds: a few times as long
    as it usually takes. */
constexpr int EraseAnswerLimitMs = 20000;
constexpr int MoveAnswerLimitMs = 10000;
constexpr int StoreAnswerLimitMs = 20000;
constexpr int NameLength = 10;
constexpr int UserBank = 1;
constexpr int UserImpulseArg = 1;
} // namespace

ImpulsesManagerHR310::ImpulsesManagerHR310 (const PageContext& context)
    : ImpulsesPageBase (context, RecordingImpulse::makeImage96kTransfer)
{
    auto* writer = context.getWriter();
    if (writer != nullptr)
        writer->setProgress (0.0f);

    // One user bank, with its own button.
    for (int bank = 2; bank <= LibrarianFrame::BankCount; ++bank)
        mFrame.getListModeButton (bank).setVisible (false);
    mFrame.setListModePictures (UserBank, "librarian_mode_user");
    mFrame.setListMode (0);

    eraseCorruptedSlots();
    mFrame.startTimers();
}

void ImpulsesManagerHR310::engineTick()
{
    ImpulsesPageBase::engineTick();
    mManagerMode.followLink();
    if (mFrame.getRun().isIdle())
        mBusyShown = false;
}

void ImpulsesManagerHR310::runTicking()
{
    // The device says nothing while it works: the connection supervisor must not take that
    // for a lost device.
    mContext.getModel().mLastReportTime = Clock::nowMs();
}

int ImpulsesManagerHR310::getNameLength (int) const
{
    return NameLength;
}

int ImpulsesManagerHR310::getWireSlot (int position) const
{
    return mFrame.getListMode() == UserBank ? position + UserSlotOffset : position;
}

int ImpulsesManagerHR310::getDefaultDuration (int kind) const
{
    const bool user = mFrame.getListMode() == UserBank;
    switch (static_cast<ImpulseStepKind> (kind))
    {
        case ImpulseStepKind::Erase:
            return user ? UserEraseMs : CabinetEraseMs;
        case ImpulseStepKind::Move:
            return MoveMs;
        case ImpulseStepKind::Write:
        case ImpulseStepKind::Replace:
            break;
    }
    return user ? UserWriteMs : CabinetWriteMs;
}

void ImpulsesManagerHR310::aboutToSend()
{
    if (auto* reader = mContext.getReader())
        mListTimeAtSend = reader->mListTimes[mFrame.getListMode()].load();
}

int ImpulsesManagerHR310::getAnswerLimitMs (const TransferOperation& step) const
{
    switch (step.mState)
    {
        case TransferState::EraseSent:
            return EraseAnswerLimitMs;
        case TransferState::DataSent:
            return StoreAnswerLimitMs;
        case TransferState::CommandSent:
            return MoveAnswerLimitMs;
        case TransferState::New:
        case TransferState::Done:
            break;
    }
    return DefaultAnswerLimitMs;
}

bool ImpulsesManagerHR310::isStepAnswered (DeviceReader& reader)
{
    // The device's progress report alone does not finish a step: its new list does.
    if (reader.mListTimes[mFrame.getListMode()].load() <= mListTimeAtSend)
        return false;

    mListTimeAtSend = reader.mListTimes[mFrame.getListMode()].load();
    reader.mOperationDone = true;
    return true;
}

float ImpulsesManagerHR310::getStepProgress()
{
    auto* writer = mContext.getWriter();
    return writer != nullptr ? writer->mProgress.load() : 0.0f;
}

void ImpulsesManagerHR310::resetStepProgress()
{
    if (auto* writer = mContext.getWriter())
        writer->setProgress (0.0f);
}

bool ImpulsesManagerHR310::sendFile (const TransferOperation& step)
{
    const bool user = mFrame.getListMode() == UserBank;
    const int slot = getWireSlot (step.mSlot);

    // Cabinet and ".usp" files go as they are stored; recordings come as images
    // (sendConverted).
    auto* writer = mContext.getWriter();
    const auto bytes = readWholeFile (step.mFile);
    if (writer == nullptr || bytes == nullptr)
        return false;

    clearOperationDone();
    return writer->startTransfer (TransferKind::HRImpulse, (int) bytes->getSize(), user ? UserImpulseArg : 0, step.mFile.getFileNameWithoutExtension(), slot, bytes);
}

bool ImpulsesManagerHR310::sendConverted (const TransferOperation& step, std::shared_ptr<const juce::MemoryBlock> data)
{
    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return false;

    const auto size = (int) data->getSize();
    return writer->startTransfer (TransferKind::HRImpulse, size, UserBank, step.mFile.getFileNameWithoutExtension(), getWireSlot (step.mSlot), std::move (data));
}

bool ImpulsesManagerHR310::closeRun()
{
    // Every step already waited for its list: "BUSY" for one tick, then the run is over.
    if (! mBusyShown)
    {
        mFrame.setActionText ("BUSY");
        mBusyShown = true;
        return false;
    }

    mBusyShown = false;
    if (auto* reader = mContext.getReader())
        reader->mOperationDone = false;
    return true;
}
