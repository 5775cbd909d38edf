#include "device/ParameterStores.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "editors/KS640Component.h"
#include "support/LiveConnectionFixture.h"

// The KS-640 page on the real reader and writer threads against a simulated KS-640: a linked
// knob reaches both channels, a knob turned on the device moves on the page, and the page
// stands through an unplugged device and works again once it is back.

namespace
{
constexpr int ConnectMs = 8000;
constexpr int ReachMs = 3000;
constexpr int DistanceRow = 11, PresenceRow = 4, ChannelRows = 41;

class KS640EndToEndTest : public LiveConnectionFixture
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();
        mDevice = plug (DeviceModel::KS640);
    }

    void TearDown() override
    {
        mPage = nullptr;
        LiveConnectionFixture::TearDown();
    }

    /** Connected, with the edit buffer in the stores, and the page open. */
    void connectAndOpenPage()
    {
        ASSERT_TRUE (connects (mDevice, ConnectMs));
        ASSERT_TRUE (runUntil ([]
                               { return getRawParameter (DistanceRow + ChannelRows) >= 0 && getRawParameter (84) >= 0; },
                               ConnectMs));
        mPage = std::make_unique<KS640Component> (PageContext::forProgram (model()));
    }

    int deviceValue (int row) const
    {
        return SimulatedDeviceReports::valueOfRow (DeviceModel::KS640, mDevice->getState().mParameters, row);
    }

    bool deviceHolds (int row, int value)
    {
        return runUntil ([&]
                         { return deviceValue (row) == value; },
                         ReachMs);
    }

    std::shared_ptr<SimulatedDevice> mDevice;
    std::unique_ptr<KS640Component> mPage;
};
} // namespace

TEST_F (KS640EndToEndTest, ALinkedKnobReachesBothChannels)
{
    connectAndOpenPage();

    mPage->getLinkSwitch().setToggleState (true, juce::sendNotificationSync);
    mPage->getSlider (DistanceRow)->setValue (100.0, juce::sendNotificationSync);
    EXPECT_TRUE (deviceHolds (DistanceRow, 127));
    EXPECT_TRUE (deviceHolds (DistanceRow + ChannelRows, 127));

    // Unlinked, channel B edited: only B's row moves.
    mPage->getLinkSwitch().setToggleState (false, juce::sendNotificationSync);
    mPage->selectSide (1);
    mPage->getSlider (DistanceRow)->setValue (0.0, juce::sendNotificationSync);
    EXPECT_TRUE (deviceHolds (DistanceRow + ChannelRows, 0));
    EXPECT_EQ (deviceValue (DistanceRow), 127);
}

TEST_F (KS640EndToEndTest, AKnobTurnedOnTheDeviceMovesOnThePage)
{
    connectAndOpenPage();
    mPage->selectSide (1);

    mDevice->clearHostLog();
    mDevice->changeParameterOnDevice (PresenceRow + ChannelRows, 64);
    EXPECT_TRUE (runUntil ([this]
                           { return mPage->getSlider (PresenceRow)->getValue() == 50.0; },
                           ReachMs));

    // Following the device sends nothing back.
    for (const auto& report : mDevice->getHostLog())
        EXPECT_NE ((int) report[1], (int) OutReport::SetParameter) << "a refresh echoed a value";
}

TEST_F (KS640EndToEndTest, ThePageStandsThroughAnUnpluggedDevice)
{
    connectAndOpenPage();

    mDevice->unplug();
    ASSERT_TRUE (runUntil ([this]
                           { return ! isConnectedTo (mDevice); },
                           ConnectMs));
    mPage->getSlider (DistanceRow)->setValue (30.0, juce::sendNotificationSync);
    mDevice->withState ([] (SimulatedDeviceState& state)
                        { SimulatedDeviceReports::setValueOfRow (DeviceModel::KS640, state.mParameters, DistanceRow, 127); });

    // Back again: the page shows the device's own value, and knobs reach it once more.
    mDevice->replug();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    EXPECT_TRUE (runUntil ([this]
                           { return mPage->getSlider (DistanceRow)->getValue() == 100.0; },
                           ConnectMs));

    mPage->getSlider (DistanceRow)->setValue (40.0, juce::sendNotificationSync);
    EXPECT_TRUE (deviceHolds (DistanceRow, 51));
}
