// The main window on the virtual display over a simulated HR-310, driven through the X server
// as a user would: one box has the input at a time. A Telvo.cfg alert at start and the firmware
// prompt open one after the other, each taking the clicks and keys meant for it, and the menus
// work afterwards; a prompt that arrives over an open menu or the preset list dismisses it
// first; a menu opened while the first page is built keeps working.
#include "app/MainComponent.h"
#include "app/TelvoWindow.h"
#include "controls/AlertQueue.h"
#include "controls/PageRequests.h"
#include "editors/EditorPage.h"
#include "support/DesktopWindowScope.h"
#include "support/LiveConnectionFixture.h"
#include "support/MessageLoopWaits.h"
#include "support/ScreenScript.h"

namespace
{
constexpr int ConnectMs = 30000;
constexpr int FirmwareFileSize = 5000;
constexpr int CutConfigSize = 70;
const juce::String ConfigNoticeStart ("Telvo.cfg could not be read");
const juce::String FirmwareOnDiskHeadline ("A new firmware version is available on your computer.\n\n");

juce::Component* findConfigAlert()
{
    for (auto* alert : ScreenScript::getShowingAlerts())
        if (ScreenScript::getMessageOf (*alert).startsWith (ConfigNoticeStart))
            return alert;
    return nullptr;
}

/** Counts the moments at which the update prompt shows while an alert does: two boxes at once. */
class PromptUnderAlertWatch : private juce::Timer
{
public:
    explicit PromptUnderAlertWatch (MainComponent& main)
        : mMain (main)
    {
        startTimer (5);
    }

    ~PromptUnderAlertWatch() override { stopTimer(); }

    int getOverlaps() const { return mOverlaps; }

private:
    void timerCallback() override
    {
        auto* prompt = mMain.getUpdateChecks().getPrompt();
        if (prompt != nullptr && prompt->isShowing() && ! ScreenScript::getShowingAlerts().empty())
            ++mOverlaps;
    }

    MainComponent& mMain;
    int mOverlaps = 0;
};
} // namespace

class OneBoxAtATime : public LiveConnectionFixture
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();

        // A newer firmware for the HR-310 in the download folder.
        const auto binaries = mFolder.getFolder().getChildFile ("Binaries");
        ASSERT_TRUE (binaries.createDirectory());
        juce::MemoryBlock part (FirmwareFileSize);
        for (size_t i = 0; i < part.getSize(); ++i)
            part[i] = (char) (i % 251);
        for (const auto* extension : { ".fwa", ".fwb" })
            ASSERT_TRUE (binaries.getChildFile (juce::String ("Corvane_HR310_v9_9") + extension).replaceWithData (part.getData(), part.getSize()));
    }

    void TearDown() override
    {
        mWindow = nullptr;
        LiveConnectionFixture::TearDown();
    }

    juce::File configFile() const { return mFolder.getFolder().getChildFile ("Telvo.cfg"); }

    /** Telvo.cfg as the program writes it at its first start, cut after 70 bytes. */
    void cutConfig()
    {
        ASSERT_NE (CentralModel::getInstance(), nullptr);
        CentralModel::resetForTests();
        juce::MemoryBlock whole;
        ASSERT_TRUE (configFile().loadFileAsData (whole));
        ASSERT_GT (whole.getSize(), (size_t) CutConfigSize);
        ASSERT_TRUE (configFile().replaceWithData (whole.getData(), (size_t) CutConfigSize));
    }

    void writeConfigWithoutUpdateAlerts()
    {
        ASSERT_TRUE (configFile().replaceWithText ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><UpdateAlert value=\"0\"/></Telvo>\n"));
    }

    bool firmwareKnown()
    {
        return model().mDeviceVersion.load().getFirmwareMajor() != DeviceVersion::NotReported;
    }

    /** The HR-310 connected, with its firmware reported. */
    void connectHR310()
    {
        mDevice = plug (DeviceModel::HR310);
        ASSERT_TRUE (runUntil ([this]
                               { return isConnectedTo (mDevice) && firmwareKnown(); },
                               ConnectMs));
    }

    void openWindow()
    {
        mWindow = std::make_unique<TelvoWindow> ([this]
                                                 { ++mQuitRequests; });
    }

    MainComponent& main() { return *mWindow->getMainComponent(); }
    UpdateDialogComponent* prompt() { return main().getUpdateChecks().getPrompt(); }

    /** The prompt shows, is modal and has the keyboard. */
    bool promptHasTheInput()
    {
        auto* shown = prompt();
        return shown != nullptr && shown->isShowing() && shown->isCurrentlyModal (false) && shown->hasKeyboardFocus (true);
    }

    bool promptClosed()
    {
        return prompt() == nullptr || prompt()->getState() == UpdateDialogComponent::State::Closed;
    }

    bool editorShown()
    {
        return main().getShownPage() == MainPage::HR310Editor && main().getShownPageComponent() != nullptr;
    }

    juce::MenuBarComponent& menuBar()
    {
        auto* bar = dynamic_cast<juce::MenuBarComponent*> (mWindow->getMenuBarComponent());
        jassert (bar != nullptr);
        return *bar;
    }

    /** A click on the title of the menu bar's menu at index. */
    void clickMenuTitle (int index)
    {
        auto& bar = menuBar();
        auto* title = bar.getChildComponent (index);
        ASSERT_NE (title, nullptr);
        ScreenScript::clickOnScreen (bar, title->getBounds().getCentre());
    }

    /** The steps after the prompt has taken the input and a Return was typed: the Return went to
        the prompt (its INSTALL asks for the device's restart), and its LATER closes it; then
        afterClosed. */
    std::vector<ScreenScript::Step> answerPromptWithKeysThenLater (std::function<void()> afterClosed = {})
    {
        return {
            { "the Return typed has reached the prompt: INSTALL shows the restart", [this]
              { return prompt() != nullptr && prompt()->getState() == UpdateDialogComponent::State::WaitingForRestart; },
              [this]
              { ScreenScript::clickOnScreen (prompt()->getNoButton()); } },
            { "LATER has closed the prompt", [this]
              { return promptClosed(); },
              std::move (afterClosed) },
        };
    }

    DesktopWindowScope mDesktop;
    std::shared_ptr<SimulatedDevice> mDevice;
    std::unique_ptr<TelvoWindow> mWindow;
    int mQuitRequests = 0;
};

