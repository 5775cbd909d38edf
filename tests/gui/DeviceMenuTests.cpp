// The Device menu in the main window's menu bar opens at once with the device table as it
// stands, and shows itself again, with one more row, once its own enumeration has found a
// device the table did not have yet.
#include "app/MainComponent.h"
#include "device/DeviceLink.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include "support/DesktopWindowScope.h"
#include "support/FreshPass.h"
#include "support/MessageLoopWaits.h"
#include <condition_variable>

namespace
{
constexpr int ThreadStopWaitMs = 3000;

/** The tallest pop-up menu window on the desktop; 0 when none is open. */
int tallestMenuHeight()
{
    int tallest = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu" && window->isVisible())
            tallest = juce::jmax (tallest, window->getHeight());
    return tallest;
}

/** Simulated devices whose enumeration can be held until the test lets it go. */
class HeldBackend : public SimulatedHidBackend
{
public:
    std::vector<HidDeviceInfo> enumerate() override
    {
        {
            std::unique_lock<std::mutex> lock (mHoldLock);
            mReleased.wait (lock, [this]
                            { return ! mHeld; });
        }
        return SimulatedHidBackend::enumerate();
    }

    void hold (bool held)
    {
        {
            std::lock_guard<std::mutex> lock (mHoldLock);
            mHeld = held;
        }
        mReleased.notify_all();
    }

private:
    std::mutex mHoldLock;
    std::condition_variable mReleased;
    bool mHeld = false;
};

class DeviceMenuTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        HidBackend::install (mBackend);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mBackend->hold (false);
        EXPECT_TRUE (finishFreshPasses());
        releaseDeviceLink (ThreadStopWaitMs);
        HidBackend::install (nullptr);
        CentralModelFixture::TearDown();
    }

    DesktopWindowScope mDesktop;
    std::shared_ptr<HeldBackend> mBackend = std::make_shared<HeldBackend>();
};
} // namespace

TEST_F (DeviceMenuTest, ShowsItselfAgainWithTheDevicesItsPassFound)
{
    // The table knows the Pello; the HR-310 is plugged in after it was made.
    mBackend->addDevice (SimulatedDevice::create (DeviceModel::Pello));
    ASSERT_EQ (runFreshPassToItsEnd().size(), 1u);
    mBackend->addDevice (SimulatedDevice::create (DeviceModel::HR310, 1));

    MainComponent main ([] {});
    model().mUpdateAlert = false;
    juce::DocumentWindow window ("Telvo", juce::Colours::lightgrey, juce::DocumentWindow::allButtons, true);
    window.setContentNonOwned (&main, true);
    window.setMenuBar (&main.getMenus());
    window.setVisible (true);
    auto* bar = dynamic_cast<juce::MenuBarComponent*> (window.getMenuBarComponent());
    ASSERT_NE (bar, nullptr);

    // The menu's own pass is held until the menu has been seen with the one row.
    mBackend->hold (true);
    bar->showMenu (main.getMenus().getMenuBarNames().indexOf ("Device"));
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return tallestMenuHeight() > 0; }));
    const int oneRow = tallestMenuHeight();

    mBackend->hold (false);
    ASSERT_TRUE (finishFreshPasses());
    EXPECT_TRUE (runMessagesUntil ([oneRow]
                                   { return tallestMenuHeight() > oneRow; }));
    EXPECT_EQ (model().getDevices().size(), 2u);

    window.setMenuBar (nullptr);
}
