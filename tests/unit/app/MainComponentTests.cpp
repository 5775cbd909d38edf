#include "app/MainComponent.h"
#include "app/ShutDown.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/PageRequests.h"
#include "device/DeviceEnumerator.h"
#include "device/DeviceLink.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"
#include "device/QuitFlag.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "editors/SetupComponent.h"
#include "support/CentralModelFixture.h"
#include "support/DiskSyncs.h"
#include "support/FreshPass.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "updates/CorvaneUpdateComponent.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace
{
struct MenuLine
{
    int mId = 0;
    juce::String mText; // empty for a separator
    bool mTicked = false;

    bool operator== (const MenuLine& other) const
    {
        return mId == other.mId && mText == other.mText && mTicked == other.mTicked;
    }
};

void PrintTo (const MenuLine& line, std::ostream* os)
{
    *os << line.mId << " \"" << line.mText << "\"" << (line.mTicked ? " ticked" : "");
}

std::vector<MenuLine> walk (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({ item.isSeparator ? 0 : item.itemID, item.isSeparator ? juce::String() : item.text, item.isTicked });
    }
    return lines;
}
} // namespace

/** A main component over a central model without timers, with simulated devices, inside a
    document window that is never put on the desktop. */
class MainComponentTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        PageRequests::get().clear();
        HidBackend::install (mBackend);
    }

    void TearDown() override
    {
        EXPECT_TRUE (finishFreshPasses());
        mWindow = nullptr;
        mComponent = nullptr;
        releaseDeviceLink (2000);
        HidBackend::install (nullptr);
        PageRequests::get().clear();
        CentralModelFixture::TearDown();
    }

    /** A main component whose pictures are decoded: each page comes with the tick that
        chooses it. */
    MainComponent& component()
    {
        if (mComponent == nullptr)
        {
            for (const auto& picture : getEveryEmbeddedPicture())
                loadEmbeddedImage (picture);
            makeComponent();
        }
        return *mComponent;
    }

    MainComponent& makeComponent()
    {
        mWindow = nullptr;
        mComponent = std::make_unique<MainComponent> ([this]
                                                      { ++mQuitCalls; });
        mWindow = std::make_unique<juce::DocumentWindow> ("Telvo", juce::Colours::lightgrey, juce::DocumentWindow::allButtons, false);
        mWindow->setContentNonOwned (mComponent.get(), true);
        // The update checks have tests of their own; these ticks stay off the network.
        model().mUpdateAlert = false;
        return *mComponent;
    }

    juce::String windowTitle() const { return mWindow->getName(); }

    std::shared_ptr<SimulatedDevice> plug (DeviceModel model, int index = 0)
    {
        auto device = SimulatedDevice::create (model, index);
        mBackend->addDevice (device);
        return device;
    }

    void writeAdvancedConfig()
    {
        baseFolder().createDirectory();
        baseFolder().getChildFile ("Telvo.cfg").replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Telvo Version=\"2\"><Advanced/></Telvo>\n");
    }

    juce::PopupMenu menuNamed (const juce::String& name)
    {
        auto& menus = component().getMenus();
        return menus.getMenuForIndex (menus.getMenuBarNames().indexOf (name), name);
    }

    void choose (const juce::String& menu, int itemId)
    {
        auto& menus = component().getMenus();
        menus.menuItemSelected (itemId, menus.getMenuBarNames().indexOf (menu));
    }

    // What the supervisor does once it has a device: selected and connected, data arriving.
    void connect (const DeviceEntry& device, DeviceMode mode, int major, int minor)
    {
        auto& central = model();
        central.setDevices ({ device });
        central.setSerial (device.mSerial);
        central.setDeviceName (device.mName);
        central.mDeviceModel = device.mModel;
        central.mDeviceMode = mode;
        central.mDeviceVersion = DeviceVersion {}.withFirmware (major, minor);
        central.mDataReceived = true;
        DeviceReaderThread::getInstance (false)->mFirstReportTime = 1; // long ago
    }

    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
    std::unique_ptr<MainComponent> mComponent;
    std::unique_ptr<juce::DocumentWindow> mWindow;
    int mQuitCalls = 0;
};

