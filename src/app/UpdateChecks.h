#pragma once

#include "data/DeviceModel.h"
#include "updates/UpdateDialogComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class DownloadUpdate;
class CentralModel;

/** The update part of the main component's timer: it asks the product list for a newer
    program, firmware and impulses, looks for a newer firmware file on the computer, offers an
    old Pello the factory presets, and opens one prompt at a time over the main component; a
    prompt takes the input in its turn among the program's boxes (AlertQueue).
    The program and impulse checks run once per run, the firmware check (or the factory
    presets offer) once per device; Help > Check for updates runs them all anew and says so
    when nothing was found. The list is fetched once per round of checks on the download
    thread: a tick never waits for it, and the checks go on at the first tick after it came.
    Without an update server the checks find nothing. It owns the one download object, which
    outlives the prompts. */
class UpdateChecks
{
public:
    /** owner shows the prompts; actions go to every prompt. */
    UpdateChecks (juce::Component& owner, UpdateDialogComponent::Actions actions);
    ~UpdateChecks();

    /** One tick; true when the timer must end its tick here: a prompt is shown, waits for its
        turn or was just opened. Runs nothing while update alerts are off and no prompt exists, nor while a
        download runs, nor while a device is on its way to or waits in its loader, which gets
        the firmware page first. firmwarePageShown keeps the firmware check away from the files
        the page may be sending. */
    bool run (CentralModel& model, bool firmwarePageShown);

    /** Help > Check for updates: alerts on, every check anew, and "No new update found !" when
        none of them offers anything, or, when the product list could not be read, that the
        check failed and why; without an update server, a message saying how to set one
        instead. */
    void startManualCheck (CentralModel& model);

    /** The product list of this round is on its way. */
    bool isFetchingList() const;

    /** What Help > Check for updates says when no update server is set. */
    static juce::String noUpdateServerText (const CentralModel& model);

    /** Deletes the prompt and ends a running download: the shut-down, before the central model
        goes. */
    void closeAll();

    /** Centres the open prompt in its owner. */
    void centrePrompt();

    UpdateDialogComponent* getPrompt() const { return mPrompt.get(); }
    DownloadUpdate* getDownload() const { return mDownload.get(); }
    int getManualCheckCount() const { return mManualCheckCount; }

    /** True when folder (not its subfolders) holds a firmware file for model newer than the
        device's major.minor: ".fwu" files by their masked header (one too short to send is no
        update), HR-310 and KS-640 ".fwa" files with their ".fwb" partner by their name. */
    static bool findNewerFirmwareFile (const juce::File& folder, DeviceModel model, int deviceMajor, int deviceMinor);

    /** Whether the connected device is offered the factory presets now: a Pello (not an Orlo)
        below firmware 1.14 in normal mode, whose answer is not recorded yet, with
        the factory presets folder present. */
    static bool offersFactoryPresets (const CentralModel& model);

    /** The details of the factory presets offer, naming the backup folder that will be made. */
    static juce::String factoryPresetsDetails (const juce::File& presetFolder);

private:
    enum class PromptMode
    {
        Download,
        FirmwareOnDisk,
        FactoryPresets,
        Impulses
    };

    DownloadUpdate& download();
    /** True when this round's product list has come (or no server is set); starts fetching
        it when nothing has asked yet. */
    bool isListReady (const CentralModel& model);
    /** Empties the offers and runs one check; the number of offers it found. */
    template <typename Check>
    int check (Check&& check);
    void openPrompt (CentralModel& model, PromptMode mode, const juce::String& headline, const juce::String& details);
    /** The program or a firmware to download, with item 0's description: a counted offer. */
    bool openDownloadPrompt (CentralModel& model, const juce::String& headline);
    /** A manual check has shown an offer of its own. */
    void countOffer();
    /** Tells the user how a manual check ended: nothing new, or why the list could not be read. */
    void finishManualCheck (const juce::String& listProblem);

    juce::Component& mOwner;
    UpdateDialogComponent::Actions mActions;
    std::unique_ptr<DownloadUpdate> mDownload;
    std::unique_ptr<UpdateDialogComponent> mPrompt; // after the download, which it uses
    int mManualCheckCount = 0; // 0: no manual check; 1: running, nothing offered yet

    JUCE_DECLARE_NON_COPYABLE (UpdateChecks)
};
