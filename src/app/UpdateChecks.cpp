/*
 * Decides, one timer tick at a time, which update offer to put before the user. A call to run()
 * first settles the prompt that is already there, then tries the program, the factory presets, the
 * firmware and the impulses in that order, and stops at the first offer or while the product list
 * is still coming. The done flags live in the central model, so a later tick goes on where the
 * last one stopped; startManualCheck() clears them to begin again. Prompts are built on the one
 * download object, which is therefore created before them and deleted after them.
 */
#include "UpdateChecks.h"
#include "controls/AlertQueue.h"
#include "controls/MessageService.h"
#include "data/FirmwareFiles.h"
#include "device/CentralModel.h"
#include "updates/DownloadUpdate.h"
#include "updates/ProductList.h"

namespace
{
const char* const ApplicationHeadline = "A new Telvo version is available for download.\n\n";
const char* const FactoryPresetsHeadline = "New factory presets available.\n\n";
const char* const FirmwareHeadline = "A new firmware version is available for download.\n\n";
const char* const FirmwareOnDiskHeadline = "A new firmware version is available on your computer.\n\n";
const char* const OneImpulseHeadline = "A new impulse available for download.\n\n";
// Starts with a space because the number goes in front: three impulses give "3 new impulses
// available for download."
const char* const ImpulsesHeadline = " new impulses available for download.\n\n";

// The factory presets need a firmware before 1.14 (and below 2) on a Pello.
constexpr int FactoryPresetsMajorBelow = 2;
// Tested together with the major bound: 1.13 passes, while 1.14 and 2.0 do not.
constexpr int FactoryPresetsMinorBelow = 14;

constexpr double PromptCentreX = 0.5;
constexpr double PromptCentreY = 0.55;
} // namespace

UpdateChecks::UpdateChecks (juce::Component& owner, UpdateDialogComponent::Actions actions)
    : mOwner (owner),
      mActions (std::move (actions))
{
}

// Defined here, where DownloadUpdate is a complete type; the header only declares it, and the
// owning pointer needs the full type to delete it.
UpdateChecks::~UpdateChecks()
{
    closeAll();
}

void UpdateChecks::closeAll()
{
    // The prompt goes first, as it was given a reference to the download object.
    mPrompt = nullptr;
    mDownload = nullptr;
}

DownloadUpdate& UpdateChecks::download()
{
    if (mDownload == nullptr)
        mDownload = std::make_unique<DownloadUpdate>();
    return *mDownload;
}

// Emptying the items first makes the count that of this check alone. The items found stay in the
// download object, where the prompt's texts are taken from afterwards.
template <typename Check>
int UpdateChecks::check (Check&& runCheck)
{
    auto& updates = download();
    updates.clearItems();
    runCheck (updates);
    return updates.getItemCount();
}