TEST_F (MainComponentTest, StartsWithTheBackgroundAndNoDevice)
{
    auto& main = component();
    EXPECT_EQ (windowTitle(), "Telvo");
    EXPECT_EQ (main.getShownPage(), MainPage::None);
    EXPECT_EQ (main.getWidth(), 492 - 2);
    EXPECT_EQ (main.getHeight(), 350 - 4);

    main.timerCallback();

    EXPECT_EQ (windowTitle(), "Corvane Telvo ");
    EXPECT_EQ (main.getStatusText(), "No device connected");
    EXPECT_EQ (gCurrentPage, MainPage::None);
    EXPECT_EQ (main.getShownPageComponent(), nullptr);

    // Sized by the background picture, which is the front panel's 492 x 350.
    EXPECT_EQ (main.getWidth(), 492);
    EXPECT_EQ (main.getHeight(), 350);
}

TEST_F (MainComponentTest, TitleNamesTheSelectedDeviceAndFollowsItsReturn)
{
    struct TitleCase
    {
        DeviceModel mModel;
        const char* mName;
        const char* mTitle;
    };

    const TitleCase cases[] = {
        { DeviceModel::Pello, "Bench", "Corvane Pello - Bench" },
        { DeviceModel::Orlo, "Bass rig", "Corvane Orlo - Bass rig" },
        { DeviceModel::HR310, "Studio A", "Corvane HR-310 - Studio A" },
        { DeviceModel::KS640, "02001001", "Corvane KS-640 - 02001001" },
        { DeviceModel::None, "Mystery", "Corvane Mystery" },
        { DeviceModel::HR310, "", "Corvane Telvo " },
    };

    auto& main = component();
    for (const auto& c : cases)
    {
        connect ({ c.mModel, "01009999", c.mName }, DeviceMode::Normal, 2, 3);
        main.timerCallback();
        EXPECT_EQ (windowTitle(), c.mTitle);
    }

    // Unplugged: the table empties. Plugged in again under the same name: named again.
    connect ({ DeviceModel::HR310, "01009999", "Studio A" }, DeviceMode::Normal, 2, 3);
    main.timerCallback();
    model().setDevices ({});
    main.timerCallback();
    EXPECT_EQ (windowTitle(), "Corvane Telvo ");
    EXPECT_EQ (main.getStatusText(), "No device connected");

    model().setDevices ({ { DeviceModel::HR310, "01009999", "Studio A" } });
    main.timerCallback();
    EXPECT_EQ (windowTitle(), "Corvane HR-310 - Studio A");
}

TEST_F (MainComponentTest, TitleTakesModelAndNameFromOneDeviceEntry)
{
    auto& main = component();
    connect ({ DeviceModel::HR310, "01001001", "Studio A" }, DeviceMode::Normal, 2, 3);
    model().setDevices ({ { DeviceModel::HR310, "01001001", "Studio A" }, { DeviceModel::KS640, "02001001", "Stage" } });

    // Half-way through a change of device: the serial has moved on, the model and name not yet.
    model().setSerial ("02001001");
    main.timerCallback();
    EXPECT_EQ (windowTitle(), "Corvane KS-640 - Stage");

    // The selected device has left the table: no other device's name is put up.
    model().setDevices ({ { DeviceModel::HR310, "01001001", "Studio A" } });
    main.timerCallback();
    EXPECT_EQ (windowTitle(), "Corvane Telvo ");
}

