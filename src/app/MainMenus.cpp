/*
 * Builds the bar's menus afresh each time JUCE asks for them and carries out the item chosen. A
 * menu is found by its name, then its item by an id that has meaning only inside that menu. The
 * Device menu takes a longer path: building it keeps a copy of the listed devices and starts an
 * enumeration pass, whose result may have the menu shown again, and a later choice is looked up
 * through that copy. Work that belongs to the window goes out through callbacks, while device work
 * goes to the central model, the writer thread or the page requests.
 */
#include "MainMenus.h"
#include "AppInfo.h"
#include "DeviceNames.h"
#include "DeviceSelection.h"
#include "controls/DesktopOpener.h"
#include "controls/MessageService.h"
#include "controls/PageRequests.h"
#include "device/CentralModel.h"
#include "device/DeviceEnumerator.h"
#include "device/DeviceWriterThread.h"
#include "updates/DownloadTargets.h"

namespace
{
// These strings are both the labels on the bar and the keys that getMenuForIndex and handleItem
// compare, so a label changed here stays in step with both.
const char* const FileMenu = "File";
const char* const DeviceMenu = "Device";
const char* const ViewMenu = "View";
const char* const FoldersMenu = "Folders";
const char* const HelpMenu = "Help";
const char* const UpdateMenu = "Update";

// Item ids, interpreted per menu.
constexpr int QuitItem = 1;
// Ids in this range may overlap those of another menu because handleItem looks at the menu name
// first: 102 is the third device here, but Impulses under Folders.
constexpr int FirstDeviceItem = 100;
constexpr int EditWindowItem = 1;
constexpr int SetupManagerItem = 2;
constexpr int PresetsManagerItem = 3;
constexpr int MemoryManagerItem = 4;
constexpr int ImpulsesFolderItem = 102;
constexpr int PresetsFolderItem = 103;
constexpr int AboutItem = 1;
constexpr int UserManualItem = 2;
constexpr int WebSiteItem = 3;
constexpr int CheckForUpdatesItem = 4;
constexpr int UpdateFirmwareItem = 6;
constexpr int UpdateSerialItem = 12;

const char* const ManualFolder = "Docs";
const char* const ManualFileName = "EN_MANUAL_Corvane_Telvo.pdf";

} // namespace

MainMenus::MainMenus (Callbacks callbacks)
    : mCallbacks (std::move (callbacks))
{
}

// Update is appended last, so the other menus keep their indexes whether or not advanced mode is
// on. Without a model there is no Update menu.
juce::StringArray MainMenus::getMenuBarNames()
{
    juce::StringArray names { FileMenu, DeviceMenu, ViewMenu, FoldersMenu, HelpMenu };

    if (auto* model = CentralModel::getInstance(); model != nullptr && model->mAdvancedMode)
        names.add (UpdateMenu);

    return names;
}

juce::PopupMenu MainMenus::getMenuForIndex (int, const juce::String& menuName)
{
    // Set before the menu is built, and cleared as soon as a different menu is asked for, so a
    // pass that ends after the user has moved along the bar does not bring the Device menu back.
    mDeviceMenuOpen = menuName == DeviceMenu;

    if (menuName == FileMenu)
        return makeFileMenu();
    if (menuName == DeviceMenu)
        return makeDeviceMenu();
    if (menuName == ViewMenu)
        return makeViewMenu();
    if (menuName == FoldersMenu)
        return makeFoldersMenu();
    if (menuName == HelpMenu)
        return makeHelpMenu();
    if (menuName == UpdateMenu)
        return makeUpdateMenu();

    return {};
}

juce::PopupMenu MainMenus::makeFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (QuitItem, "Quit");
    return menu;
}

