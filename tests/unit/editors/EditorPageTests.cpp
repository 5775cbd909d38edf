// The editor conventions through a small page on the Pello's numbers: what the controls send,
// how the refresh moves them, the preset combo, mute, the steppers and the save dialogs.
#include "device/ParameterStores.h"
#include "editors/EditorPage.h"
#include "editors/SavePreset.h"
#include "support/CentralModelFixture.h"
#include "support/IdleWriter.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>
#include <map>

namespace
{
// Rows of the parameter store, used both as index into gParameters and to ask the writer what is
// pending.
constexpr int EqGain = 19, MixingOnOff = 6, PowerAmp = 1, Microphone = 13, Mute = 26, Preset = 28,
              Source = 29, Modified = 30;

// A page with five controls from the row table and a cabinet list that has no row of its own. Its
// overrides count or record calls, and tick replaces the timer, so a test decides when a refresh
// happens.
class TestEditorPage : public EditorPage
{
public:
    TestEditorPage (const PageContext& context, PresetTriggers triggers)
        : EditorPage (context, DeviceModel::Pello, triggers)
    {
        const ControlRow rows[] = {
            { EqGain, "EQ Gain 1", ControlKind::Slider },
            { MixingOnOff, "Mixing OnOff", ControlKind::Toggle },
            { PowerAmp, "Power Amp Models", ControlKind::List },
            { Microphone, "Mic Box", ControlKind::List },
            { Preset, "Preset Combo Box", ControlKind::PresetCombo },
        };
        // Runs in this constructor rather than the base class's, so virtual calls made while
        // controls are created reach the overrides below. The lists must exist before getList can
        // hand them out for filling.
        createParameterControls (rows, (int) std::size (rows));
        fillList (*getList (PowerAmp), { "1", "2", "3", "4", "5", "6", "7", "8" });
        fillList (*getList (Microphone), { "1", "2", "3", "4", "5", "6", "7", "8" });
        mCabinets = &addListCombo ("Cab Box");
        fillList (*mCabinets, { "a", "b", "c" });
        createCommonButtons (true);
        setStepperLists (getList (PowerAmp), mCabinets, getList (Microphone));
        setSize (777, 350);
    }

    // Adds a test's fraction to the stored value, which lets a test offer a knob less than a whole
    // interval. Parameters without a fraction keep their stored value.
    float getParameter (int parameter) const override
    {
        const auto found = mFractions.find (parameter);
        return EditorPage::getParameter (parameter) + (found != mFractions.end() ? found->second : 0.0f);
    }

    void setButtonImages (CorvaneToggleButton&) override { ++mImagesSet; }

    // Keeps just the name and sends nothing, so the length of mLoaded tells how often a preset was
    // loaded.
    void sendLoadedPreset (const PresetBlock&, const juce::String& name, DeviceWriter&) override { mLoaded.push_back (name); }

    // One refresh: the preset triggers first, then every row of the profile, then mute, which has
    // no row in the table above and needs its own call.
    void tick()
    {
        refreshPresetTriggers();
        for (int n = 0; n < getProfile().mParameters.mCount; ++n)
            refreshControl (n);
        refreshMute();
    }

    using EditorPage::isRefreshAllowed;

    juce::ComboBox* mCabinets = nullptr;
    std::map<int, float> mFractions;
    std::vector<juce::String> mLoaded;
    int mImagesSet = 0;
};

class EditorPageTest : public CentralModelFixture
{
protected:
    // The stores are global, so each test begins by setting them to -1, the value for nothing
    // received yet, and by emptying what is pending.
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        model().mDeviceModel = DeviceModel::Pello;
        clearStores();
        mWriter.clearPendingParameters();
    }

    // Clears the stores again so that no value is left for tests that run later in the same
    // process.
    void TearDown() override
    {
        clearStores();
        CentralModelFixture::TearDown();
    }

    static void clearStores()
    {
        for (auto& value : gParameters)
            value = -1;
    }

    // Delivers posted messages. triggerClick acts through one, so a check made before this call
    // would still see the old state. The assertion ends this helper, not the test that calls it.
    static void pump() { ASSERT_TRUE (runPendingMessages()); }