TEST_F (MainComponentTest, StatusFollowsTheConnection)
{
    auto& main = component();
    const DeviceEntry hr { DeviceModel::HR310, "01001001", "Studio" };

    model().setDevices ({ hr });
    main.timerCallback();
    EXPECT_EQ (main.getStatusText(), "Waiting for connection...");

    connect (hr, DeviceMode::Normal, 1, 9);
    main.timerCallback();
    EXPECT_EQ (main.getStatusText(), "Incompatible firmware version.\nPlease update your Corvane.");
    EXPECT_EQ (gCurrentPage, MainPage::None);

    connect ({ DeviceModel::HR310, "FFFFFFFF", "FFFFFFFF" }, DeviceMode::Normal, 2, 0);
    main.timerCallback();
    EXPECT_EQ (main.getStatusText(), "No serial...");
    EXPECT_EQ (gCurrentPage, MainPage::None);

    // A compatible device: its editor is chosen and shown at its size.
    connect (hr, DeviceMode::Normal, 2, 0);
    main.timerCallback();
    EXPECT_EQ (gCurrentPage, MainPage::HR310Editor);
    EXPECT_EQ (main.getShownPage(), MainPage::HR310Editor);
    ASSERT_NE (main.getShownPageComponent(), nullptr);
    EXPECT_EQ (main.getWidth(), main.getShownPageComponent()->getWidth());
}

TEST_F (MainComponentTest, BuildsAPageOnlyOnceEveryPictureIsDecoded)
{
    const auto pictures = getEveryEmbeddedPicture();
    const auto allDecoded = [&pictures]
    { return std::all_of (pictures.begin(), pictures.end(), isEmbeddedImageDecoded); };
    const DeviceEntry hr { DeviceModel::HR310, "01001001", "Studio" };

    // Chosen while the pictures are being decoded, then left before they are: never built.
    releaseDecodedPictures();
    auto& main = makeComponent();
    connect (hr, DeviceMode::Normal, 2, 0);
    main.timerCallback();
    EXPECT_EQ (main.getShownPage(), MainPage::HR310Editor);
    model().setDevices ({});
    main.timerCallback();
    EXPECT_EQ (main.getStatusText(), "No device connected");
    ASSERT_TRUE (runMessagesUntil (allDecoded));
    EXPECT_TRUE (runPendingMessages());
    EXPECT_EQ (main.getShownPage(), MainPage::None);
    EXPECT_EQ (main.getShownPageComponent(), nullptr);

    // Chosen while they are being decoded: the background and the status text stand meanwhile,
    // and the page comes once they are all decoded.
    releaseDecodedPictures();
    auto& fresh = makeComponent();
    connect (hr, DeviceMode::Normal, 2, 0);
    fresh.timerCallback();
    EXPECT_EQ (fresh.getShownPage(), MainPage::HR310Editor);
    bool decodedWhenBuilt = false;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
                                       if (fresh.getShownPageComponent() == nullptr)
                                       {
                                           EXPECT_EQ (fresh.getWidth(), 492);
                                           return false;
                                       }
                                       decodedWhenBuilt = allDecoded();
                                       return true; }));
    EXPECT_TRUE (decodedWhenBuilt);
    EXPECT_EQ (fresh.getWidth(), fresh.getShownPageComponent()->getWidth());
}

TEST_F (MainComponentTest, ShowsOneBuiltPageAtATime)
{
    auto& main = component();
    const DeviceEntry hr { DeviceModel::HR310, "01001001", "Studio" };

    // The loader of the device: the firmware page is built and shown, alone with the label.
    connect (hr, DeviceMode::Update, 2, 0);
    main.timerCallback();
    ASSERT_EQ (main.getShownPage(), MainPage::FirmwareUpdate);
    juce::Component::SafePointer<juce::Component> page (main.getShownPageComponent());
    ASSERT_NE (dynamic_cast<CorvaneUpdateComponent*> (page.getComponent()), nullptr);
    EXPECT_EQ (main.getNumChildComponents(), 2);
    EXPECT_EQ (main.getBounds().getWidth(), page->getWidth());

    // Later ticks keep the same page.
    main.timerCallback();
    EXPECT_EQ (main.getShownPageComponent(), page.getComponent());

    // Back in normal mode: the firmware page goes and the editor takes its place.
    connect (hr, DeviceMode::Normal, 2, 0);
    main.timerCallback();
    EXPECT_EQ (page.getComponent(), nullptr);
    EXPECT_EQ (main.getShownPage(), MainPage::HR310Editor);
    EXPECT_NE (main.getShownPageComponent(), nullptr);
    EXPECT_EQ (main.getNumChildComponents(), 2);
}