bool UpdateChecks::run (CentralModel& model, bool firmwarePageShown)
{
    // A prompt that still exists is dealt with even when alerts are off, otherwise a closed one
    // would never be deleted.
    if (! model.mUpdateAlert && mPrompt == nullptr)
        return false;

    if (mPrompt != nullptr)
    {
        // Shown, or waiting for its turn behind another box.
        if (mPrompt->getState() != UpdateDialogComponent::State::Closed)
            return true;

        mPrompt = nullptr;

        // "Do not inform me anymore" was just chosen: no further check.
        if (! model.mUpdateAlert)
        {
            // Ends a manual check as well, so that a later round does not report a result nobody
            // is waiting for.
            mManualCheckCount = 0;
            return false;
        }
    }

    // A device on its way to (or waiting in) its loader gets the firmware page first.
    if (model.mFirmwareUpdateRequested || model.mDeviceMode == DeviceMode::Update)
        return false;

    // A check would empty the items under a running download; a fetch answers later.
    if (mDownload != nullptr && mDownload->isBusy())
        return false;

    if (! model.mAppCheckDone)
    {
        // Leaves before the flag is set, so the next tick tries this check again until the list
        // has come.
        if (! isListReady (model))
            return false;

        // Set whatever the check finds. When it opens a prompt, the checks below wait for a tick
        // after that prompt has closed.
        model.mAppCheckDone = true;
        if (check ([] (DownloadUpdate& d)
                   { d.checkApplicationUpdate(); })
            > 0)
            return openDownloadPrompt (model, ApplicationHeadline);
    }

    if (! model.mFirmwareCheckDone && offersFactoryPresets (model))
    {
        // The offer takes the place of the firmware check: with this flag set, the block below is
        // skipped too. It needs no product list.
        model.mFirmwareCheckDone = true;
        openPrompt (model, PromptMode::FactoryPresets, FactoryPresetsHeadline, factoryPresetsDetails (model.mPresetFolder));
        return true;
    }

    // Read once, so that the test below and the search on disk use the same model and version.
    const auto deviceModel = model.mDeviceModel.load();
    const auto version = model.mDeviceVersion.load();
    const bool firmwareKnown = deviceModel != DeviceModel::None && version.getFirmwareMajor() != DeviceVersion::NotReported;

    // Only a device running normally, and never under the firmware page, whose files these
    // checks could replace.
    if (! model.mFirmwareCheckDone && firmwareKnown && model.mDeviceMode == DeviceMode::Normal && ! firmwarePageShown)
    {
        if (! isListReady (model))
            return false;

        model.mFirmwareCheckDone = true;
        if (check ([] (DownloadUpdate& d)
                   { d.checkFirmwareUpdate(); })
            > 0)
            return openDownloadPrompt (model, FirmwareHeadline);

        // Reached only when the product list offered no firmware, so a download comes before a
        // file already on the computer.
        if (findNewerFirmwareFile (model.mDownloadFolder, deviceModel, version.getFirmwareMajor(), version.getFirmwareMinor()))
        {
            openPrompt (model, PromptMode::FirmwareOnDisk, FirmwareOnDiskHeadline, {});
            return true;
        }
    }

    if (! model.mImpulseCheckDone)
    {
        if (! isListReady (model))
            return false;

        model.mImpulseCheckDone = true;
        const int count = check ([] (DownloadUpdate& d)
                                 { d.checkImpulseUpdates(); });
        if (count > 0)
        {
            countOffer();
            juce::String details;
            for (const auto& item : download().getItems())
                details << "\n"
                        << capServerText (item.mName);

            if (const auto refused = download().getRefusedImpulses(); ! refused.isEmpty())
                details << "\n\nNot offered, as their names cannot be file names:\n"
                        << refused.joinIntoString ("\n");

            openPrompt (model, PromptMode::Impulses, count == 1 ? juce::String (OneImpulseHeadline) : juce::String (count) + ImpulsesHeadline, details);
            return true;
        }
    }

    // Taken before the round ends: forgetting the list forgets why it failed.
    const auto listProblem = mDownload != nullptr ? mDownload->getListProblem() : juce::String();

    // The round is over: a later check (another device) fetches the list anew.
    if (model.mAppCheckDone && model.mFirmwareCheckDone && model.mImpulseCheckDone && mDownload != nullptr)
        mDownload->forgetList();

    // Also reached while the firmware check is still open, for instance with no device connected:
    // a manual check then ends without it, and the list is kept for when a device appears.
    finishManualCheck (listProblem);
    return false;
}

bool UpdateChecks::isListReady (const CentralModel& model)
{
    // Without an update server the checks find nothing, and ask nobody.
    if (model.mUpdateServer.isEmpty())
        return true;

    // Starting the fetch does not wait for it: the state is read again below, and anything but
    // Fetched sends the caller back to try on a later tick.
    auto& updates = download();
    if (updates.getListState() == DownloadUpdate::ListState::NotFetched)
        updates.startListFetch (model.mUpdateServer);

    return updates.getListState() == DownloadUpdate::ListState::Fetched;
}

bool UpdateChecks::isFetchingList() const
{
    // Asks the pointer directly rather than through download(), so a mere question does not create
    // the object.
    return mDownload != nullptr && mDownload->getListState() == DownloadUpdate::ListState::Fetching;
}

juce::String UpdateChecks::noUpdateServerText (const CentralModel& model)
{
    return "No update server is set, so Telvo cannot check for updates.\n\nTo set one, quit Telvo and add "
           "<UpdateServer Address=\"https://...\"/> to \""
           + model.getConfigFile().getFullPathName() + "\".";
}

void UpdateChecks::startManualCheck (CentralModel& model)
{
    // Without a server nothing else is touched: the alert setting and the done flags stay as they
    // were.
    if (model.mUpdateServer.isEmpty())
    {
        MessageService::get().showMessage ("Update", noUpdateServerText (model), juce::MessageBoxIconType::InfoIcon);
        return;
    }

    // Makes the next tick fetch a fresh list instead of judging by the one already held.
    if (mDownload != nullptr)
        mDownload->forgetList();

    // Counting starts at 1 and a counted offer adds one: a program and an impulse offer end at 3,
    // and a round that still stands at 1 had none.
    mManualCheckCount = 1;
    // With alerts off, run() would return at once and the manual check would never start.
    model.mUpdateAlert = true;
    model.mAppCheckDone = false;
    model.mImpulseCheckDone = false;
    model.mFirmwareCheckDone = false;
}