    std::unique_ptr<TestEditorPage> makePage (EditorPage::PresetTriggers triggers = EditorPage::PresetTriggers::SelectionGate)
    {
        auto context = writerOnlyContext (model(), mWriter, mMessages);
        return std::make_unique<TestEditorPage> (context, triggers);
    }

    // The pages are locals of the tests, so they are gone before the writer and the message
    // service they were built with.
    IdleWriter mWriter;
    RecordingMessageService mMessages;
};
} // namespace

TEST_F (EditorPageTest, KnobSendsItsValueFromTheMinimumAndTheRefreshAddsItBack)
{
    auto page = makePage();
    auto& knob = *page->getSlider (EqGain);
    EXPECT_EQ (knob.getMinimum(), -20.0);
    EXPECT_EQ (knob.getMaximum(), 20.0);

    // The value is sent as its distance from the minimum: -5 - (-20) = 15.
    knob.setValue (-5.0, juce::sendNotificationSync);
    EXPECT_EQ (mWriter.pending (EqGain), 15);
    EXPECT_EQ (gParameters[EqGain].load(), 15);

    // A stored 15 on a fresh page shows -5 dB and sends nothing back.
    mWriter.clearPendingParameters();
    auto second = makePage();
    second->tick();
    EXPECT_EQ (second->getSlider (EqGain)->getValue(), -5.0);
    EXPECT_EQ (second->getSlider (EqGain)->getTextFromValue (-5.0), "-5 dB");
    EXPECT_EQ (mWriter.pending (EqGain), NoPendingValue);
    EXPECT_FALSE (mWriter.hasPendingParameters());
}

TEST_F (EditorPageTest, KnobMovesOnlyByOneIntervalOrMoreAndItsLabelHidesOnTheSixteenthTick)
{
    auto page = makePage();
    auto& knob = *page->getSlider (EqGain);
    gParameters[EqGain] = 25;
    page->tick();
    ASSERT_EQ (knob.getValue(), 5.0);

    // Ticks after the move: 15 left after the move's own tick, hidden on the 16th.
    for (int tick = 2; tick <= 15; ++tick)
    {
        page->tick();
        // The counter reads 13 after tick 2 and 0 after tick 15. The tick after that takes it to
        // -1, which means hidden.
        ASSERT_EQ (knob.mValueShownTicks, 15 - tick) << tick;
    }
    page->tick();
    EXPECT_EQ (knob.mValueShownTicks, -1);

    // With 25 stored these offer 5.4, 4.1 and 5.999, all less than one interval from the 5 shown.
    // The knob stays, and its label must not come back.
    for (auto fraction : { 0.4f, -0.9f, 0.999f })
    {
        page->mFractions[EqGain] = fraction;
        page->tick();
        EXPECT_EQ (knob.getValue(), 5.0) << fraction;
        EXPECT_EQ (knob.mValueShownTicks, -1) << fraction;
    }

    // A full interval: 25 + 1 - 20 = 6. The knob moves and the label's count starts afresh,
    // reading 14 after the tick that moved it.
    page->mFractions[EqGain] = 1.0f;
    page->tick();
    EXPECT_EQ (knob.getValue(), 6.0);
    EXPECT_EQ (knob.mValueShownTicks, 14);
    EXPECT_EQ (mWriter.pending (EqGain), NoPendingValue);
}

TEST_F (EditorPageTest, ValuesNotYetReceivedShowTheMinimumOffAndNothing)
{
    auto page = makePage();
    // Real values go in first, so that the checks after clearing prove the refresh takes controls
    // back and not that they never moved.
    gParameters[EqGain] = 30;
    gParameters[MixingOnOff] = 1;
    gParameters[PowerAmp] = 3;
    page->tick();
    // A list stores a zero-based index while combo ids start at 1, so a stored 3 selects id 4.
    ASSERT_EQ (page->getList (PowerAmp)->getSelectedId(), 4);

    clearStores();
    page->tick();
    EXPECT_EQ (page->getSlider (EqGain)->getValue(), -20.0);
    EXPECT_FALSE (page->getToggle (MixingOnOff)->getToggleState());
    // Id 0 is the combo box's own value for no selection, so -1 shows as an empty list and not as
    // its first entry.
    EXPECT_EQ (page->getList (PowerAmp)->getSelectedId(), 0);
    EXPECT_EQ (page->getList (Microphone)->getSelectedId(), 0);

    // A value beyond the list shows its last entry.
    gParameters[Microphone] = 40;
    page->tick();
    // A stored 40 would mean id 41. The list has eight entries, so the last one is taken.
    EXPECT_EQ (page->getList (Microphone)->getSelectedId(), 8);
    EXPECT_EQ (mWriter.pending (Microphone), NoPendingValue);
}