TEST_F (MainComponentTest, SetupRequestShowsTheSetupPageUntilItsCloseButton)
{
    auto& main = component();
    for (auto deviceModel : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
    {
        SCOPED_TRACE (getModelDisplayName (deviceModel));
        connect ({ deviceModel, "01001001", "Studio" }, DeviceMode::Normal, 2, 20);
        main.timerCallback();
        EXPECT_NE (main.getShownPage(), MainPage::Setup);

        // View > Setup manager raises the request; the next tick builds the page at its size.
        choose ("View", 2);
        main.timerCallback();
        ASSERT_EQ (main.getShownPage(), MainPage::Setup);
        auto* setup = dynamic_cast<SetupComponent*> (main.getShownPageComponent());
        ASSERT_NE (setup, nullptr);
        EXPECT_EQ (main.getWidth(), isHRFamily (deviceModel) ? 777 : 492);

        // Its close button ends the request, and the next tick deletes it.
        juce::Component::SafePointer<juce::Component> page (setup);
        setup->buttonClicked (&setup->getQuitButton());
        EXPECT_FALSE (PageRequests::get().isRequested (RequestedPage::Setup));
        main.timerCallback();
        EXPECT_EQ (page.getComponent(), nullptr);
        EXPECT_NE (main.getShownPage(), MainPage::Setup);
    }
}

TEST_F (MainComponentTest, HRFamilyLibrariansAskForTheDeviceInformationFirst)
{
    // A writer that is never enabled keeps what is queued, so the request stays visible.
    auto* writer = DeviceWriterThread::getInstance (false);
    const std::set<MainPage> asking { MainPage::HR310Impulses, MainPage::HR310Presets, MainPage::KS640Impulses, MainPage::KS640Presets };

    for (int i = 1; i < MainPageCount; ++i)
    {
        const auto page = static_cast<MainPage> (i);
        component().showPage (MainPage::None);
        auto before = writer->getQueuePosition();

        // The request goes first: such a page is built by a later step, the others at once.
        component().showPage (page);
        const bool asks = asking.count (page) == 1;
        EXPECT_EQ (writer->getQueuePosition() > before, asks) << i;
        EXPECT_EQ (component().getShownPage(), page);
        EXPECT_EQ (component().getShownPageComponent() == nullptr, asks) << i;

        // Shown again on the next tick: nothing more is asked.
        before = writer->getQueuePosition();
        component().showPage (page);
        EXPECT_EQ (writer->getQueuePosition(), before) << i;
    }

    // Another page chosen before the step: the librarian is never built.
    component().showPage (MainPage::HR310Presets);
    component().showPage (MainPage::None);
    auto marker = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (100, [marker]
                                 { *marker = true; });
    ASSERT_TRUE (runMessagesUntil ([marker]
                                   { return *marker; }));
    EXPECT_EQ (component().getShownPageComponent(), nullptr);
    EXPECT_EQ (component().getShownPage(), MainPage::None);
}

TEST_F (MainComponentTest, AnHRFamilyLibrarianIsBuiltByTheStepAfterItsRequest)
{
    struct Case
    {
        DeviceModel mModel;
        int mMinor;
        RequestedPage mRequest;
        MainPage mPage;
    };

    const Case cases[] = {
        { DeviceModel::HR310, 0, RequestedPage::Memory, MainPage::HR310Impulses },
        { DeviceModel::HR310, 0, RequestedPage::Presets, MainPage::HR310Presets },
        { DeviceModel::KS640, 14, RequestedPage::Memory, MainPage::KS640Impulses },
        { DeviceModel::KS640, 14, RequestedPage::Presets, MainPage::KS640Presets },
    };

    auto& main = component(); // it clears the page requests when it is made
    for (const auto& c : cases)
    {
        // The connection makes every tick choose the librarian.
        connect ({ c.mModel, "00000001", "Device" }, DeviceMode::Normal, 2, c.mMinor);
        PageRequests::get().clear();
        PageRequests::get().request (c.mRequest);
        main.showPage (MainPage::None);

        main.timerCallback();
        EXPECT_EQ (main.getShownPage(), c.mPage);
        EXPECT_EQ (main.getShownPageComponent(), nullptr);
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return main.getShownPageComponent() != nullptr; }))
            << (int) c.mPage;
        EXPECT_EQ (main.getShownPage(), c.mPage);
    }
}

