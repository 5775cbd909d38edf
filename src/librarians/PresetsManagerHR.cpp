/*
 * Sends presets to the HR-310 and the KS-640, and closes a run in two exchanges: a store command,
 * then a dump request. A loaded file and a received preset both pass through mPresetBlock, the
 * first on its way to the writer, the second on its way to a file. closeOnDevice is called
 * repeatedly and keeps its place in mClosing between calls, so it returns true on the third call
 * at the earliest.
 */
#include "PresetsManagerHR.h"
#include "PresetSteps.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceWriter.h"

PresetsManagerHR::PresetsManagerHR (const PageContext& context)
    : PresetsPage (context)
{
    mFrame.setEngineInterval (SlowIntervalMs);
    mFrame.startTimers();
}

void PresetsManagerHR::runTicking()
{
    // The device says little during a run: the link supervision must not take it for gone.
    mContext.getModel().mLastReportTime = Clock::nowMs();
    mClosing = Closing::None;
}

LibrarianSteps::Outcome PresetsManagerHR::loadPreset (TransferOperation& step)
{
    auto& model = mContext.getModel();
    auto* writer = mContext.getWriter();

    // Each load reads its own file: one that cannot be read or sent is reported and the
    // others go on.
    model.resetPresetBlock (mPresetBlock);
    if (! readPresetFile (step.mFile))
        return Outcome::Complete;

    mCurrentSlot = step.mSlot;
    const auto name = step.mFile.getFileNameWithoutExtension();
    if (model.mDeviceModel == DeviceModel::HR310)
        model.sendPresetToHR310 (mPresetBlock, name, step.mSlot, *writer);
    else if (model.mDeviceModel == DeviceModel::KS640)
        model.sendPresetToKS640 (mPresetBlock, name, step.mSlot, *writer);
    else
        return Outcome::Complete;

    mFrame.setEngineInterval (FastIntervalMs);
    // The state is no longer New, so the next sendStep call completes this load instead of sending
    // it again.
    step.mState = TransferState::DataSent;
    return Outcome::Paced;
}

bool PresetsManagerHR::canSendNext()
{
    auto* writer = mContext.getWriter();
    // With no writer there is no queue to wait for; sendStep then answers NothingSent.
    return writer == nullptr || ! writer->hasQueuedReports();
}

bool PresetsManagerHR::saveReceivedPreset()
{
    auto& model = mContext.getModel();
    const auto file = presetFileOf (mCurrentSlot, model.mPresetFolder);

    if (file == juce::File())
    {
        noteUnsaved (mCurrentSlot, file);
        return false;
    }

    model.fillPresetFromReceivedParameters (mPresetBlock);
    writePresetFile (file);
    return true;
}

void PresetsManagerHR::resetStepProgress()
{
    if (auto* writer = mContext.getWriter())
        writer->setProgress (0.0f);
}

bool PresetsManagerHR::closeOnDevice()
{
    auto* reader = mContext.getReader();
    auto* writer = mContext.getWriter();
    if (reader == nullptr || writer == nullptr)
        return false;

    switch (mClosing)
    {
        case Closing::None:
            // Cleared before the command is queued, so that the answer to an earlier step cannot
            // pass for the answer to the store.
            reader->mOperationDone = false;
            writer->queueCommand ({ (int) DeviceCommand::Save });
            mClosing = Closing::StoreSent;
            return false;

        case Closing::StoreSent:
            // A run of saves changed nothing on the device: its store needs no answer.
            if (! reader->mOperationDone && ! PresetSteps::startsWithSave (mFrame.getRun().getOperations()))
                return false;

            mFrame.selectRunSlots ((int) PresetStepKind::Save);
            reader->mOperationDone = false;
            // Drops names that arrived before this request: only a later arrival may end the run.
            takeNamesArrived();
            writer->queueCommand ({ (int) DeviceCommand::RequestDump });
            mClosing = Closing::DumpRequested;
            return false;

        case Closing::DumpRequested:
            if (! takeNamesArrived())
                return false;
            // The next run has to begin with the store command again.
            mClosing = Closing::None;
            return true;
    }

    return false;
}
