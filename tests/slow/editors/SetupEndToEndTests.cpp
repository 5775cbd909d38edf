#include "controls/PageRequests.h"
#include "device/ParameterStores.h"
#include "editors/SetupComponent.h"
#include "support/LiveConnectionFixture.h"
#include "support/RecordingMessageService.h"

// The set-up page on the real reader and writer threads against simulated devices: a choice
// reaches the device under its wire number, a change made on the device comes back to the
// page, and the page stands through an unplugged device and works again once it is back.

namespace
{
constexpr int ConnectMs = 8000;
constexpr int ReachMs = 3000;

/** One choice row of the page and where the device keeps it. */
struct WireCase
{
    SetupRow mRow;
    int mStoreRow;
    int mWireNumber; // the device's number: the row, but HR-310 rows from 51 plus 77 and KS-640 rows from 82 plus 46
};

class SetupEndToEndTest : public LiveConnectionFixture,
                          public ::testing::WithParamInterface<DeviceModel>
{
protected:
    void TearDown() override
    {
        mPage = nullptr;
        PageRequests::get().clear();
        LiveConnectionFixture::TearDown();
    }

    std::vector<WireCase> casesOf (DeviceModel deviceModel) const
    {
        if (deviceModel == DeviceModel::Orlo)
            return { { SetupRow::MidiCC, 36, 36 }, { SetupRow::SwitchA, 31, 31 }, { SetupRow::SwitchBHold, 34, 34 } };
        if (deviceModel == DeviceModel::HR310)
            return { { SetupRow::MidiCC, 56, 133 }, { SetupRow::InputSelect, 51, 128 }, { SetupRow::FanControl, 59, 136 }, { SetupRow::InputGainMode, 63, 140 } };
        return { { SetupRow::MidiChannel, 87, 133 }, { SetupRow::InputSelect, 82, 128 }, { SetupRow::InputMode, 83, 129 }, { SetupRow::InputGainMode, 93, 139 } };
    }

    int deviceValue (int wireNumber) const { return mDevice->getState().mParameters[(size_t) wireNumber]; }

    /** Connected, with the device's set-up values in the stores. */
    void connectAndOpenPage()
    {
        model();
        ASSERT_TRUE (connects (mDevice, ConnectMs));
        ASSERT_TRUE (runUntil ([this]
                               { return getRawParameter (casesOf (GetParam()).back().mStoreRow) >= 0; },
                               ConnectMs));
        mPage = std::make_unique<SetupComponent> (PageContext::forProgram (model()));
    }

    /** The page shows the value within a few refreshes. */
    bool shows (SetupRow row, int value)
    {
        return runUntil ([&]
                         { return mPage->getChoice (row).getSelectedId() == value + 1; },
                         ReachMs);
    }

    RecordingMessageService mMessages;
    std::shared_ptr<SimulatedDevice> mDevice;
    std::unique_ptr<SetupComponent> mPage;
};
} // namespace

TEST_P (SetupEndToEndTest, ChoicesReachTheDeviceAndDeviceChangesComeBack)
{
    mDevice = plug (GetParam());
    connectAndOpenPage();

    for (const auto& c : casesOf (GetParam()))
    {
        SCOPED_TRACE (getSetupCaption (c.mRow));
        ASSERT_TRUE (shows (c.mRow, 0));

        // Chosen on the page: stored by the device under its wire number.
        mPage->getChoice (c.mRow).setSelectedId (2, juce::sendNotificationSync);
        EXPECT_TRUE (runUntil ([&]
                               { return deviceValue (c.mWireNumber) == 1; },
                               ReachMs));

        // Changed on the device: the page follows, and sends nothing back.
        mDevice->clearHostLog();
        mDevice->changeParameterOnDevice (c.mStoreRow, 0);
        EXPECT_TRUE (shows (c.mRow, 0));
        EXPECT_EQ (deviceValue (c.mWireNumber), 0);
        for (const auto& report : mDevice->getHostLog())
            EXPECT_NE ((int) report[1], (int) OutReport::SetParameter) << "a refresh echoed a value";
    }

    if (! isHRFamily (GetParam()))
        return;

    // The brightness slider.
    const int brightnessWire = GetParam() == DeviceModel::HR310 ? 58 + 77 : 90 + 46;
    mPage->getBrightnessSlider().setValue (73.0, juce::sendNotificationSync);
    EXPECT_TRUE (runUntil ([&]
                           { return deviceValue (brightnessWire) == 73; },
                           ReachMs));
}

TEST_P (SetupEndToEndTest, ThePageStandsThroughAnUnpluggedDevice)
{
    mDevice = plug (GetParam());
    connectAndOpenPage();
    const auto c = casesOf (GetParam()).front();

    mPage->getChoice (c.mRow).setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (runUntil ([&]
                           { return deviceValue (c.mWireNumber) == 1; },
                           ReachMs));

    // Unplugged: the link goes, the page stays and a choice made meanwhile is lost with it.
    mDevice->unplug();
    ASSERT_TRUE (runUntil ([this]
                           { return ! isConnectedTo (mDevice); },
                           ConnectMs));
    mPage->getChoice (c.mRow).setSelectedId (1, juce::sendNotificationSync);
    mDevice->withState ([&c] (SimulatedDeviceState& state)
                        { state.mParameters[(size_t) c.mWireNumber] = 1; });

    // Back again: the page shows the device's own value, and choices reach it once more.
    mDevice->replug();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    EXPECT_TRUE (shows (c.mRow, 1));

    mPage->getChoice (c.mRow).setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (runUntil ([&]
                           { return deviceValue (c.mWireNumber) == 0; },
                           ReachMs));
}

INSTANTIATE_TEST_SUITE_P (Models, SetupEndToEndTest, ::testing::Values (DeviceModel::HR310, DeviceModel::KS640, DeviceModel::Orlo));