juce::PopupMenu MainMenus::makeDeviceMenu()
{
    juce::PopupMenu menu;
    // Emptied before the model is checked: if there is no model, no entry of an earlier menu
    // remains for an item id to reach.
    mDeviceMenuDevices.clear();

    auto* model = CentralModel::getInstance();
    if (model == nullptr)
        return menu;

    // Reading the flag also resets it. A menu rebuilt to show a pass's result starts no further
    // pass; otherwise each rebuild could trigger another one.
    if (! std::exchange (mShowingFoundDevices, false))
    {
        // The pass may outlive this object, so the callback holds a weak reference, which turns
        // null once the menus are destroyed.
        DeviceEnumerator::startFreshPass ([menus = juce::WeakReference<MainMenus> (this)] (const std::vector<DeviceEntry>& devices)
                                          {
                                              if (menus != nullptr)
                                                  menus->deviceMenuPassEnded (devices); });
    }

    // Kept as a copy because the model's table may change while the menu is open; the items go on
    // meaning the devices they were listed with.
    mDeviceMenuDevices = model->getDevices();
    const auto selected = model->getSerial();
    // The item id is 100 plus the index: the third device, index 2, gets 102, and handleItem
    // subtracts 100 again. The tick goes to the device whose serial the model has selected.
    for (size_t i = 0; i < mDeviceMenuDevices.size(); ++i)
        menu.addItem (FirstDeviceItem + (int) i,
                      makeDeviceMenuText (mDeviceMenuDevices[i]),
                      true,
                      mDeviceMenuDevices[i].mSerial == selected);

    return menu;
}

// Does nothing when the Device menu has closed, when the pass found exactly what is listed, or
// when no callback was given. The comparison covers order too, so the same devices in another
// order count as a change.
void MainMenus::deviceMenuPassEnded (const std::vector<DeviceEntry>& devices)
{
    if (! mDeviceMenuOpen || devices == mDeviceMenuDevices || ! mCallbacks.mShowMenuAgain)
        return;

    // The flag stands only for the length of the callback, so makeDeviceMenu has to run inside it
    // to skip the new pass. The reset afterwards covers a callback that built no menu; the next
    // ordinary opening then starts its pass as usual.
    mShowingFoundDevices = true;
    mCallbacks.mShowMenuAgain (getMenuBarNames().indexOf (DeviceMenu));
    mShowingFoundDevices = false;
}

// Opening the bar leaves mDeviceMenuOpen alone, as getMenuForIndex sets it for the menu actually
// asked for; closing clears it whichever menu was open.
void MainMenus::menuBarActivated (bool isActive)
{
    mMenuOpen = isActive;
    if (! isActive)
        mDeviceMenuOpen = false;
}

juce::PopupMenu MainMenus::makeViewMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (EditWindowItem, "Edit window");
    menu.addSeparator();
    menu.addItem (PresetsManagerItem, "Presets manager");
    menu.addItem (MemoryManagerItem, "Memory manager");
    menu.addItem (SetupManagerItem, "Setup manager");
    return menu;
}

juce::PopupMenu MainMenus::makeFoldersMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (ImpulsesFolderItem, "Impulses");
    menu.addItem (PresetsFolderItem, "Presets");
    return menu;
}

juce::PopupMenu MainMenus::makeHelpMenu() const
{
    juce::PopupMenu menu;
    // Checked at every build, so a manual added or removed while the program runs shows up at the
    // next opening.
    if (getUserManualFile().existsAsFile())
        menu.addItem (UserManualItem, "User manual");
    menu.addItem (WebSiteItem, "Go to Ambrel website");
    menu.addItem (CheckForUpdatesItem, "Check for updates");
    menu.addItem (AboutItem, "About");
    return menu;
}

juce::PopupMenu MainMenus::makeUpdateMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (UpdateFirmwareItem, "Update firmware");
    menu.addItem (UpdateSerialItem, "Update Serial");
    return menu;
}

// The Device menu is marked closed before the item is handled, so a pass ending meanwhile cannot
// show it again. The index is turned back into a name from the current bar: if advanced mode has
// ended since, index 5 yields an empty name, which no branch of handleItem matches.
void MainMenus::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    mDeviceMenuOpen = false;
    handleItem (getMenuBarNames()[topLevelMenuIndex], menuItemID);

    if (mCallbacks.mMenuItemHandled)
        mCallbacks.mMenuItemHandled();
}

void MainMenus::handleItem (const juce::String& menuName, int itemId)
{
    if (menuName == FileMenu)
    {
        if (itemId == QuitItem && mCallbacks.mQuitProgram)
            mCallbacks.mQuitProgram();
    }
    else if (menuName == DeviceMenu)
    {
        selectDeviceFromMenu (itemId - FirstDeviceItem);
    }
    else if (menuName == ViewMenu)
    {
        handleViewItem (itemId);
    }
    else if (menuName == FoldersMenu)
    {
        handleFoldersItem (itemId);
    }
    else if (menuName == HelpMenu)
    {
        handleHelpItem (itemId);
    }
    else if (menuName == UpdateMenu)
    {
        handleUpdateItem (itemId);
    }
}

