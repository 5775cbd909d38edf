#include "ImpulsesManager.h"
#include "controls/MessageService.h"
#include "data/Cabinet48Images.h"
#include "data/RecordingImpulse.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"

namespace
{
constexpr int EraseMs = 100;
constexpr int MoveMs = 100;
constexpr int CabinetWriteMs = 12000;
constexpr int BankWriteMs = 400;
/** The device stores a file once it has it whole; an erase or a move is quicker. */
constexpr int StoreAnswerLimitMs = 10000;
constexpr int CabinetNameLength = 10;
constexpr int BankNameLength = 58;
} // namespace

ImpulsesManager::ImpulsesManager (const PageContext& context)
    : ImpulsesPageBase (context, RecordingImpulse::makePelloTransfer)
{
    mPreviewFile = context.getModel().getPreviewFileToSend();
    mPreviewPending = mPreviewFile.existsAsFile();

    // A preview goes to the first free slot: a cabinet file to the cabinet list, anything else
    // to the first user bank with room (the page stays on bank 4 when none has).
    if (mPreviewPending && mPreviewFile.getFileExtension() != ".spk")
    {
        for (int bank = 1; bank <= LibrarianFrame::BankCount && mPreviewPending; ++bank)
            mFrame.setListMode (bank);
    }
    else
    {
        mFrame.setListMode (0);
    }

    selectPreviewFile();
    eraseCorruptedSlots();
    mFrame.startTimers();
}

void ImpulsesManager::selectPreviewFile()
{
    // The file that was not written stays chosen, for a drag.
    if (! mPreviewPending && ! mPreviewRefused)
        return;

    auto& files = mFrame.getFileList();
    for (int row = 0; row < files.mItems.size(); ++row)
    {
        if (files.mItems.getReference (row).mFile == mPreviewFile)
        {
            files.selectRow (row);
            break;
        }
    }
}

void ImpulsesManager::freeSlotReached (int slot, const juce::Array<LibraryItem>& rows)
{
    if (! mPreviewPending)
        return;

    // As a drag of the same file: a name the device lists already is refused, nothing written.
    if (listsFile (rows, mPreviewFile))
    {
        mPreviewPending = false;
        mPreviewRefused = true;
        return;
    }

    auto& run = mFrame.getRun();
    run.clearQueue();
    TransferOperation step;
    step.mKind = (int) ImpulseStepKind::Write;
    step.mSlot = slot;
    step.mFile = mPreviewFile;
    run.add (step);
    mPreviewPending = false;
    mFrame.mCloseAfterRun = true;
    mFrame.startQueued();
}

void ImpulsesManager::engineTick()
{
    ImpulsesPageBase::engineTick();
    auto& run = mFrame.getRun();
    if (run.isIdle())
        mClosing = Closing::NotStarted;

    if (mPreviewRefused)
    {
        // Cleared first: a tick inside the refusal's loop must not show it again.
        mPreviewRefused = false;
        mFrame.refuse (alreadyPresentRefusal);
        return;
    }

    if (! mPreviewPending || run.isStepping())
        return;

    // Cleared first: a tick inside the message's loop must not show it again.
    mPreviewPending = false;
    mContext.getMessages().showMessage ("Send preview", "No available slot, use \"drag and drop\" to replace a file.\n", juce::MessageBoxIconType::WarningIcon);
}

int ImpulsesManager::getCapacity (int listMode) const
{
    return listMode == 0 ? CabinetCapacity : BankCapacity;
}

int ImpulsesManager::getNameLength (int listMode) const
{
    return listMode == 0 ? CabinetNameLength : BankNameLength;
}

int ImpulsesManager::getDefaultDuration (int kind) const
{
    switch (static_cast<ImpulseStepKind> (kind))
    {
        case ImpulseStepKind::Erase:
            return EraseMs;
        case ImpulseStepKind::Move:
            return MoveMs;
        case ImpulseStepKind::Write:
        case ImpulseStepKind::Replace:
            break;
    }
    return mFrame.getListMode() == 0 ? CabinetWriteMs : BankWriteMs;
}

int ImpulsesManager::getAnswerLimitMs (const TransferOperation& step) const
{
    return step.mState == TransferState::DataSent ? StoreAnswerLimitMs : DefaultAnswerLimitMs;
}

float ImpulsesManager::getStepProgress()
{
    auto* reader = mContext.getReader();
    return reader != nullptr ? reader->mProgress.load() : 0.0f;
}

void ImpulsesManager::resetStepProgress()
{
    if (auto* reader = mContext.getReader())
        reader->setProgress (0.0f);
}

std::shared_ptr<const juce::MemoryBlock> ImpulsesManager::makeCabinetImage (const juce::File& file) const
{
    // Built in memory: nothing is written beside the factory files, and no image left there
    // by anything else is ever sent.
    auto bytes = readWholeFile (file);
    if (bytes == nullptr)
        return nullptr;

    const CabinetFile cabinet (*bytes);
    if (! cabinet.isComplete())
        return nullptr;

    auto image = std::make_shared<juce::MemoryBlock> (Cabinet48File::build (cabinet));
    if (! Cabinet48File::writeSums (*image))
        return nullptr;
    return image;
}

bool ImpulsesManager::sendFile (const TransferOperation& step)
{
    auto& model = mContext.getModel();
    const int bank = mFrame.getListMode();

    // Recordings come converted (sendConverted): a user bank gets ".usp" files here.
    if (bank != 0)
        return model.sendUserImpulseFile (step.mFile, bank, step.mSlot);

    auto* writer = mContext.getWriter();
    const auto image = makeCabinetImage (step.mFile);
    if (writer == nullptr || image == nullptr)
        return false;

    clearOperationDone();
    return writer->startTransfer (TransferKind::PelloCabinet, (int) image->getSize(), 0, step.mFile.getFileNameWithoutExtension(), step.mSlot, image);
}

bool ImpulsesManager::sendConverted (const TransferOperation& step, std::shared_ptr<const juce::MemoryBlock> data)
{
    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return false;

    const auto size = (int) data->getSize();
    return writer->startTransfer (TransferKind::PelloUserImpulse, size, mFrame.getListMode(), step.mFile.getFileNameWithoutExtension(), step.mSlot, std::move (data));
}

bool ImpulsesManager::closeRun()
{
    auto* reader = mContext.getReader();
    auto* writer = mContext.getWriter();
    if (reader == nullptr || writer == nullptr)
        return true;

    const int bank = mFrame.getListMode();
    switch (mClosing)
    {
        case Closing::NotStarted:
            mFrame.setActionText ("BUSY");
            writer->queueCommand ({ (int) DeviceCommand::FinishRun });
            mClosing = Closing::FinishSent;
            return false;

        case Closing::FinishSent:
        {
            if (! reader->mOperationDone)
                return false;

            // The slots the run wrote or moved stay selected in the new list.
            mFrame.selectRunSlots();

            reader->mOperationDone = false;
            mListTimeAtRequest = reader->mListTimes[bank].load();
            writer->queueCommand ({ (int) DeviceCommand::RequestList, bank });
            mClosing = Closing::ListRequested;
            return false;
        }

        case Closing::ListRequested:
            if (reader->mListTimes[bank].load() <= mListTimeAtRequest)
                return false;
            mClosing = Closing::NotStarted;
            return true;
    }
    return true;
}