TEST_F (EditorPageTest, MuteSendsTheOppositeOfTheStoredValue)
{
    auto page = makePage();
    // The value not yet received, -1, sends 0 just as a stored 1 does, although the button shows
    // it as off.
    const struct
    {
        int stored;
        int sent;
        bool shownOn;
    } cases[] = { { -1, 0, false }, { 0, 1, false }, { 1, 0, true } };

    for (const auto& c : cases)
    {
        gParameters[Mute] = c.stored;
        mWriter.clearPendingParameters();
        page->tick();
        EXPECT_EQ (page->getMuteButton()->getToggleState(), c.shownOn) << c.stored;
        page->getMuteButton()->triggerClick();
        pump();
        EXPECT_EQ (mWriter.pending (Mute), c.sent) << c.stored;
    }
}

TEST_F (EditorPageTest, DeviceListMarksTheModifiedPresetAndSelectsIt)
{
    for (int slot = 0; slot < PresetSlotCount; ++slot)
        model().setPresetName (slot, "P" + juce::String (slot));
    // With Modified set, a current preset of 100 means the edited preset, and Source names the
    // slot it came from. It gets an extra entry right after slot 12, at index 13 with id 101. The
    // slots keep id slot + 1 whatever their position, so slot 13 has id 14 at index 14.
    gParameters[Preset] = 100;
    gParameters[Modified] = 1;
    gParameters[Source] = 12;

    auto page = makePage();
    page->tick();
    auto& combo = *page->getPresetCombo();
    ASSERT_EQ (combo.getNumItems(), 101);
    EXPECT_EQ (combo.getItemText (12), "12 P12");
    EXPECT_EQ (combo.getItemText (13), "12* P12");
    EXPECT_EQ (combo.getItemId (13), 101);
    EXPECT_EQ (combo.getItemId (14), 14);
    EXPECT_EQ (combo.getText(), "12* P12");

    // The Pello page selects with notification: the echo equals the stored value and is dropped.
    pump();
    EXPECT_EQ (mWriter.pending (Preset), NoPendingValue);

    // Unmodified: 100 entries, the current slot selected; a new current value refills.
    gParameters[Modified] = 0;
    gParameters[Preset] = 7;
    page->tick();
    EXPECT_EQ (combo.getNumItems(), 100);
    EXPECT_EQ (combo.getText(), "7 P7");

    // Choosing an entry sends the slot.
    combo.setSelectedId (42, juce::sendNotificationSync);
    // The id 42 stands for slot 41, and the slot is what goes to the device.
    EXPECT_EQ (mWriter.pending (Preset), 41);
}

