// The Pello editor page on the real reader and writer threads against a simulated Pello: a knob
// reaches the device, a change made on the device moves the knob within a refresh, a preset
// choice reaches the device, previews send the right transfers, and the page stands through an
// unplugged device.
#include "device/DeviceWriterThread.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"
#include "editors/PelloComponent.h"
#include "support/ImpulseTransferFixture.h"
#include "support/RecordingMessageService.h"
#include "support/SyntheticCabinet.h"
#include "support/TestRecordings.h"
#include <cmath>

namespace
{
constexpr int ReachMs = 3000;
constexpr int EqGain = 19, SimuMode = 7, PresetRow = 28, OutVolume = 24;

class PelloEndToEndTest : public ImpulseTransferFixture
{
protected:
    void TearDown() override
    {
        mPage = nullptr;
        ImpulseTransferFixture::TearDown();
    }

    void connectAndOpenPage()
    {
        connect (DeviceModel::Pello);
        ASSERT_TRUE (runUntil ([]
                               { return getRawParameter (OutVolume) >= 0 && getRawParameter (PresetRow) >= 0; },
                               ConnectMs));
        mPage = std::make_unique<PelloComponent> (PageContext::forProgram (model()));
        // The page has shown the device's values, as a user sees them before a click.
        ASSERT_TRUE (runUntil ([this]
                               { return mPage->getList (13)->getSelectedId() > 0; },
                               ReachMs));
    }

    int deviceValue (int row) const { return mDevice->getState().mParameters[(size_t) row]; }

    bool knobShows (int row, double value)
    {
        return runUntil ([&]
                         { return mPage->getSlider (row)->getValue() == value; },
                         ReachMs);
    }

    bool deviceHolds (int row, int value)
    {
        return runUntil ([&]
                         { return deviceValue (row) == value; },
                         ReachMs);
    }

    void expectNoEcho()
    {
        for (const auto& report : mDevice->getHostLog())
            EXPECT_NE ((int) report[1], (int) OutReport::SetParameter) << "a refresh echoed a value";
    }

    RecordingMessageService mMessages;
    std::unique_ptr<PelloComponent> mPage;
};
} // namespace

TEST_F (PelloEndToEndTest, KnobsReachTheDeviceAndDeviceChangesComeBack)
{
    connectAndOpenPage();

    // -5 dB travels as 15.
    mPage->getSlider (EqGain)->setValue (-5.0, juce::sendNotificationSync);
    EXPECT_TRUE (deviceHolds (EqGain, 15));

    // Turned on the device: the knob follows and nothing goes back.
    mDevice->clearHostLog();
    mDevice->changeParameterOnDevice (EqGain, 30);
    EXPECT_TRUE (knobShows (EqGain, 10.0));
    // More refresh ticks on the changed value; whatever they queued has then left the writer.
    for (int tick = 0; tick < 5; ++tick)
        mPage->timerCallback();
    EXPECT_TRUE (runUntil ([]
                           {
                               auto* writer = DeviceWriterThread::getInstance (false);
                               return writer != nullptr && ! writer->hasQueuedReports(); },
                           ReachMs));
    expectNoEcho();

    // A preset chosen in the list reaches the device.
    auto& presets = *mPage->getPresetCombo();
    ASSERT_TRUE (runUntil ([&]
                           { return presets.getNumItems() >= 100; },
                           ReachMs));
    presets.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_TRUE (deviceHolds (PresetRow, 5));

    // The device loads it into its edit buffer, and the page shows the preset's values.
    EXPECT_TRUE (presets.getText().startsWith ("5 "));
    for (int row : { EqGain, OutVolume })
    {
        const auto& knob = *mPage->getSlider (row);
        EXPECT_TRUE (runUntil ([&]
                               { return knob.getValue() == deviceValue (row) + knob.getMinimum(); },
                               ReachMs))
            << row << ": " << knob.getValue() << " for " << deviceValue (row);
    }
}

TEST_F (PelloEndToEndTest, ThePageStandsThroughAnUnpluggedDevice)
{
    connectAndOpenPage();
    auto& knob = *mPage->getSlider (EqGain);
    knob.setValue (3.0, juce::sendNotificationSync);
    ASSERT_TRUE (deviceHolds (EqGain, 23));

    mDevice->unplug();
    ASSERT_TRUE (runUntil ([this]
                           { return ! isConnectedTo (mDevice); },
                           ConnectMs));
    // Turned while unplugged, and changed on the device meanwhile: the device's value wins.
    knob.setValue (-7.0, juce::sendNotificationSync);
    mDevice->withState ([] (SimulatedDeviceState& state)
                        { state.mParameters[EqGain] = 28; });

    mDevice->replug();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    EXPECT_TRUE (knobShows (EqGain, 8.0));

    // The page works on: a knob reaches the device again.
    knob.setValue (-2.0, juce::sendNotificationSync);
    EXPECT_TRUE (deviceHolds (EqGain, 18));
}

TEST_F (PelloEndToEndTest, PreviewsSendTheirFilesToThePreviewPlace)
{
    connectAndOpenPage();

    // A factory cabinet file of guitar (header bytes 12..14: layout, flag, instrument).
    auto bytes = SyntheticCabinet::makeFile();
    bytes[12] = 1;
    bytes[13] = 0;
    bytes[14] = 0;
    model().mFactoryImpulseFolder.createDirectory();
    model().mFactoryImpulseFolder.getChildFile ("Green 4x12.spk").replaceWithData (bytes.getData(), bytes.getSize());

    std::vector<float> tone (4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = i < 50 ? 0.0f : 0.8f * std::exp (-(float) (i - 50) / 300.0f);
    model().mUserImpulseFolder.createDirectory();
    TestRecordings::write (model().mUserImpulseFolder.getChildFile ("Room.wav"), { tone }, 48000.0, 24);

    mPage->getToggle (SimuMode)->triggerClick();
    ASSERT_TRUE (deviceReceives (1));
    auto transfer = mDevice->getReceivedTransfers().back();
    EXPECT_EQ (transfer.mKind, TransferKind::PelloCabinet);
    EXPECT_EQ (transfer.mName, "Green 4x12");
    EXPECT_EQ (deviceValue (SimuMode), 6);
    EXPECT_TRUE (runUntil ([this]
                           { return mPage->isPreviewActive() && ! mPage->getSaveButton()->isEnabled(); },
                           ReachMs));

    mPage->getSourceButton (PelloComponent::UserSourceButton)->triggerClick();
    ASSERT_TRUE (deviceReceives (2));
    transfer = mDevice->getReceivedTransfers().back();
    EXPECT_EQ (transfer.mKind, TransferKind::PelloUserImpulse);
    EXPECT_EQ (transfer.mArg, 5);
    EXPECT_EQ (transfer.mSlot, 0);
    EXPECT_EQ (transfer.mName, "Room");

    // Off again: the factory source, and saving is offered once more.
    mPage->getToggle (SimuMode)->triggerClick();
    EXPECT_TRUE (deviceHolds (SimuMode, 0));
    EXPECT_TRUE (runUntil ([this]
                           { return ! mPage->isPreviewActive() && mPage->getSaveButton()->isEnabled(); },
                           ReachMs));
}