TEST_F (MainComponentTest, MenusWalkedItemByItem)
{
    const std::map<juce::String, std::vector<MenuLine>> standard {
        { "File", { { 1, "Quit" } } },
        { "Device", {} }, // no device present
        { "View", { { 1, "Edit window" }, { 0, "" }, { 3, "Presets manager" }, { 4, "Memory manager" }, { 2, "Setup manager" } } },
        { "Folders", { { 102, "Impulses" }, { 103, "Presets" } } },
        { "Help", { { 3, "Go to Ambrel website" }, { 4, "Check for updates" }, { 1, "About" } } },
    };
    const std::vector<MenuLine> update { { 6, "Update firmware" }, { 12, "Update Serial" } };

    for (bool advanced : { false, true })
    {
        // The Device menu's pass of the round before has ended: it would make a model of its own.
        ASSERT_TRUE (finishFreshPasses());
        CentralModel::resetForTests();
        mComponent = nullptr;
        mWindow = nullptr;
        if (advanced)
            writeAdvancedConfig();

        auto& main = component().getMenus();
        juce::StringArray expectedNames { "File", "Device", "View", "Folders", "Help" };
        if (advanced)
            expectedNames.add ("Update");
        ASSERT_EQ (main.getMenuBarNames(), expectedNames) << advanced;

        for (int index = 0; index < expectedNames.size(); ++index)
        {
            const auto& name = expectedNames[index];
            const auto lines = walk (main.getMenuForIndex (index, name));
            EXPECT_EQ (lines, name == "Update" ? update : standard.at (name)) << name << " " << advanced;
        }
    }
}

TEST_F (MainComponentTest, HelpOffersTheManualOnlyWhenItExists)
{
    const auto manual = MainMenus::getUserManualFile();
    ASSERT_EQ (manual.getParentDirectory().getFileName(), "Docs");
    ASSERT_EQ (manual.getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory());
    ASSERT_FALSE (manual.exists());

    const std::vector<MenuLine> withoutManual { { 3, "Go to Ambrel website" }, { 4, "Check for updates" }, { 1, "About" } };
    EXPECT_EQ (walk (menuNamed ("Help")), withoutManual);

    manual.create();
    const auto withManual = walk (menuNamed ("Help"));
    manual.getParentDirectory().deleteRecursively();

    EXPECT_EQ (withManual, (std::vector<MenuLine> { { 2, "User manual" }, { 3, "Go to Ambrel website" }, { 4, "Check for updates" }, { 1, "About" } }));
}

TEST_F (MainComponentTest, AboutBoxGoesThroughTheMessageService)
{
    RecordingMessageService messages;
    choose ("Help", 1);

    ASSERT_EQ (messages.getCalls().size(), 1u);
    EXPECT_EQ (messages.getCalls()[0].mTitle, "About");
    EXPECT_TRUE (messages.getCalls()[0].mText.startsWith ("Corvane Telvo v"));
    EXPECT_EQ (juce::StringArray::fromLines (messages.getCalls()[0].mText).size(), 3);
}

