#include "device/ParameterStores.h"
#include "editors/HRComponent.h"
#include "support/LiveConnectionFixture.h"

// The HR-310 page on the real reader and writer threads against a simulated HR-310: a knob of
// side B reaches the device at side B's row, a change made on the device moves the knob, a
// preset chosen on the page is selected on the device, and the page stands through an
// unplugged device and works again once it is back.

namespace
{
constexpr int ConnectMs = 8000;
constexpr int ReachMs = 3000;
constexpr int Distance = 5, DistanceB = 44, Presence = 37, SelectedPresetRow = 64;

class HREditorEndToEndTest : public LiveConnectionFixture
{
protected:
    void TearDown() override
    {
        mPage = nullptr;
        LiveConnectionFixture::TearDown();
    }

    int deviceValue (int row) const { return mDevice->getState().mParameters[(size_t) row]; }

    /** Connected, with the device's edit buffer and lists in, and the page open on side B. */
    void connectAndOpenPage()
    {
        mDevice = plug (DeviceModel::HR310);
        model();
        ASSERT_TRUE (connects (mDevice, ConnectMs));
        ASSERT_TRUE (runUntil ([this]
                               { return getRawParameter (DistanceB) >= 0 && model().getImpulseSlots()[0].mStatus == 1; },
                               ConnectMs));
        mPage = std::make_unique<HRComponent> (PageContext::forProgram (model()));
        mPage->keyPressed (juce::KeyPress (juce::KeyPress::rightKey), mPage.get());
    }

    bool knobShows (int row, double value)
    {
        return runUntil ([&]
                         { return mPage->getSlider (row)->getValue() == value; },
                         ReachMs);
    }

    std::shared_ptr<SimulatedDevice> mDevice;
    std::unique_ptr<HRComponent> mPage;
};
} // namespace

TEST_F (HREditorEndToEndTest, KnobsReachTheDeviceAndDeviceChangesMoveThem)
{
    connectAndOpenPage();
    ASSERT_EQ (mPage->getEditedSide(), 1);

    // The factory preset's side B distance is device value 60: 60 / 127 of 100 %, rounded.
    ASSERT_TRUE (knobShows (Distance, 47.0));

    // Side B's distance knob: side B's row, in device form (40 % is 51).
    mPage->getSlider (Distance)->setValue (40.0, juce::sendNotificationSync);
    EXPECT_TRUE (runUntil ([this]
                           { return deviceValue (DistanceB) == 51; },
                           ReachMs));
    EXPECT_EQ (deviceValue (Distance), 20) << "side A keeps its own distance";

    // Turned on the device: the knob follows within a refresh, and nothing is echoed back.
    mDevice->clearHostLog();
    mDevice->changeParameterOnDevice (Presence, 127);
    EXPECT_TRUE (knobShows (Presence, 100.0));
    mDevice->changeParameterOnDevice (DistanceB, 0);
    EXPECT_TRUE (knobShows (Distance, 0.0));
    EXPECT_EQ (mPage->getMicPositioner()->getDistance(), 0);
    for (const auto& report : mDevice->getHostLog())
        EXPECT_NE ((int) report[1], (int) OutReport::SetParameter) << "a refresh echoed a value";
}

TEST_F (HREditorEndToEndTest, APresetChosenOnThePageIsSelectedOnTheDevice)
{
    connectAndOpenPage();
    ASSERT_TRUE (runUntil ([this]
                           { return mPage->getPresetCombo()->getNumItems() >= PresetSlotCount; },
                           ReachMs));

    mPage->getPresetCombo()->setSelectedId (8, juce::sendNotificationSync);
    EXPECT_TRUE (runUntil ([this]
                           { return mDevice->getState().mSelectedPreset == 7 && getRawParameter (SelectedPresetRow) == 7; },
                           ReachMs));

    // The preset's own values come back into the edit buffer.
    const auto preset = mDevice->getState().mPresets[7].mValues;
    EXPECT_TRUE (runUntil ([&]
                           { return getRawParameter (Distance) == preset[(size_t) Distance]; },
                           ReachMs));
}

TEST_F (HREditorEndToEndTest, ThePageStandsThroughAnUnpluggedDevice)
{
    connectAndOpenPage();
    ASSERT_TRUE (knobShows (Distance, 47.0));

    mDevice->unplug();
    ASSERT_TRUE (runUntil ([this]
                           { return ! isConnectedTo (mDevice); },
                           ConnectMs));
    mPage->getSlider (Distance)->setValue (10.0, juce::sendNotificationSync);
    mDevice->withState ([] (SimulatedDeviceState& state)
                        { state.mParameters[(size_t) DistanceB] = 127; });

    // Back again: the page shows the device's own value, and knobs reach it once more.
    mDevice->replug();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    EXPECT_TRUE (knobShows (Distance, 100.0));
    EXPECT_EQ (mPage->getEditedSide(), 1);

    mPage->getSlider (Distance)->setValue (40.0, juce::sendNotificationSync);
    EXPECT_TRUE (runUntil ([this]
                           { return deviceValue (DistanceB) == 51; },
                           ReachMs));
}