TEST_F (EditorPageTest, FileListCountsIdsAcrossTheExtensionsAndKeepsTheChosenFile)
{
    TemporaryFolder presets;
    const auto folder = presets.getFolder();
    // The list goes by extension first, .prs then .preset then .pks, and by name within each,
    // without regard to case. notes.txt has none of these extensions and is left out.
    for (auto* name : { "b.pks", "a.preset", "z.prs", "A.PRS", "notes.txt", "c.PKS" })
        folder.getChildFile (name).replaceWithText ("x");
    // Makes this the one file with readable content. The others hold a plain "x", which the
    // failing load further down relies on.
    folder.getChildFile ("z.prs").replaceWithText ("<PRS/>");
    folder.getChildFile ("sub").createDirectory();
    // A preset inside a subfolder must not appear, since the list covers the folder itself and
    // nothing below it.
    folder.getChildFile ("sub/inner.prs").replaceWithText ("x");
    model().mPresetFolder = folder;
    // With the device not the target, the combo lists the files of the preset folder instead of
    // the slots.
    model().mPresetTargetIsDevice = false;

    auto page = makePage();
    page->tick();
    auto& combo = *page->getPresetCombo();
    const juce::StringArray expected { "A.PRS", "z.prs", "a.preset", "b.pks", "c.PKS" };
    ASSERT_EQ (combo.getNumItems(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (combo.getItemText (i), expected[i]);
        EXPECT_EQ (combo.getItemId (i), i + 1);
    }

    combo.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (page->mLoaded, std::vector<juce::String> { "z.prs" });
    EXPECT_EQ (page->getChosenPresetFile(), "z.prs");

    // A refill shows the chosen file again without loading it again.
    model().mNamesChanged = true;
    page->tick();
    pump();
    EXPECT_EQ (combo.getText(), "z.prs");
    EXPECT_EQ (page->mLoaded.size(), 1u);

    // A file that cannot be read is not remembered, and the list shows the loaded one again.
    combo.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (page->getChosenPresetFile(), "z.prs");
    EXPECT_EQ (combo.getText(), "z.prs");
    EXPECT_EQ (page->mLoaded.size(), 1u);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mText, "Cannot read file: " + folder.getChildFile ("A.PRS").getFullPathName());
}

TEST_F (EditorPageTest, PresetTriggersFollowThePagesRule)
{
    for (int slot = 0; slot < PresetSlotCount; ++slot)
        model().setPresetName (slot, "P" + juce::String (slot));
    gParameters[Preset] = 3;

    // The Pello page: nothing refills while the gate is clear, and the gate stays.
    model().mPresetSelectionChanged = false;
    auto pello = makePage();
    pello->tick();
    EXPECT_EQ (pello->getPresetCombo()->getNumItems(), 100); // the current-preset row refilled
    model().setPresetName (3, "Renamed");
    model().mNamesChanged = true;
    // The tick uses up mNamesChanged although the gate is clear, so the list goes on showing the
    // old name until another trigger comes with the gate set.
    pello->tick();
    EXPECT_EQ (pello->getPresetCombo()->getText(), "3 P3");
    EXPECT_FALSE (model().mNamesChanged.load());
    // Both flags are needed here: the gate lets a refill through and mParametersChanged asks for
    // it. The gate is still set afterwards.
    model().mPresetSelectionChanged = true;
    model().mParametersChanged = true;
    pello->tick();
    EXPECT_EQ (pello->getPresetCombo()->getText(), "3 Renamed");
    EXPECT_TRUE (model().mPresetSelectionChanged.load());

    // The other pages: the flag turns the device target on and is cleared.
    model().mPresetTargetIsDevice = false;
    // mPresetSelectionChanged is still true from the Pello steps above, and that is what this
    // page's first tick reacts to. Clearing it in between would take away the trigger.
    auto other = makePage (EditorPage::PresetTriggers::TargetToggle);
    EXPECT_FALSE (other->getPresetTargetButton()->getToggleState());
    other->tick();
    EXPECT_TRUE (other->getPresetTargetButton()->getToggleState());
    EXPECT_TRUE (model().mPresetTargetIsDevice.load());
    EXPECT_FALSE (model().mPresetSelectionChanged.load());
    EXPECT_EQ (other->getPresetCombo()->getText(), "3 Renamed");
    pump();
    EXPECT_EQ (mWriter.pending (Preset), NoPendingValue);
}

