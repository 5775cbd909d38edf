#include "MainComponent.h"
#include "AppInfo.h"
#include "ConfigNotice.h"
#include "DeviceNames.h"
#include "DeviceSelection.h"
#include "PageFactory.h"
#include "PageRequests.h"
#include "controls/MessageService.h"
#include "data/EmbeddedImage.h"
#include "device/Clock.h"
#include "device/MainTraitement.h"
#include "device/USBThread.h"
#include "device/USBThreadR.h"

namespace
{
const char* const FileMenu = "File";
const char* const DeviceMenu = "Device";
const char* const ViewMenu = "View";
const char* const FoldersMenu = "Folders";
const char* const HelpMenu = "Help";
const char* const UpdateMenu = "Update";

// Item ids, interpreted per menu.
constexpr int QuitItem = 1;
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
constexpr int UpdateFirmwareItem = 6;
constexpr int UpdateSerialItem = 12;

// chooseFolder's numbering of the folders.
constexpr int UserImpulseFolderChoice = 1;
constexpr int PresetFolderChoice = 2;

constexpr int InitialWidthMargin = 2;
constexpr int InitialHeightMargin = 4;
constexpr int DeviceInfoPauseMs = 5;
constexpr int SerialFormConfirmationTimerId = 1;

const juce::Colour BackgroundColour { 0xffc4c5ca };
const juce::Colour StatusColour { 0xfff5f5f5 };
const juce::Rectangle<int> StatusBounds { 50, 50, 350, 80 };
constexpr float StatusFontHeight = 18.0f;

const char* const ManualFolder = "Docs";
const char* const ManualFileName = "EN_MANUAL_Corvane_Telvo.pdf";

// The toolkit would open the file through a shell, which reads quotes and dollar signs in the
// program's folder; the desktop's opener gets the path as an argument of its own instead.
void openWithDefaultHandler (const juce::File& file)
{
    juce::ChildProcess opener;
    opener.start (juce::StringArray { "xdg-open", file.getFullPathName() }, 0);
}

USBThread* getWriter()
{
    return Win32USBThread::getInstance (false);
}
} // namespace

MainComponent::MainComponent (std::function<void()> quitProgram)
    : mQuitProgram (std::move (quitProgram)),
      mBackground (loadEmbeddedImage (getEmbeddedPicture ("main_background")))
{
    mStatusLabel.setName ("Info");
    mStatusLabel.setFont (juce::Font ("Futura", StatusFontHeight, juce::Font::bold));
    mStatusLabel.setJustificationType (juce::Justification::centred);
    mStatusLabel.setColour (juce::Label::textColourId, StatusColour);
    mStatusLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    mStatusLabel.setEditable (false, false, false);
    addAndMakeVisible (mStatusLabel);

    mTitle = "Corvane Telvo v2";
    clearPageRequests();
    gCurrentPage = MainPage::None;

    setWantsKeyboardFocus (true);
    addKeyListener (this);
    startTimer (TimerIntervalMs);

    // The first tick gives the picture's full size.
    setSize (mBackground.getWidth() - InitialWidthMargin, mBackground.getHeight() - InitialHeightMargin);
}

MainComponent::~MainComponent()
{
    closeAllPages();
    removeKeyListener (this);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (BackgroundColour);
    g.drawImageAt (mBackground, 0, 0);
}

void MainComponent::resized()
{
    mStatusLabel.setBounds (StatusBounds);
    mStatusLabel.setCentrePosition (getLocalBounds().getCentre());
}

void MainComponent::closeAllPages()
{
    stopTimer();
    mSerialForm = nullptr;
    closeShownPage();
}

void MainComponent::restoreKeyboardFocus()
{
    if (mPage != nullptr)
        mPage->grabKeyboardFocus();
    else
        grabKeyboardFocus();
}

void MainComponent::closeShownPage()
{
    mPage = nullptr;
    mShownPage = MainPage::None;
}

void MainComponent::takeSizeOf (const juce::Component& component)
{
    if (component.getWidth() != getWidth() || component.getHeight() != getHeight())
        setSize (component.getWidth(), component.getHeight());
}

void MainComponent::showPage (MainPage page)
{
    if (page != mShownPage)
    {
        closeShownPage();
    }
    else if (page != MainPage::None)
    {
        // The page stands: only the status text under it follows the device table.
        auto* model = MainTraitement::getInstance();
        const bool noDevice = model == nullptr || model->mDeviceCount <= 0;

        if (noDevice && mStatusShown)
        {
            mStatusShown = false;
            showStatus (StatusText::NoDevice);
        }
        else if (! noDevice && ! mStatusShown)
        {
            mStatusShown = true;
            showStatus (StatusText::Waiting);
        }
        return;
    }

    if (page != MainPage::None)
    {
        if (needsDeviceInfoFirst (page))
        {
            if (auto* writer = getWriter())
                writer->queueCommand ({ static_cast<int> (DeviceCommand::RequestDeviceInfo) });
            juce::Thread::sleep (DeviceInfoPauseMs);
        }

        mPage = PageFactory::createPage (page);
        mShownPage = page;
    }

    if (mPage != nullptr)
    {
        addAndMakeVisible (*mPage);
        restoreKeyboardFocus();
        takeSizeOf (*mPage);
    }
    else
    {
        setSize (mBackground.getWidth(), mBackground.getHeight());
    }
}

