// The three editor pages and the set-up page never send what the user did not ask for: the
// refresh moves controls without sending whatever the device's values do (preview and side
// switches, the equaliser, values that are gone), and a page whose device is left sends
// nothing more, however often the user switches devices and back, or the link closes.
#include "controls/PageRequests.h"
#include "device/ParameterStores.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "editors/PelloComponent.h"
#include "editors/SetupComponent.h"
#include "support/CentralModelFixture.h"
#include "support/IdleWriter.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>

namespace
{
/** Raw store values, as the reader leaves them. */
using DeviceState = std::vector<std::pair<int, int>>;

enum class PageKind
{
    Editor,
    Setup
};

struct SwitchCase
{
    const char* mWhat;
    PageKind mPage;
    DeviceEntry mDevice;
    DeviceEntry mOther; // the device switched to and back from
    std::vector<DeviceState> mStates; // the first is the device's as the page is built
};

// Pello and Orlo: back view, the preview, the equaliser's mode. HR-310: equaliser (50 on/off,
// 13 mode), front/back 7, compare 67. KS-640: both channels' equalisers (40/19, 81/60), front/back
// 13. Set-up: MIDI and routing rows.
const DeviceState PelloBack { { 0, 1 }, { 7, 0 }, { 8, 0 }, { 13, 2 }, { 16, 1 }, { 17, 1 }, { 18, 1 }, { 19, 25 }, { 28, 3 } };
const DeviceState PelloPreview { { 0, 1 }, { 7, 6 }, { 8, 0 }, { 13, 2 }, { 16, 1 }, { 17, 1 }, { 18, 1 }, { 19, 25 }, { 28, 3 } };
const DeviceState PelloFront { { 0, 0 }, { 7, 1 }, { 9, 0 }, { 13, 4 }, { 16, 0 }, { 17, 0 }, { 18, 0 }, { 19, 5 }, { 28, 7 } };
const DeviceState HRBassEq { { 50, 1 }, { 13, 1 }, { 7, 1 }, { 4, 0 }, { 67, 1 }, { 64, 4 }, { 14, 30 } };
const DeviceState HREqOff { { 50, 0 }, { 13, 0 }, { 7, 0 }, { 4, 1 }, { 67, 0 }, { 64, 100 }, { 14, 10 } };
const DeviceState HRGuitarEq { { 50, 1 }, { 13, 0 }, { 7, 1 }, { 4, 2 }, { 67, 1 }, { 64, 9 }, { 14, 20 } };
const DeviceState KSBassEq { { 40, 1 }, { 19, 1 }, { 81, 1 }, { 60, 0 }, { 13, 1 }, { 94, 4 }, { 20, 30 }, { 84, 2 } };
const DeviceState KSEqOff { { 40, 0 }, { 19, 0 }, { 81, 0 }, { 60, 0 }, { 13, 0 }, { 94, 100 }, { 20, 10 }, { 84, 0 } };
const DeviceState KSGuitarEq { { 40, 1 }, { 19, 0 }, { 81, 1 }, { 60, 1 }, { 13, 1 }, { 94, 9 }, { 20, 20 }, { 84, 1 } };
const DeviceState PelloSetup { { 36, 1 }, { 37, 0 }, { 38, 16 }, { 35, 1 } };
const DeviceState HRSetup { { 56, 1 }, { 55, 3 }, { 51, 6 }, { 58, 40 }, { 61, 1 } };
const DeviceState KSSetup { { 88, 1 }, { 87, 3 }, { 83, 3 }, { 84, 2 }, { 90, 70 } };

const DeviceEntry Pello { DeviceModel::Pello, "03001002", "Pello" };
const DeviceEntry Orlo { DeviceModel::Orlo, "04001003", "Orlo" };
const DeviceEntry HR310 { DeviceModel::HR310, "01001004", "Studio" };
const DeviceEntry KS640 { DeviceModel::KS640, "02001005", "Stage" };

const SwitchCase Cases[] = {
    { "Pello in back view", PageKind::Editor, Pello, Orlo, { PelloBack, PelloFront, PelloPreview } },
    { "Pello in preview", PageKind::Editor, Pello, Orlo, { PelloPreview, PelloBack, PelloFront } },
    { "Orlo in back view", PageKind::Editor, Orlo, Pello, { PelloBack, PelloPreview, PelloFront } },
    { "HR-310", PageKind::Editor, HR310, KS640, { HRBassEq, HREqOff, HRGuitarEq } },
    { "KS-640", PageKind::Editor, KS640, HR310, { KSBassEq, KSEqOff, KSGuitarEq } },
    { "Pello set-up", PageKind::Setup, Pello, Orlo, { PelloSetup, {} } },
    { "HR-310 set-up", PageKind::Setup, HR310, KS640, { HRSetup, {} } },
    { "KS-640 set-up", PageKind::Setup, KS640, Pello, { KSSetup, {} } },
};

class DeviceSwitchTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        auto& central = model();
        for (auto* folder : { &central.mFactoryImpulseFolder, &central.mUserImpulseFolder, &central.mPresetFolder })
        {
            *folder = mFolders.getFolder().getChildFile (juce::String ((juce::pointer_sized_int) folder));
            folder->createDirectory();
        }
    }

    void TearDown() override
    {
        mPage = nullptr;
        runPendingMessages();
        clearParameterStoresForOpening (DeviceModel::None);
        PageRequests::get().clear();
        CentralModelFixture::TearDown();
    }

    /** Selects the device, as the Page keys do, and gives it its values. */
    void select (const DeviceEntry& device, const DeviceState& state)
    {
        model().resetAndSelect (device);
        model().mDeviceVersion = DeviceVersion {}.withFirmware (2, 5);
        show (state);
    }

    static void show (const DeviceState& state)
    {
        for (const auto& [row, value] : state)
            getParameterArray()[row] = value;
    }

    void build (const SwitchCase& c)
    {
        auto context = writerOnlyContext (model(), mWriter, mMessages);
        if (c.mPage == PageKind::Setup)
            mPage = std::make_unique<SetupComponent> (context);
        else if (isPelloFamily (c.mDevice.mModel))
            mPage = std::make_unique<PelloComponent> (context);
        else if (c.mDevice.mModel == DeviceModel::HR310)
            mPage = std::make_unique<HRComponent> (context);
        else
            mPage = std::make_unique<KS640Component> (context);
    }

    /** Refresh ticks, and whatever they posted. */
    void tick (int ticks = 3)
    {
        for (int i = 0; i < ticks; ++i)
        {
            if (auto* sided = dynamic_cast<SidedEditorPage*> (mPage.get()))
                sided->timerCallback (SidedEditorPage::RefreshTimer);
            else if (auto* timer = dynamic_cast<juce::Timer*> (mPage.get()))
                timer->timerCallback();
            ASSERT_TRUE (runPendingMessages());
        }
    }

    /** The page standing on its device, showing its first state, nothing queued. */
    void open (const SwitchCase& c)
    {
        select (c.mDevice, c.mStates[0]);
        build (c);
        tick();
        mWriter.resetQueue();
    }

    /** A knob or a choice moved by the user. */
    void gesture (const SwitchCase& c)
    {
        if (auto* setup = dynamic_cast<SetupComponent*> (mPage.get()))
        {
            auto& midi = setup->getChoice (SetupRow::MidiChannel);
            midi.setSelectedId (midi.getSelectedId() == 5 ? 6 : 5, juce::sendNotificationSync);
            return;
        }
        const int knob = isPelloFamily (c.mDevice.mModel) ? 19 : (c.mDevice.mModel == DeviceModel::HR310 ? 14 : 20);
        auto& slider = *dynamic_cast<EditorPage&> (*mPage).getSlider (knob);
        slider.setValue (slider.getValue() == 3.0 ? 4.0 : 3.0, juce::sendNotificationSync);
    }

    TemporaryFolder mFolders;
    IdleWriter mWriter;
    RecordingMessageService mMessages;
    std::unique_ptr<juce::Component> mPage;
};
} // namespace

