// The main window on the virtual display: when the page it shows grows, the window stays on
// the screen that holds it.
#include "app/MainComponent.h"
#include "app/TelvoWindow.h"
#include "device/DeviceLink.h"
#include "support/CentralModelFixture.h"
#include "support/DesktopWindowScope.h"
#include <gtest/gtest.h>

namespace
{
class TelvoWindowTest : public CentralModelFixture
{
protected:
    void TearDown() override
    {
        releaseDeviceLink (2000);
        CentralModelFixture::TearDown();
    }

    DesktopWindowScope mDesktop;
};
} // namespace

TEST_F (TelvoWindowTest, AWindowThatGrowsForAWiderPageStaysOnItsScreen)
{
    model().mUpdateAlert = false;
    TelvoWindow window ([] {});
    auto& content = *window.getMainComponent();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;

    // Near the right edge, as a small window centred on a small screen is: the HR-310 and
    // KS-640 pages are 950 pixels wide.
    window.setTopLeftPosition (area.getRight() - window.getWidth() - 10, area.getY() + 100);
    const int smallWidth = content.getWidth(), smallHeight = content.getHeight();
    content.setSize (950, 419);

    EXPECT_EQ (content.getWidth(), 950);
    EXPECT_TRUE (area.contains (window.getScreenBounds())) << window.getScreenBounds().toString() << " on " << area.toString();
    EXPECT_EQ (window.getScreenBounds().getRight(), area.getRight()) << "moved no further than needed";

    // Back to a small page: the window stays where it went.
    const auto placed = window.getPosition();
    content.setSize (smallWidth, smallHeight);
    EXPECT_EQ (window.getPosition(), placed);
}