TEST_F (MainComponentTest, WithoutWebSiteOrUpdateServerHelpSaysHowToSetThem)
{
    RecordingMessageService messages;

    // Nothing set, or a site that is no web address: nothing is opened, the box says how.
    for (const auto* site : { "", "file:///etc/passwd", "javascript:alert(1)" })
    {
        SCOPED_TRACE (site);
        messages.clear();
        model().mWebSite = site;
        choose ("Help", 3);
        ASSERT_EQ (messages.getCalls().size(), 1u);
        EXPECT_EQ (messages.getCalls()[0].mText, MainMenus::noWebSiteText (model()));
        EXPECT_TRUE (messages.getCalls()[0].mText.contains ("<WebSite Address="));
    }

    messages.clear();
    choose ("Help", 4);
    ASSERT_EQ (messages.getCalls().size(), 1u);
    EXPECT_EQ (messages.getCalls()[0].mText, UpdateChecks::noUpdateServerText (model()));
    EXPECT_EQ (component().getUpdateChecks().getManualCheckCount(), 0);
}

TEST_F (MainComponentTest, TelvoCfgTroubleIsToldOnceAtStartAndOnTheErrorOutputAtQuit)
{
    RecordingMessageService messages;
    const auto config = baseFolder().getChildFile ("Telvo.cfg");
    auto blockConfig = [&config] // a folder in its way
    { EXPECT_TRUE (config.deleteFile() && config.getChildFile ("keep").create().wasOk()); };

    blockConfig();
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
        component().timerCallback();
        return ! messages.getCalls().empty(); }));
    component().timerCallback();
    std::ostringstream quitOutput;
    shutDownTelvo (&component(), quitOutput);

    ASSERT_EQ (messages.getCalls().size(), 1u);
    EXPECT_EQ (messages.getCalls()[0].mTitle, "Telvo.cfg");
    EXPECT_TRUE (messages.getCalls()[0].mText.contains ("could not be written"));
    EXPECT_EQ (quitOutput.str(), "") << "told already";

    // A file that turns unwritable during the session is told when the program quits, on the
    // error output: nothing modal opens during the shut-down.
    CentralModel::resetForTests();
    mComponent = nullptr;
    mWindow = nullptr;
    messages.clear();
    config.deleteRecursively();
    component().timerCallback();
    EXPECT_TRUE (messages.getCalls().empty());

    blockConfig();
    shutDownTelvo (&component(), quitOutput);
    EXPECT_TRUE (messages.getCalls().empty());
    EXPECT_NE (quitOutput.str().find ("Telvo.cfg could not be written"), std::string::npos) << quitOutput.str();
}

TEST_F (MainComponentTest, ATelvoCfgTheDiskDoesNotConfirmIsToldByATickOrAtQuitOnTheErrorOutput)
{
    RecordingMessageService messages;
    DiskSyncs syncs;
    syncs.open();
    syncs.fail (baseFolder().getChildFile ("Telvo.cfg"));

    // The defaults of the first start: the disk's answer comes after the save, and a tick tells it.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
        component().timerCallback();
        return ! messages.getCalls().empty(); }));
    ASSERT_EQ (messages.getCalls().size(), 1u);
    EXPECT_EQ (messages.getCalls()[0].mTitle, "Telvo.cfg");
    EXPECT_TRUE (messages.getCalls()[0].mText.contains ("the disk did not confirm it"));

    // The next session's only save is the last one: told on the error output, nothing modal.
    mComponent = nullptr;
    mWindow = nullptr;
    CentralModel::resetForTests();
    messages.clear();
    component().timerCallback();
    std::ostringstream quitOutput;
    shutDownTelvo (&component(), quitOutput);
    EXPECT_TRUE (messages.getCalls().empty());
    EXPECT_NE (quitOutput.str().find ("the disk did not confirm it"), std::string::npos) << quitOutput.str();
    EXPECT_FALSE (syncs.wasOnMessageThread());
}