TEST_F (OneBoxAtATime, AnUnreadableConfigAndANewerFirmwareOpenOneBoxAfterTheOther)
{
    cutConfig();
    connectHR310();
    openWindow();
    PromptUnderAlertWatch watch (main());

    std::vector<ScreenScript::Step> steps {
        { "the Telvo.cfg alert shows", []
          { return findConfigAlert() != nullptr; },
          [this]
          {
              // The main timer fires inside the alert's loop, as it does every 100 ms: the
              // firmware prompt, which the device's firmware calls for, waits.
              main().timerCallback();
              main().timerCallback();
              EXPECT_TRUE (prompt() == nullptr || ! prompt()->isShowing());

              auto* ok = ScreenScript::findButton (*findConfigAlert(), "OK");
              ASSERT_NE (ok, nullptr);
              ScreenScript::clickOnScreen (*ok);
          } },
        { "OK has closed the alert, and the firmware prompt has the input", [this]
          { return findConfigAlert() == nullptr && promptHasTheInput(); },
          [this]
          {
              EXPECT_EQ (prompt()->getMessage(), FirmwareOnDiskHeadline);
              ScreenScript::pressKey ("Return");
          } },
    };
    for (auto& step : answerPromptWithKeysThenLater ([this]
                                                     { clickMenuTitle (0); }))
        steps.push_back (std::move (step));
    steps.push_back ({ "the File menu opens", ScreenScript::isMenuShowing, []
                       { ScreenScript::pressKey ("Escape"); } });
    steps.push_back ({ "Escape has closed the File menu", []
                       { return ! ScreenScript::isMenuShowing(); },
                       {} });

    ScreenScript script (std::move (steps));
    ASSERT_TRUE (script.runUntilDone());

    EXPECT_EQ (script.getMostAlertsAtOnce(), 1);
    EXPECT_EQ (watch.getOverlaps(), 0);
    EXPECT_EQ (mQuitRequests, 0);
    EXPECT_EQ (AlertQueue::getQueuedCount(), 0);
}

