#pragma once

#include "ManagerModeScope.h"
#include "PresetsPage.h"

/** The preset librarian of the HR-310 and the KS-640. The device is in manager mode while the
    page is open. Resets, moves, copies and loads are paced by the page's own timer; a save
    waits for the preset the device sends back. A run ends with the device's store command,
    then a full dump, and is over when its names have arrived. */
class PresetsManagerHR : public PresetsPage
{
public:
    /** The engine's period until the first load, and from then on. */
    static constexpr int SlowIntervalMs = 50;
    static constexpr int FastIntervalMs = 5;

    explicit PresetsManagerHR (const PageContext& context);

    bool saveReceivedPreset() override;

    // LibrarianPage
    void engineTick() override { mManagerMode.followLink(); }

    // LibrarianSteps
    void runTicking() override;
    /** A paced step's reports are all written before the next step (or the store) is queued,
        so the device takes them at its pace rather than in one burst. */
    bool canSendNext() override;
    void resetStepProgress() override;
    bool closeOnDevice() override;

protected:
    Outcome getCommandOutcome() const override { return Outcome::Paced; }
    Outcome loadPreset (TransferOperation& step) override;

private:
    enum class Closing
    {
        None,
        StoreSent, // Save {115} sent, its answer awaited unless the run only saved
        DumpRequested // waiting for the names of the dump
    };
    ManagerModeScope mManagerMode { mContext };
    Closing mClosing = Closing::None;
};