void MainMenus::selectDeviceFromMenu (int itemIndex)
{
    auto* model = CentralModel::getInstance();
    if (model == nullptr || itemIndex < 0 || itemIndex >= (int) mDeviceMenuDevices.size())
        return;

    // The item stands for the device it was built for: when that one has gone since, the
    // choice is dropped rather than landing on whatever took its place in the table.
    const auto devices = model->getDevices();
    // Searching by serial gives the device's present position: one listed at index 2 may now stand
    // at 0 if those before it were unplugged.
    const int index = findDevice (devices, mDeviceMenuDevices[(size_t) itemIndex].mSerial);
    if (index >= 0)
        selectDevice (*model, devices[(size_t) index]);
}

void MainMenus::handleViewItem (int itemId)
{
    // Clearing first leaves at most the one request made below, so an earlier Memory request
    // cannot outrank a new Presets one. "Edit window" needs no branch: with nothing requested, the
    // page choice falls through to the editor.
    PageRequests::get().clear();

    if (itemId == PresetsManagerItem)
        PageRequests::get().request (RequestedPage::Presets);
    else if (itemId == MemoryManagerItem)
        PageRequests::get().request (RequestedPage::Memory);
    else if (itemId == SetupManagerItem)
        PageRequests::get().request (RequestedPage::Setup);
}

void MainMenus::handleFoldersItem (int itemId)
{
    auto* model = CentralModel::getInstance();
    if (model == nullptr)
        return;

    if (itemId == ImpulsesFolderItem)
        model->chooseFolder (FolderChoice::UserImpulses);
    else if (itemId == PresetsFolderItem)
        model->chooseFolder (FolderChoice::Presets);
}

void MainMenus::handleHelpItem (int itemId)
{
    if (itemId == UserManualItem)
        openWithDefaultHandler (getUserManualFile());
    else if (itemId == WebSiteItem)
        openWebSite();
    else if (itemId == CheckForUpdatesItem && mCallbacks.mCheckForUpdates)
        mCallbacks.mCheckForUpdates();
    else if (itemId == AboutItem)
        showAboutBox();
}

void MainMenus::handleUpdateItem (int itemId)
{
    // The two steps are independent: the command is queued only if there is a writer, while the
    // model's flag is raised even without one.
    if (itemId == UpdateFirmwareItem)
    {
        if (auto* writer = DeviceWriterThread::getInstance (false))
            writer->queueCommand ({ static_cast<int> (DeviceCommand::EnterFirmwareUpdate) });

        if (auto* model = CentralModel::getInstance())
            model->mFirmwareUpdateRequested = true;
    }
    else if (itemId == UpdateSerialItem)
    {
        if (mCallbacks.mRequestSerialForm)
            mCallbacks.mRequestSerialForm();
    }
}

void MainMenus::openWebSite()
{
    auto* model = CentralModel::getInstance();
    if (model == nullptr)
        return;

    // Only a web address: the setting is not a way to start something else.
    if (model->mWebSite.isEmpty() || ! DownloadTargets::isAllowedAddress (model->mWebSite))
    {
        MessageService::get().showMessage ("Web site", noWebSiteText (*model), juce::MessageBoxIconType::InfoIcon);
        return;
    }

    // xdg-open leaves the choice of browser to the desktop. The address is an argument of its own,
    // not part of a command string.
    startDetached ({ "xdg-open", model->mWebSite });
}

juce::String MainMenus::noWebSiteText (const CentralModel& model)
{
    return "No web site is set.\n\nTo set one, quit Telvo and add <WebSite Address=\"https://...\"/> to \""
           + model.getConfigFile().getFullPathName() + "\".";
}

void MainMenus::showAboutBox()
{
    MessageService::get().showMessage ("About",
                                       juce::String (ApplicationName) + " v" + ApplicationVersion + "\n"
                                           + "Editor and librarian for the Corvane Pello, Orlo, HR-310 and KS-640.\n"
                                           + "Free software under the GNU General Public License, version 3.",
                                       juce::MessageBoxIconType::InfoIcon);
}

// Resolved from the executable's place, not the working directory, so the result is the same
// wherever the program is started from.
juce::File MainMenus::getUserManualFile()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getSiblingFile (ManualFolder)
        .getChildFile (ManualFileName);
}