void UpdateChecks::countOffer()
{
    // Zero stays zero, so automatic rounds end without a message.
    if (mManualCheckCount != 0)
        ++mManualCheckCount;
}

void UpdateChecks::finishManualCheck (const juce::String& listProblem)
{
    const bool nothingOffered = mManualCheckCount == 1;

    // Cleared before the box: its modal loop runs this timer again, which must not open
    // another one.
    mManualCheckCount = 0;

    if (! nothingOffered)
        return;

    // A list that could not be read says nothing about updates: the user is told why.
    if (listProblem.isNotEmpty())
        MessageService::get().showMessage ("Update", "The check for updates failed.\n\n" + listProblem, juce::MessageBoxIconType::WarningIcon);
    else
        MessageService::get().showMessage ("Update", "No new update found !", juce::MessageBoxIconType::InfoIcon);
}

// Call it only after a check that found something, since it reads item 0. It returns true so that
// run() can pass the result straight on.
bool UpdateChecks::openDownloadPrompt (CentralModel& model, const juce::String& headline)
{
    countOffer();
    openPrompt (model, PromptMode::Download, headline, capServerText (download().getItem (0).mDescription));
    return true;
}

void UpdateChecks::openPrompt (CentralModel& model, PromptMode mode, const juce::String& headline, const juce::String& details)
{
    mPrompt = std::make_unique<UpdateDialogComponent> (PageContext::forProgram (model), download(), mActions);
    // Added without being made visible; the alert queue shows it when its turn comes. It needs its
    // parent before it can be centred.
    mOwner.addChildComponent (*mPrompt);

    // A download prompt keeps the dialog's initial mode; for the others the flags must be set
    // before applyMode() acts on them.
    if (mode != PromptMode::Download)
    {
        mPrompt->mFirmwareOnDiskMode = mode == PromptMode::FirmwareOnDisk;
        mPrompt->mFactoryPresetsMode = mode == PromptMode::FactoryPresets;
        mPrompt->mImpulsesMode = mode == PromptMode::Impulses;
        mPrompt->applyMode();
    }

    centrePrompt();
    mPrompt->setMessage (headline);
    if (details.isNotEmpty())
        mPrompt->setDetails (details);

    // It takes the input in its turn: at once, unless another box is open or waiting.
    AlertQueue::showWithoutLoop (*mPrompt);
}

void UpdateChecks::centrePrompt()
{
    // Relative to the owner's size: in one of 400 by 600 the centre lands at 200, 330, a little
    // below the middle.
    if (mPrompt != nullptr)
        mPrompt->setCentreRelative ((float) PromptCentreX, (float) PromptCentreY);
}

bool UpdateChecks::findNewerFirmwareFile (const juce::File& folder, DeviceModel model, int deviceMajor, int deviceMinor)
{
    // Only the one file chosen for this model is compared; when there is none, the answer is no.
    const auto newest = FirmwareFiles::choose (folder, model, PelloFirmwareMinimumSize);
    return newest.has_value() && ProductList::isNewerFirmware (deviceMajor, deviceMinor, newest->mVersion.mMajor, newest->mVersion.mMinor);
}

bool UpdateChecks::offersFactoryPresets (const CentralModel& model)
{
    const auto version = model.mDeviceVersion.load();
    const int major = version.getFirmwareMajor();

    // A nonzero flag stored under the device's serial ends the offer for that device.
    return model.mDeviceModel == DeviceModel::Pello && model.mDeviceMode == DeviceMode::Normal
           && major != DeviceVersion::NotReported && major < FactoryPresetsMajorBelow
           && version.getFirmwareMinor() < FactoryPresetsMinorBelow
           && model.getConfigFlag (model.getSerial()) == 0 && model.mFactoryPresetFolder.isDirectory();
}

juce::String UpdateChecks::factoryPresetsDetails (const juce::File& presetFolder)
{
    // Only looks for a free name and creates nothing: if "Backup" exists, a number in brackets is
    // added.
    const auto backup = presetFolder.getNonexistentChildFile ("Backup", "", true);
    return "This operation will :\n- backup your existing presets in the directory : \"" + backup.getFullPathName()
           + "\".\n- install the new factory presets in your device.\n\nClick YES to proceed.\nClick NO to ignore (you will not be asked again).";
}
