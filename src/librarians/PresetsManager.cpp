#include "PresetsManager.h"
#include "PresetSteps.h"
#include "data/FolderListing.h"
#include "data/PelloPresetImage.h"
#include "data/PresetFileNames.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"

PresetsManager::PresetsManager (const PageContext& context)
    : PresetsPage (context)
{
    if (mContext.getModel().mInstallFactoryPresets)
        queueBackupRun();

    mFrame.setEngineInterval (EngineIntervalMs);
    mFrame.startTimers();
}

void PresetsManager::queueBackupRun()
{
    auto& model = mContext.getModel();
    mBackupFolder = model.mPresetFolder.getNonexistentChildFile ("Backup", {}, true);
    mBackupRun = true;
    model.mInstallFactoryPresets = false;

    auto& run = mFrame.getRun();
    for (const auto& step : PresetSteps::backupRun (listFilesWithExtension (model.mFactoryPresetFolder, PresetFileNames::Extension)))
        run.add (step);

    mFrame.mCloseAfterRun = true;
    run.start();
}

bool PresetsManager::queueCommand (std::initializer_list<int> bytes)
{
    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return false;

    writer->queueCommand (bytes);
    return true;
}

LibrarianSteps::Outcome PresetsManager::endFactoryLoads (TransferOperation& step)
{
    if (! queueCommand ({ (int) DeviceCommand::FinishRun }))
        return Outcome::NothingSent;

    step.mState = TransferState::CommandSent;
    return Outcome::Sent;
}

LibrarianSteps::Outcome PresetsManager::loadPreset (TransferOperation& step)
{
    // Each load reads its own file: one that cannot be read or sent is reported and the
    // others go on.
    if (! readPresetFile (step.mFile))
        return Outcome::Complete;

    mCurrentSlot = step.mSlot;
    if (! sendPresetFile (step.mSlot, step.mFile.getFileNameWithoutExtension()))
        return Outcome::NothingSent;

    step.mState = TransferState::DataSent;
    return Outcome::Sent;
}

bool PresetsManager::sendPresetFile (int slot, const juce::String& presetName)
{
    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return false;

    const auto values = PelloPresetImage::buildValues (mPresetBlock);

    // The writer sends the names queued before a block ahead of it.
    writer->queuePresetName (slot, presetName);
    mContext.getModel().sendPelloImpulseName (mPresetBlock, *writer);
    writer->queueParameterBlock (slot, values.data());
    return true;
}

bool PresetsManager::saveReceivedPreset()
{
    auto& model = mContext.getModel();
    auto* reader = mContext.getReader();

    // The backup folder is made with the first file written into it.
    const auto file = mBackupRun ? presetFileOf (mCurrentSlot, mBackupFolder, juce::String (mCurrentSlot) + " ")
                                 : presetFileOf (mCurrentSlot, model.mPresetFolder);

    if (file == juce::File() || reader == nullptr)
    {
        noteUnsaved (mCurrentSlot, file);
        return false;
    }

    const auto values = reader->getBlockValues();
    model.resetPresetBlock (mPresetBlock);
    PelloPresetImage::fillFromDevice (mPresetBlock, values.data(), reader->getImpulseName());
    writePresetFile (file, mBackupRun);
    return true;
}

void PresetsManager::runTicking()
{
    // A run that was abandoned while closing starts the next one afresh.
    mClosing = mFinishSent = false;
}

void PresetsManager::resetStepProgress()
{
    if (auto* reader = mContext.getReader())
        reader->setProgress (0.0f);
}

bool PresetsManager::closeOnDevice()
{
    auto* reader = mContext.getReader();
    if (reader == nullptr)
        return false;

    const auto& steps = mFrame.getRun().getOperations();

    if (! mClosing)
    {
        // A run of saves asks nothing of the device; every other run ends with FinishRun.
        mClosing = true;
        mFinishSent = mBackupRun || ! PresetSteps::startsWithSave (steps);
        if (mFinishSent)
        {
            reader->mOperationDone = false;
            queueCommand ({ (int) DeviceCommand::FinishRun });
        }
        return false;
    }

    // The names are asked for only once FinishRun has been answered.
    if (mFinishSent && ! reader->mOperationDone)
        return false;

    mFrame.selectRunSlots ((int) PresetStepKind::Save);
    reader->mOperationDone = false;
    mClosing = mFinishSent = false;
    queueCommand ({ (int) DeviceCommand::RequestPresetNames });
    return true;
}
