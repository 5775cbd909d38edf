// The memory manager of each model, built through the program's page registry with its reader
// and writer running, opened over an Impulses folder whose names cannot all be listed while
// the File menu is open: the menu goes, the page says so in one alert, whose OK takes a click
// made through the X server, and the page takes clicks afterwards.
#include "app/MainMenus.h"
#include "app/PageFactory.h"
#include "controls/AlertQueue.h"
#include "controls/PageContext.h"
#include "librarians/ImpulsesPageBase.h"
#include "support/DesktopWindowScope.h"
#include "support/HostileFolder.h"
#include "support/LiveConnectionFixture.h"
#include "support/MessageLoopWaits.h"
#include "support/ScreenScript.h"

namespace
{
constexpr int ConnectMs = 30000;
constexpr int MenuBarHeight = 24;

struct ModelPage
{
    DeviceModel mModel;
    MainPage mPage;
};

const ModelPage modelPages[] = {
    { DeviceModel::Pello, MainPage::PelloImpulses },
    { DeviceModel::Orlo, MainPage::PelloImpulses },
    { DeviceModel::HR310, MainPage::HR310Impulses },
    { DeviceModel::KS640, MainPage::KS640Impulses },
};

/** The main window as far as this needs it: the program's menu bar over the shown page. */
class ProgramWindow : public juce::Component
{
public:
    ProgramWindow()
    {
        mMenuBar.setModel (&mMenus);
        addAndMakeVisible (mMenuBar);
        setBounds (60, 60, LibrarianFrame::Width, MenuBarHeight + LibrarianFrame::Height);
        addToDesktop (0);
        setVisible (true);
    }

    ~ProgramWindow() override
    {
        mPage = nullptr;
        mMenuBar.setModel (nullptr);
    }

    void showPage (std::unique_ptr<juce::Component> page)
    {
        mPage = std::move (page);
        mPage->setTopLeftPosition (0, MenuBarHeight);
        addAndMakeVisible (*mPage);
    }

    void resized() override { mMenuBar.setBounds (0, 0, getWidth(), MenuBarHeight); }

    MainMenus mMenus { {} };
    juce::MenuBarComponent mMenuBar;
    std::unique_ptr<juce::Component> mPage;
};
} // namespace

class MemoryManagerOverMenu : public LiveConnectionFixture,
                              public ::testing::WithParamInterface<ModelPage>
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();
        mHostile.populate ({ ".spk", ".spk48", ".usp", ".wav", ".aif", ".aiff" }, "Impulses");
        CentralModel::setOptions ({ mHostile.getFolder(), true });
    }

    DesktopWindowScope mDesktop;
    HostileFolder mHostile;
};

TEST_P (MemoryManagerOverMenu, OneAlertThenThePageTakesClicks)
{
    const auto& entry = GetParam();
    auto device = plug (entry.mModel);
    ASSERT_TRUE (connects (device, ConnectMs));

    ProgramWindow window;
    window.mMenuBar.showMenu (0);
    ASSERT_TRUE (runMessagesUntil (ScreenScript::isMenuShowing));

    window.showPage (PageFactory::withProgramPages().createPage (entry.mPage, PageContext::forProgram (model())));
    auto* page = dynamic_cast<ImpulsesPageBase*> (window.mPage.get());
    ASSERT_NE (page, nullptr);
    auto& frame = page->getFrame();

    ScreenScript script ({
        { "the notice shows", []
          { return ScreenScript::findShowingAlert (LibrarianFrame::unlistedFilesText) != nullptr; },
          []
          {
              EXPECT_FALSE (ScreenScript::isMenuShowing());
              auto* alert = ScreenScript::findShowingAlert (LibrarianFrame::unlistedFilesText);
              auto* ok = alert != nullptr ? ScreenScript::findButton (*alert, "Ok") : nullptr;
              ASSERT_NE (ok, nullptr);
              ScreenScript::clickOnScreen (*ok);
          } },
        { "the notice has closed", []
          { return ! AlertQueue::isAlertOpen() && ScreenScript::getShowingAlerts().empty(); },
          {} },
    });
    ASSERT_TRUE (script.runUntilDone());

    // The page takes a click on its user bank's button, and lists that folder (the same one)
    // without a word more.
    ScreenScript::clickOnScreen (frame.getListModeButton (1));
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return frame.getListMode() == 1; }));
    ASSERT_TRUE (runPendingMessages());

    EXPECT_EQ (script.getAlertsSeen(), juce::StringArray (LibrarianFrame::unlistedFilesText));
    EXPECT_EQ (script.getMostAlertsAtOnce(), 1);
    EXPECT_EQ (AlertQueue::getQueuedCount(), 0);
    EXPECT_FALSE (ScreenScript::isMenuShowing());
}

INSTANTIATE_TEST_SUITE_P (EveryModel, MemoryManagerOverMenu, ::testing::ValuesIn (modelPages), [] (const ::testing::TestParamInfo<ModelPage>& tested)
                          { return getModelDisplayName (tested.param.mModel).removeCharacters ("-").toStdString(); });