TEST_F (MainComponentTest, ViewMenuSetsOnePageRequest)
{
    struct ViewCase
    {
        int mItem;
        bool mMemory, mPresets, mSetup;
    };

    const ViewCase cases[] = { { 3, false, true, false }, { 4, true, false, false }, { 2, false, false, true }, { 1, false, false, false } };

    for (const auto& c : cases)
    {
        for (auto page : { RequestedPage::Memory, RequestedPage::Presets, RequestedPage::Setup })
            PageRequests::get().request (page);
        choose ("View", c.mItem);
        EXPECT_EQ (PageRequests::get().isRequested (RequestedPage::Memory), c.mMemory) << c.mItem;
        EXPECT_EQ (PageRequests::get().isRequested (RequestedPage::Presets), c.mPresets) << c.mItem;
        EXPECT_EQ (PageRequests::get().isRequested (RequestedPage::Setup), c.mSetup) << c.mItem;
    }
}

TEST_F (MainComponentTest, FileQuitAsksTheProgramToQuit)
{
    choose ("File", 1);
    EXPECT_EQ (mQuitCalls, 1);
}

TEST_F (MainComponentTest, UpdateFirmwareQueuesTheCommandAndRequestsTheUpdate)
{
    writeAdvancedConfig();
    choose ("Update", 6);

    EXPECT_TRUE (model().mFirmwareUpdateRequested);
    EXPECT_TRUE (DeviceWriterThread::getInstance (false)->isCommandQueued ((int) DeviceCommand::EnterFirmwareUpdate));
}

TEST_F (MainComponentTest, DeviceMenuListsThePresentDevicesAndTicksTheSelectedOne)
{
    auto pello = plug (DeviceModel::Pello);
    auto hr = plug (DeviceModel::HR310);
    auto ks = plug (DeviceModel::KS640, 1);
    model().setSerial (hr->getInfo().mSerial);

    // A menu bar of its own, which records the menus it is asked to show again.
    std::vector<std::vector<MenuLine>> shownAgain;
    MainMenus::Callbacks callbacks;
    std::unique_ptr<MainMenus> menus;
    callbacks.mShowMenuAgain = [&] (int index)
    {
        menus->menuBarActivated (false);
        shownAgain.push_back (walk (menus->getMenuForIndex (index, menus->getMenuBarNames()[index])));
    };
    menus = std::make_unique<MainMenus> (callbacks);
    const int deviceMenu = menus->getMenuBarNames().indexOf ("Device");

    const std::vector<MenuLine> expected {
        { 100, pello->getInfo().mName + " - Pello", false },
        { 101, hr->getInfo().mName + " - HR-310", true },
        { 102, ks->getInfo().mName + " - KS-640", false },
    };

    // Nothing was enumerated before: the menu opens at once with the table as it stands, and
    // is shown again once its pass has found the present devices. That showing asks for no
    // further pass.
    EXPECT_TRUE (walk (menus->getMenuForIndex (deviceMenu, "Device")).empty());
    ASSERT_TRUE (finishFreshPasses());
    ASSERT_EQ (shownAgain.size(), 1u);
    EXPECT_EQ (shownAgain[0], expected);
    EXPECT_EQ (DeviceEnumerator::getFreshPassesUnderWay(), 0);

    // Opened again, with nothing changed: its pass leaves it as it is.
    EXPECT_EQ (walk (menus->getMenuForIndex (deviceMenu, "Device")), expected);
    ASSERT_TRUE (finishFreshPasses());
    EXPECT_EQ (shownAgain.size(), 1u);

    // A new device, but the menu is closed (or another one opened) before the pass ends:
    // nothing is shown.
    plug (DeviceModel::Orlo, 2);
    menus->getMenuForIndex (deviceMenu, "Device");
    menus->menuBarActivated (false);
    ASSERT_TRUE (finishFreshPasses());
    menus->getMenuForIndex (deviceMenu, "Device");
    menus->getMenuForIndex (0, "File");
    ASSERT_TRUE (finishFreshPasses());
    EXPECT_EQ (shownAgain.size(), 1u);
}