TEST_F (DeviceSwitchTest, TheRefreshSendsNothingWhateverTheDeviceShows)
{
    for (const auto& c : Cases)
    {
        SCOPED_TRACE (c.mWhat);
        open (c);

        // Every state after every other, then values that are gone (-1), as when the device is
        // left: the controls follow, nothing goes back.
        for (int round = 0; round < 2; ++round)
            for (const auto& state : c.mStates)
            {
                show (state);
                tick();
            }
        clearParameterStoresForOpening (DeviceModel::None);
        tick();
        show (c.mStates[0]);
        tick();
        EXPECT_TRUE (mWriter.queuedNothing());

        // The link still stands: a gesture is sent.
        gesture (c);
        EXPECT_FALSE (mWriter.queuedNothing());
    }
}

TEST_F (DeviceSwitchTest, SwitchingDevicesAndBackQueuesNothingForEither)
{
    for (const auto& c : Cases)
    {
        SCOPED_TRACE (c.mWhat);
        open (c);

        for (int round = 0; round < 10; ++round)
        {
            model().resetAndSelect (c.mOther);
            tick (1);
            show (c.mStates[(size_t) round % c.mStates.size()]);
            tick (1);
            select (c.mDevice, c.mStates[(size_t) (round + 1) % c.mStates.size()]);
            tick (2);
        }
        EXPECT_TRUE (mWriter.queuedNothing());

        // The page stands for a device that was left: the user's gestures go nowhere either.
        gesture (c);
        EXPECT_TRUE (mWriter.queuedNothing());
    }
}

TEST_F (DeviceSwitchTest, APageSendsNothingWhileItsLinkIsClosedAndAgainOnceItIsBack)
{
    for (const auto& c : Cases)
    {
        SCOPED_TRACE (c.mWhat);
        open (c);

        mWriter.setDeviceOpen (false);
        clearParameterStoresForOpening (c.mDevice.mModel);
        tick();
        gesture (c);
        EXPECT_TRUE (mWriter.queuedNothing());

        // The same device comes back on a new link (the supervisor may select it again).
        mWriter.setDeviceOpen (true);
        select (c.mDevice, c.mStates[0]);
        tick();
        EXPECT_TRUE (mWriter.queuedNothing());
        gesture (c);
        EXPECT_FALSE (mWriter.queuedNothing());
        mWriter.resetQueue();
    }
}