TEST_F (EditorPageTest, StepperWrapAndLeaveAHiddenOrDisabledListAlone)
{
    auto page = makePage();
    auto& amp = *page->getList (PowerAmp);
    auto& cabinets = *page->mCabinets;

    // One click on an arrow, with the list's id before and after it.
    struct Case
    {
        juce::ComboBox* box;
        int arrow;
        int from;
        int to;
    };
    // The first two wrap within the eight power amps and the last two within the three cabinets.
    // Starting from 0, where nothing is selected, Next goes to the first entry.
    const Case cases[] = {
        { &amp, EditorPage::PowerAmpPrevious, 1, 8 },
        { &amp, EditorPage::PowerAmpNext, 8, 1 },
        { &amp, EditorPage::PowerAmpNext, 0, 1 },
        { page->getList (Microphone), EditorPage::MicrophonePrevious, 3, 2 },
        { &cabinets, EditorPage::CabinetPrevious, 1, 3 },
        { &cabinets, EditorPage::CabinetNext, 3, 1 },
    };
    for (const auto& c : cases)
    {
        // Sets the start without a notification, so what is pending afterwards comes from the
        // arrow and not from this line.
        c.box->setSelectedId (c.from, juce::dontSendNotification);
        page->getStepper (c.arrow)->triggerClick();
        pump();
        EXPECT_EQ (c.box->getSelectedId(), c.to) << c.arrow << " from " << c.from;
    }
    // The last power-amp step ended on id 1 and the microphone on id 2, which are sent as 0 and 1.
    EXPECT_EQ (mWriter.pending (PowerAmp), 0);
    EXPECT_EQ (mWriter.pending (Microphone), 1);

    // First the power-amp list disabled and the cabinet list hidden, then the reverse.
    for (auto disable : { true, false })
    {
        amp.setSelectedId (5, juce::dontSendNotification);
        cabinets.setSelectedId (2, juce::dontSendNotification);
        // In the first pass the amp list is visible but disabled, in the second enabled but
        // hidden, and it stays on 5 both times. The cabinet list is hidden first and stays on 2;
        // once visible it steps to 3.
        amp.setEnabled (! disable);
        amp.setVisible (disable);
        cabinets.setVisible (! disable);
        page->getStepper (EditorPage::PowerAmpNext)->triggerClick();
        page->getStepper (EditorPage::CabinetNext)->triggerClick();
        pump();
        EXPECT_EQ (amp.getSelectedId(), 5);
        EXPECT_EQ (cabinets.getSelectedId(), disable ? 2 : 3);
    }
}

TEST_F (EditorPageTest, ToggleSendsItsStateAndTheRefreshSetsItSilently)
{
    auto page = makePage();
    EXPECT_GT (page->mImagesSet, 0);
    auto& toggle = *page->getToggle (MixingOnOff);
    toggle.triggerClick();
    pump();
    EXPECT_EQ (mWriter.pending (MixingOnOff), 1);

    mWriter.clearPendingParameters();
    // The click left the toggle on, so a stored 0 makes the refresh really move it, and nothing
    // may be sent for that.
    gParameters[MixingOnOff] = 0;
    page->tick();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (mWriter.pending (MixingOnOff), NoPendingValue);
}

TEST_F (EditorPageTest, RefreshWaitsForThePagesModel)
{
    auto page = makePage();
    // A page built for the Pello accepts the Orlo as well, but waits while another model or none
    // is selected.
    const struct
    {
        DeviceModel model;
        bool allowed;
    } cases[] = { { DeviceModel::Pello, true }, { DeviceModel::Orlo, true }, { DeviceModel::HR310, false }, { DeviceModel::None, false } };
    for (const auto& c : cases)
    {
        model().mDeviceModel = c.model;
        EXPECT_EQ (page->isRefreshAllowed(), c.allowed) << (int) c.model;
    }
}

TEST_F (EditorPageTest, StackedSaveDialogsCloseAndGoWithThePage)
{
    auto page = makePage();
    page->getSaveButton()->triggerClick();
    page->getSaveButton()->triggerClick();
    pump();
    // A copy of the list, oldest dialog first. Once the upper dialog is closed, only the first
    // pointer may still be used.
    auto dialogs = page->getOpenSaveDialogs();
    ASSERT_EQ (dialogs.size(), 2);

    // Closing the upper one leaves the lower one open; the page then deletes that one.
    auto* upper = dynamic_cast<SavePreset*> (dialogs[1]);
    upper->mButtonCancel.triggerClick();
    pump();
    ASSERT_EQ (page->getOpenSaveDialogs().size(), 1);
    EXPECT_EQ (page->getOpenSaveDialogs()[0], dialogs[0]);
    // Deletes the page while a dialog is open. The pump after it runs whatever messages are left,
    // which must no longer reach the page or the dialog.
    page.reset();
    pump();
}