TEST_F (MainComponentTest, DeviceMenuSelectsTheDeviceItWasBuiltFor)
{
    auto pello = plug (DeviceModel::Pello);
    auto hr = plug (DeviceModel::HR310);
    auto ks = plug (DeviceModel::KS640);
    model().setSerial (pello->getInfo().mSerial);
    model().mDeviceModel = DeviceModel::Pello;
    model().mDataReceived = true;
    runFreshPassToItsEnd();

    menuNamed ("Device");
    choose ("Device", 102);

    EXPECT_EQ (model().getSerial(), ks->getInfo().mSerial);
    EXPECT_EQ (model().mDeviceModel, DeviceModel::KS640);
    EXPECT_EQ (model().getDeviceName(), ks->getInfo().mName);
    EXPECT_TRUE (model().mReconnectRequested);
    EXPECT_FALSE (model().mDataReceived); // the old device's state was forgotten

    // Choosing the selected device again still forces a reconnect.
    model().mReconnectRequested = false;
    menuNamed ("Device");
    choose ("Device", 102);
    EXPECT_EQ (model().getSerial(), ks->getInfo().mSerial);
    EXPECT_TRUE (model().mReconnectRequested);

    // The HR-310 goes between the menu's opening and the choice: the KS-640 moves up to its
    // place in the table, but the item meant the HR-310, so nothing happens.
    model().mReconnectRequested = false;
    menuNamed ("Device");
    ASSERT_TRUE (finishFreshPasses());
    mBackend->removeDevice (hr);
    runFreshPassToItsEnd();
    ASSERT_EQ (model().getDevices().size(), 2u);
    choose ("Device", 101);
    EXPECT_EQ (model().getSerial(), ks->getInfo().mSerial);
    EXPECT_FALSE (model().mReconnectRequested);
}

TEST_F (MainComponentTest, PageKeysStepThroughTheDevicesAndWrap)
{
    std::vector<juce::String> serials;
    for (auto model : { DeviceModel::Pello, DeviceModel::HR310, DeviceModel::KS640 })
        serials.push_back (plug (model)->getInfo().mSerial);

    const juce::KeyPress pageUp (juce::KeyPress::pageUpKey);
    const juce::KeyPress pageDown (juce::KeyPress::pageDownKey);

    struct KeyCase
    {
        int mFrom;
        const juce::KeyPress* mKey;
        int mTo;
    };

    const KeyCase cases[] = {
        { 2, &pageDown, 0 },
        { 0, &pageDown, 1 },
        { 1, &pageDown, 2 },
        { 0, &pageUp, 2 },
        { 2, &pageUp, 1 },
        { 1, &pageUp, 0 },
    };

    for (const auto& c : cases)
    {
        model().setSerial (serials[(size_t) c.mFrom]);
        model().mReconnectRequested = false;

        // The key is handled at once; the step is taken once its pass has found the devices.
        EXPECT_TRUE (component().keyPressed (*c.mKey, &component()));
        EXPECT_FALSE (model().mReconnectRequested);
        ASSERT_TRUE (finishFreshPasses());
        EXPECT_EQ (model().getSerial(), serials[(size_t) c.mTo]) << c.mFrom << " " << c.mKey->getTextDescription();
        EXPECT_TRUE (model().mReconnectRequested);
    }
}

TEST_F (MainComponentTest, PageKeysLeaveALoneOrUnknownSelectionAlone)
{
    const juce::KeyPress pageDown (juce::KeyPress::pageDownKey);
    auto hr = plug (DeviceModel::HR310);

    model().setSerial (hr->getInfo().mSerial);
    EXPECT_TRUE (component().keyPressed (pageDown, &component()));
    ASSERT_TRUE (finishFreshPasses());
    EXPECT_EQ (model().getSerial(), hr->getInfo().mSerial);
    EXPECT_FALSE (model().mReconnectRequested);

    plug (DeviceModel::Pello);
    model().setSerial ("01999999"); // selected, but no longer present
    EXPECT_TRUE (component().keyPressed (pageDown, &component()));
    ASSERT_TRUE (finishFreshPasses());
    EXPECT_EQ (model().getSerial(), "01999999");
    EXPECT_FALSE (model().mReconnectRequested);

    EXPECT_FALSE (component().keyPressed (juce::KeyPress (juce::KeyPress::homeKey), &component()));
}
