#pragma once

#include "PresetsPage.h"

/** The preset librarian of the Pello and the Orlo: saves device presets as files, loads files
    into slots, moves, copies and resets presets, each step waiting for the device's answer.
    Opened after the factory-presets offer was accepted, it first backs up all 100 presets
    into a new folder, installs the factory presets and closes itself when done. */
class PresetsManager : public PresetsPage
{
public:
    static constexpr int EngineIntervalMs = 5;

    explicit PresetsManager (const PageContext& context);

    bool isBackupRun() const { return mBackupRun; }
    const juce::File& getBackupFolder() const { return mBackupFolder; }

    bool saveReceivedPreset() override;
    /** Sends mPresetBlock to a device slot under the preset name. */
    bool sendPresetFile (int slot, const juce::String& presetName);

    // LibrarianSteps
    void runTicking() override;
    void resetStepProgress() override;
    bool closeOnDevice() override;

protected:
    Outcome getCommandOutcome() const override { return Outcome::Sent; }
    Outcome loadPreset (TransferOperation& step) override;
    Outcome endFactoryLoads (TransferOperation& step) override;

private:
    void queueBackupRun();
    bool queueCommand (std::initializer_list<int> bytes);

    bool mBackupRun = false;
    juce::File mBackupFolder;
    /** The closing phase sent FinishRun and waits for its answer. */
    bool mFinishSent = false;
    bool mClosing = false;
};