TEST_F (OneBoxAtATime, APromptArrivingOverAMenuOrThePresetListDismissesItAndTakesTheKeys)
{
    writeConfigWithoutUpdateAlerts();
    connectHR310();
    openWindow();
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return editorShown(); }));
    auto* editor = dynamic_cast<EditorPage*> (main().getShownPageComponent());
    ASSERT_NE (editor, nullptr);
    auto* presets = editor->getPresetCombo();
    ASSERT_NE (presets, nullptr);

    struct Case
    {
        const char* mName;
        std::function<void()> mOpen;
    };
    const std::vector<Case> cases {
        { "the File menu", [this]
          { menuBar().showMenu (0); } },
        { "the preset list", [presets]
          { presets->showPopup(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        c.mOpen();
        ASSERT_TRUE (runMessagesUntil (ScreenScript::isMenuShowing));
        const int presetBefore = mDevice->getState().mSelectedPreset;

        // The firmware check runs on the next tick once update alerts are on.
        model().mFirmwareCheckDone = false;
        model().mUpdateAlert = true;

        std::vector<ScreenScript::Step> steps {
            { "the prompt has the input and the menu has gone", [this]
              { return promptHasTheInput(); },
              []
              {
                  EXPECT_FALSE (ScreenScript::isMenuShowing());
                  ScreenScript::pressKey ("Return");
              } },
        };
        for (auto& step : answerPromptWithKeysThenLater())
            steps.push_back (std::move (step));

        ScreenScript script (std::move (steps));
        ASSERT_TRUE (script.runUntilDone());

        model().mUpdateAlert = false;
        EXPECT_FALSE (ScreenScript::isMenuShowing());
        EXPECT_EQ (mDevice->getState().mSelectedPreset, presetBefore);
        EXPECT_EQ (mQuitRequests, 0);
        EXPECT_EQ (main().getShownPageComponent(), editor);
    }
}

namespace
{
struct MenuCase
{
    const char* mName;
    int mMenu; // its index on the bar
    std::vector<const char*> mKeys;
    bool mPresetsRequested;
};

const MenuCase menuCases[] = {
    { "FileThenEscape", 0, { "Escape" }, false },
    { "ViewThenPresetsManagerByKeys", 2, { "Down", "Down", "Return" }, true },
};
} // namespace

class MenuWhileTheFirstPageIsBuilt : public OneBoxAtATime,
                                     public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P (MenuWhileTheFirstPageIsBuilt, TheMenuStaysOpenAndTakesTheKeys)
{
    const auto& c = GetParam();
    writeConfigWithoutUpdateAlerts();
    openWindow();
    // The first tick gives the window its full size: a user's click comes after it.
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return main().getStatusText().isNotEmpty(); }));

    // The menu opens while "Waiting for connection..." stands, and stays open while the
    // device connects and its page is built.
    mDevice = plug (DeviceModel::HR310);
    clickMenuTitle (c.mMenu);
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return ScreenScript::isMenuShowing() || editorShown(); }));
    ASSERT_FALSE (editorShown()) << "the page came before the menu";
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return editorShown(); }));
    ASSERT_TRUE (runPendingMessages());
    EXPECT_TRUE (ScreenScript::isMenuShowing()) << "building the page closed the menu";
    const int presetBefore = mDevice->getState().mSelectedPreset;

    // The keys go to the menu at once, not to the page under it.
    for (const auto* key : c.mKeys)
        ScreenScript::pressKey (key);
    EXPECT_TRUE (runMessagesUntil ([]
                                   { return ! ScreenScript::isMenuShowing(); }))
        << "the menu did not take the keys";
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return PageRequests::get().isRequested (RequestedPage::Presets) == c.mPresetsRequested; }));
    ASSERT_TRUE (runPendingMessages());
    EXPECT_EQ (PageRequests::get().isRequested (RequestedPage::Presets), c.mPresetsRequested);
    EXPECT_EQ (mDevice->getState().mSelectedPreset, presetBefore);
    EXPECT_EQ (mQuitRequests, 0);

    // Closed, the menu lets the window take the page's size.
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return main().getShownPageComponent() != nullptr
                                            && main().getWidth() == main().getShownPageComponent()->getWidth(); }));
}

INSTANTIATE_TEST_SUITE_P (MenusOfTheBar, MenuWhileTheFirstPageIsBuilt, ::testing::ValuesIn (menuCases), [] (const ::testing::TestParamInfo<MenuCase>& tested)
                          { return std::string (tested.param.mName); });