void MainComponent::showStatus (StatusText status)
{
    mStatusLabel.setText (::getStatusText (status), juce::dontSendNotification);
}

void MainComponent::setWindowTitle (const juce::String& title)
{
    if (title == mTitle)
        return;

    mTitle = title;
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (title);
}

PageChoiceInput MainComponent::gatherConnectionState (MainTraitement& model) const
{
    PageChoiceInput input;
    input.mDeviceCount = model.mDeviceCount;
    input.mSerial = model.getSerial();
    input.mDataReceived = model.mDataReceived;
    input.mNowMs = Clock::nowMs();
    input.mModel = model.mDeviceModel;
    input.mMode = model.mDeviceMode;
    const auto version = model.mDeviceVersion.load();
    input.mFirmwareMajor = version.getFirmwareMajor();
    input.mFirmwareMinor = version.getFirmwareMinor();
    input.mMemoryRequested = gShowMemoryManager;
    input.mPresetsRequested = gShowPresetsManager;
    input.mSetupRequested = gShowSetupManager;
    input.mCurrentPage = gCurrentPage;

    // The reader is asked only once a connection stands, as the page choice needs it then.
    if (input.mSerial.isNotEmpty() && input.mDataReceived)
        if (auto* reader = Win32USBThreadR::getInstance (false))
            input.mFirstReportTime = reader->mFirstReportTime;

    return input;
}

void MainComponent::timerCallback()
{
    auto* model = MainTraitement::getInstance();
    if (model == nullptr)
    {
        stopTimer();
        return;
    }

    showConfigNotice (*model);

    if (mPage != nullptr)
        takeSizeOf (*mPage);

    if (mSerialForm != nullptr)
    {
        auto* confirmation = dynamic_cast<juce::MultiTimer*> (mSerialForm.get());
        const bool confirming = confirmation != nullptr && confirmation->isTimerRunning (SerialFormConfirmationTimerId);

        if (model->getSerial() != BlankSerial && ! confirming)
            mSerialForm = nullptr;
        return;
    }

    const auto choice = choosePage (gatherConnectionState (*model));

    // The title is worked out from the device on every tick, so it follows a device that
    // was unplugged and plugged in again.
    setWindowTitle (choice.mStatus == StatusText::NoDevice
                        ? makeWindowTitle (DeviceModel::None, {})
                        : makeWindowTitle (model->mDeviceModel, model->getDeviceName()));

    if (choice.mStatus != StatusText::Unchanged)
        showStatus (choice.mStatus);

    gCurrentPage = choice.mPage;
    showPage (choice.mPage);

    if (choice.mStatus == StatusText::NoSerial && mSerialFormRequested)
    {
        mSerialFormRequested = false;
        openSerialForm();
    }
}

void MainComponent::openSerialForm()
{
    mSerialForm = PageFactory::createSerialForm();
    if (mSerialForm == nullptr)
        return;

    addAndMakeVisible (*mSerialForm);
    takeSizeOf (*mSerialForm);
}

//==============================================================================
juce::StringArray MainComponent::getMenuBarNames()
{
    juce::StringArray names { FileMenu, DeviceMenu, ViewMenu, FoldersMenu, HelpMenu };

    if (auto* model = MainTraitement::getInstance(); model != nullptr && model->mAdvancedMode)
        names.add (UpdateMenu);

    return names;
}

juce::PopupMenu MainComponent::getMenuForIndex (int, const juce::String& menuName)
{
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

juce::PopupMenu MainComponent::makeFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (QuitItem, "Quit");
    return menu;
}

juce::PopupMenu MainComponent::makeDeviceMenu()
{
    juce::PopupMenu menu;
    mDeviceMenuSerials.clear();

    auto* model = MainTraitement::getInstance();
    if (model == nullptr)
        return menu;

    const auto selected = model->getSerial();
    for (const auto& device : enumerateDevicesNow (*model))
    {
        menu.addItem (FirstDeviceItem + (int) mDeviceMenuSerials.size(),
                      makeDeviceMenuText (device),
                      true,
                      device.mSerial == selected);
        mDeviceMenuSerials.push_back (device.mSerial);
    }

    return menu;
}

juce::PopupMenu MainComponent::makeViewMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (EditWindowItem, "Edit window");
    menu.addSeparator();
    menu.addItem (PresetsManagerItem, "Presets manager");
    menu.addItem (MemoryManagerItem, "Memory manager");
    menu.addItem (SetupManagerItem, "Setup manager");
    return menu;
}

juce::PopupMenu MainComponent::makeFoldersMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (ImpulsesFolderItem, "Impulses");
    menu.addItem (PresetsFolderItem, "Presets");
    return menu;
}

juce::PopupMenu MainComponent::makeHelpMenu() const
{
    juce::PopupMenu menu;
    if (getUserManualFile().existsAsFile())
        menu.addItem (UserManualItem, "User manual");
    menu.addItem (WebSiteItem, "Go to Ambrel website");
    menu.addItem (AboutItem, "About");
    return menu;
}

juce::PopupMenu MainComponent::makeUpdateMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (UpdateFirmwareItem, "Update firmware");
    menu.addItem (UpdateSerialItem, "Update Serial");
    return menu;
}

void MainComponent::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    const auto menuName = getMenuBarNames()[topLevelMenuIndex];

    if (menuName == FileMenu)
    {
        if (menuItemID == QuitItem && mQuitProgram)
            mQuitProgram();
    }
    else if (menuName == DeviceMenu)
    {
        selectDeviceFromMenu (menuItemID - FirstDeviceItem);
    }
    else if (menuName == ViewMenu)
    {
        handleViewItem (menuItemID);
    }
    else if (menuName == FoldersMenu)
    {
        if (auto* model = MainTraitement::getInstance())
        {
            if (menuItemID == ImpulsesFolderItem)
                model->chooseFolder (UserImpulseFolderChoice);
            else if (menuItemID == PresetsFolderItem)
                model->chooseFolder (PresetFolderChoice);
        }
    }
    else if (menuName == HelpMenu)
    {
        handleHelpItem (menuItemID);
    }
    else if (menuName == UpdateMenu)
    {
        handleUpdateItem (menuItemID);
    }
}

void MainComponent::selectDeviceFromMenu (int itemIndex)
{
    auto* model = MainTraitement::getInstance();
    if (model == nullptr || itemIndex < 0 || itemIndex >= (int) mDeviceMenuSerials.size())
        return;

    // The item stands for the device it was built for: when that one has gone since, the
    // choice is dropped rather than landing on whatever took its place in the table.
    const auto devices = model->getDevices();
    const int index = findDevice (devices, mDeviceMenuSerials[(size_t) itemIndex]);
    if (index >= 0)
        selectDevice (*model, devices[(size_t) index]);
}

void MainComponent::handleViewItem (int itemId)
{
    clearPageRequests();

    if (itemId == PresetsManagerItem)
        gShowPresetsManager = true;
    else if (itemId == MemoryManagerItem)
        gShowMemoryManager = true;
    else if (itemId == SetupManagerItem)
        gShowSetupManager = true;
}

void MainComponent::handleHelpItem (int itemId)
{
    if (itemId == UserManualItem)
        openWithDefaultHandler (getUserManualFile());
    else if (itemId == WebSiteItem)
        juce::URL (MakerWebSite).launchInDefaultBrowser();
    else if (itemId == AboutItem)
        showAboutBox();
}

void MainComponent::handleUpdateItem (int itemId)
{
    if (itemId == UpdateFirmwareItem)
    {
        if (auto* writer = getWriter())
            writer->queueCommand ({ static_cast<int> (DeviceCommand::EnterFirmwareUpdate) });

        if (auto* model = MainTraitement::getInstance())
            model->mFirmwareUpdateRequested = true;
    }
    else if (itemId == UpdateSerialItem)
    {
        mSerialFormRequested = true;
    }
}

void MainComponent::showAboutBox()
{
    MessageService::get().showMessage ("About",
                                       juce::String (ApplicationName) + " v" + ApplicationVersion + "\n"
                                           + "Editor and librarian for the Corvane Pello, Orlo, HR-310 and KS-640.\n"
                                           + "Free software under the GNU General Public License, version 3.",
                                       juce::MessageBoxIconType::InfoIcon);
}

juce::File MainComponent::getUserManualFile()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getSiblingFile (ManualFolder)
        .getChildFile (ManualFileName);
}

//==============================================================================
bool MainComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    int step = 0;
    if (key.getKeyCode() == juce::KeyPress::pageUpKey)
        step = -1;
    else if (key.getKeyCode() == juce::KeyPress::pageDownKey)
        step = 1;
    else
        return false;

    if (auto* model = MainTraitement::getInstance())
    {
        const auto devices = enumerateDevicesNow (*model);
        const int index = stepDevice (devices, model->getSerial(), step);
        if (index >= 0)
            selectDevice (*model, devices[(size_t) index]);
    }

    return true;
}
