// The KS-640 editor page without a device: what its channel controls, strip buttons, link and
// solo queue on the writer, how it follows the output mode and which status values its meters
// show.
#include "controls/VUMeterLevels.h"
#include "device/ParameterStores.h"
#include "editors/KS640Component.h"
#include "editors/KS640Layout.h"
#include "support/CentralModelFixture.h"
#include "support/IdleWriter.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/WidgetTestEvents.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>

namespace
{
constexpr int SoloCommand = 119;

// Fixture with a ready KS-640 page. Tests write the global stores, call refresh() by hand instead
// of waiting for a timer, and read what the page queued on mWriter. Values written straight to
// gParameters are in store form, while storeParameter() takes the device form.
class KS640ComponentTest : public CentralModelFixture
{
protected:
    // The stores are filled and the queue emptied before the page is built, so the page opens on a
    // known output mode and later entries in the queue come from the page.
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        model().mDeviceModel = DeviceModel::KS640;
        clearStores();
        storeParameter (1, 84, DeviceModel::KS640); // second output in dB
        mWriter.clearPendingParameters();
        rebuild();
    }

    void rebuild()
    {
        auto context = writerOnlyContext (model(), mWriter, mMessages);
        // Destroys the old page before the new one is constructed. Without this line the
        // assignment below would keep both alive for a moment, on the same stores and writer.
        mPage = nullptr;
        mPage = std::make_unique<KS640Component> (context);
    }

    // The page goes first, as it uses the stores and the model that are cleared and torn down
    // next.
    void TearDown() override
    {
        mPage = nullptr;
        clearStores();
        CentralModelFixture::TearDown();
    }

    // Sets each parameter and status value to -1, the mark for nothing received yet.
    static void clearStores()
    {
        for (auto& value : gParameters)
            value = -1;
        for (auto& value : gStatusValues)
            value = -1;
    }

    // triggerClick() only posts the click, so the message loop has to run before its effect can be
    // checked.
    static void click (juce::Button& button)
    {
        button.triggerClick();
        ASSERT_TRUE (runPendingMessages());
    }

    void press (int x, int y) { mPage->mouseDown (makeMouseEvent (*mPage, { (float) x, (float) y })); }

    int pending (int row) const { return mWriter.pending (row); }

    IdleWriter mWriter;
    RecordingMessageService mMessages;
    // Declared after the writer and the message service it uses, so it would also be destroyed
    // before them.
    std::unique_ptr<KS640Component> mPage;
};
} // namespace

// Sliders are found by channel A's row even while channel B is edited: slider 4 then writes to row
// 4 + 41 = 45.
TEST_F (KS640ComponentTest, KnobsOfTheEditedChannelReachItsRows)
{
    // Channel B edited: presence at 50 % leaves as 64 on row 45, and a stored 64 shows 50 %.
    press (700, 380);
    ASSERT_EQ (mPage->getEditedSide(), 1);
    mPage->getSlider (4)->setValue (50.0, juce::sendNotificationSync);
    EXPECT_EQ (pending (45), 64);
    EXPECT_EQ (pending (4), NoPendingValue);

    mWriter.clearPendingParameters();
    gParameters[45] = 64;
    gParameters[4] = 0;
    // Moves the knob away silently, so the 50 expected after refresh() has to come from the store
    // and no write is queued. Row 4 holds 0 to expose a read from the wrong channel.
    mPage->getSlider (4)->setValue (0.0, juce::dontSendNotification);
    mPage->refresh();
    EXPECT_EQ (mPage->getSlider (4)->getValue(), 50.0);

    // Channel A's output level has a knob of its own, whichever channel is edited.
    mPage->getSlider (35)->setValue (-10.0, juce::sendNotificationSync);
    EXPECT_EQ (pending (35), 85);
    mPage->getSlider (76)->setValue (-20.0, juce::sendNotificationSync);
    EXPECT_EQ (pending (76), 75);
    EXPECT_TRUE (mMessages.getCalls().empty());
}

// Channel A is edited throughout, so the Amp and Mute clicks on B show that a strip button keeps
// to its own channel.
TEST_F (KS640ComponentTest, StripButtonsSwitchTheirOwnChannel)
{
    gParameters[42] = 0; // power amp B off
    click (mPage->getChannelButton (KS640StripKind::Amp, 1));
    EXPECT_EQ (pending (42), 0) << "the power amp switch travels inverted";
    click (mPage->getChannelButton (KS640StripKind::Mute, 1));
    EXPECT_EQ (pending (80), 1);
    EXPECT_EQ (pending (39), NoPendingValue);

    // The equaliser button switches it off, and on again in the mode it had.
    gParameters[19] = 1; // bass
    gParameters[40] = 1;
    mPage->refresh();
    EXPECT_TRUE (mPage->getChannelButton (KS640StripKind::Eq, 0).getToggleState());
    // Switching off changes the switch row and leaves the mode in row 19 alone. That is why the
    // second click can send 2, bass plus one.
    click (mPage->getChannelButton (KS640StripKind::Eq, 0));
    EXPECT_EQ (gParameters[40].load(), 0);
    click (mPage->getChannelButton (KS640StripKind::Eq, 0));
    EXPECT_EQ (pending (19), 2);
    EXPECT_EQ (gParameters[19].load(), 1);
}

// The equaliser can be switched off and on in several ways, and each pair has to end in the same
// place: bass, the mode held before. Guitar is the starting mode, so a page that fell back to a
// default or remembered an old mode would send 1 instead of 2.
TEST_F (KS640ComponentTest, TheEqualiserComesBackInTheModeTheDeviceHeldWhicheverWaySwitchesIt)
{
    enum class Way
    {
        PageSwitch, // the page's EQ switch, channel A edited
        Strip, // the channel's "EQ" strip button
        Device
    };
    struct Case
    {
        const char* what;
        int channel;
        Way off, on;
    };
    const Case cases[] = {
        { "A: page switch off, strip on", 0, Way::PageSwitch, Way::Strip },
        { "A: strip off, strip on", 0, Way::Strip, Way::Strip },
        { "A: device off, strip on", 0, Way::Device, Way::Strip },
        { "A: device off, page switch on", 0, Way::Device, Way::PageSwitch },
        { "A: strip off, page switch on", 0, Way::Strip, Way::PageSwitch },
        { "B: strip off, strip on", 1, Way::Strip, Way::Strip },
        { "B: device off, strip on", 1, Way::Device, Way::Strip },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int shift = c.channel == 0 ? 0 : 41;
        const int modeRow = 19 + shift, switchRow = 40 + shift;
        // Starts each case afresh. The page is built again as well, so no mode remembered in the
        // case before can help this one pass.
        clearStores();
        storeParameter (1, 84, DeviceModel::KS640);
        storeParameter (1, modeRow, DeviceModel::KS640); // on, guitar
        rebuild();
        mPage->refresh();

        // Bass chosen: on the page's mode switch for channel A, on the device for B.
        if (c.channel == 0)
            click (*mPage->getToggle (19));
        else
            storeParameter (2, modeRow, DeviceModel::KS640);
        mPage->refresh();
        ASSERT_EQ (gParameters[modeRow].load(), 1);

        // Switches the equaliser in the given way and refreshes, so the page has seen the change
        // before the next step. The device way can only switch off, since it stores 0.
        auto use = [&] (Way way)
        {
            if (way == Way::PageSwitch)
                click (*mPage->getToggle (40));
            else if (way == Way::Strip)
                click (mPage->getChannelButton (KS640StripKind::Eq, c.channel));
            else
                storeParameter (0, modeRow, DeviceModel::KS640);
            mPage->refresh();
        };

        use (c.off);
        // A 0 arriving in the mode row has to land in the switch row, with the mode row keeping
        // its bass value.
        ASSERT_EQ (gParameters[switchRow].load(), 0);
        // Switching off has queued a 0 in the mode row; clearing it leaves only what switching on
        // sends.
        mWriter.clearPendingParameters();
        use (c.on);
        EXPECT_EQ (pending (modeRow), 2) << "on again in bass";
        EXPECT_EQ (gParameters[switchRow].load(), 1);
    }
}

// Solo is a command, not a parameter. Its value is the channel plus one, and clicking the lit
// button sends 0. Choosing A while B solos replaces it in a single command, with no 0 in between
// being expected.
TEST_F (KS640ComponentTest, SoloGoesThroughTheCentralModel)
{
    click (mPage->getChannelButton (KS640StripKind::Solo, 1));
    EXPECT_EQ (mWriter.command (SoloCommand), (std::vector<int> { SoloCommand, 2 }));
    EXPECT_EQ (model().mSoloState.load(), 2);

    click (mPage->getChannelButton (KS640StripKind::Solo, 0));
    EXPECT_EQ (mWriter.command (SoloCommand), (std::vector<int> { SoloCommand, 1 }));
    mPage->refresh();
    EXPECT_TRUE (mPage->getChannelButton (KS640StripKind::Solo, 0).getToggleState());
    EXPECT_FALSE (mPage->getChannelButton (KS640StripKind::Solo, 1).getToggleState()) << "one channel solos at a time";

    click (mPage->getChannelButton (KS640StripKind::Solo, 0));
    EXPECT_EQ (mWriter.command (SoloCommand), (std::vector<int> { SoloCommand, 0 }));

    // The device's answer is what the buttons show.
    model().mSoloState = 2;
    mPage->refresh();
    EXPECT_FALSE (mPage->getChannelButton (KS640StripKind::Solo, 0).getToggleState());
    EXPECT_TRUE (mPage->getChannelButton (KS640StripKind::Solo, 1).getToggleState());
}

// Channel A is edited, so switching the link on copies its rows onto channel B.
TEST_F (KS640ComponentTest, TheLinkCopiesOnceThenEditsBothChannels)
{
    for (int row = 0; row <= 40; ++row)
    {
        gParameters[row] = 3;
        gParameters[row + 41] = 0;
    }
    mPage->refresh();

    click (mPage->getLinkSwitch());
    // Stops at row 80. Row 81 is B's equaliser switch, which is sent inside the mode row 60 and so
    // never has a pending value of its own.
    for (int row = 41; row <= 80; ++row)
        EXPECT_NE (pending (row), NoPendingValue) << row;

    // Removes the copy, so the two values below come from the one knob move.
    mWriter.clearPendingParameters();
    mPage->getSlider (11)->setValue (100.0, juce::sendNotificationSync);
    EXPECT_EQ (pending (11), 127);
    EXPECT_EQ (pending (52), 127);

    // Switched off: edits go to the edited channel alone again, and nothing is sent.
    click (mPage->getLinkSwitch());
    mWriter.clearPendingParameters();
    mPage->getSlider (12)->setValue (100.0, juce::sendNotificationSync);
    EXPECT_EQ (pending (12), 127);
    EXPECT_EQ (pending (53), NoPendingValue);
}

// Row 84 decides what the second output's knobs are: 0 hides them, 1 makes them dB knobs and 2
// percentages. Range, text and conversion all have to change together, because the same stored
// number means something different in each mode.
TEST_F (KS640ComponentTest, TheSecondOutputFollowsTheOutputMode)
{
    auto& outputA = *mPage->getSlider (36);
    auto& outputB = *mPage->getSlider (77);

    gParameters[84] = 0;
    mPage->refresh();
    EXPECT_FALSE (outputA.isVisible());
    EXPECT_FALSE (outputB.isVisible());

    // In percent mode the stored 64 reads as 50 %, and 100 % goes out as 127.
    gParameters[84] = 2;
    gParameters[77] = 64;
    mPage->refresh();
    mPage->refresh();
    EXPECT_TRUE (outputB.isVisible());
    EXPECT_EQ (outputB.getMaximum(), 100.0);
    EXPECT_EQ (outputB.getValue(), 50.0) << "the share is read through the percentage table";
    outputB.setValue (100.0, juce::sendNotificationSync);
    EXPECT_EQ (pending (77), 127);

    gParameters[84] = 1;
    mPage->refresh();
    EXPECT_TRUE (outputA.isVisible());
    EXPECT_EQ (outputA.getMinimum(), -95.0);
    EXPECT_EQ (outputA.getMaximum(), 12.0);
    EXPECT_TRUE (outputA.getTextFromValue (-3.0).endsWith ("dB"));
}

// Every status value is different, 30 plus its index, so a meter reading the wrong index shows a
// wrong level.
TEST_F (KS640ComponentTest, MetersShowTheirOwnStatusValues)
{
    for (int index = 0; index < 20; ++index)
        setStatusValue (30 + index, index);
    mPage->refresh();

    const int expected[] = { 30, 32, 34, 36 }; // status 0, 2, 4, 6
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ (mPage->getLevelMeter (kind).getLevel(), VUMeterLevels::targetLevel ((float) expected[kind])) << kind;

    // The gain-reduction meter takes status 12 and then 14 on each tick, like a meter given them in turn.
    CorvaneVUMeter reference (CorvaneVUMeter::GainReductionKind);
    reference.setLevel (42.0f);
    reference.setLevel (44.0f);
    EXPECT_EQ (mPage->getGainReductionMeter().getLevel(), reference.getLevel());
}

// Clicks at the edges of the channel strips, then the arrow keys. x 899 must not select B, while
// 501 does; 51 then brings A back. Up is taken but changes nothing, and an arrow with shift is
// refused.
TEST_F (KS640ComponentTest, ChannelsAreChosenInTheirStripsAndWithTheArrowKeys)
{
    press (50, 380);
    EXPECT_EQ (mPage->getEditedSide(), 0);
    press (899, 380);
    EXPECT_EQ (mPage->getEditedSide(), 0);
    press (501, 380);
    EXPECT_EQ (mPage->getEditedSide(), 1);
    press (51, 380);
    EXPECT_EQ (mPage->getEditedSide(), 0);

    EXPECT_TRUE (mPage->keyPressed (juce::KeyPress (juce::KeyPress::rightKey), mPage.get()));
    EXPECT_EQ (mPage->getEditedSide(), 1);
    EXPECT_TRUE (mPage->keyPressed (juce::KeyPress (juce::KeyPress::upKey), mPage.get()));
    EXPECT_EQ (mPage->getEditedSide(), 1);
    EXPECT_FALSE (mPage->keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0), mPage.get()));
    EXPECT_TRUE (mPage->keyPressed (juce::KeyPress (juce::KeyPress::leftKey), mPage.get()));
    EXPECT_EQ (mPage->getEditedSide(), 0);
}

TEST_F (KS640ComponentTest, CompareAndVeilsFollowTheEditedChannel)
{
    // Compare is one for the whole device, whichever channel is edited.
    mPage->selectSide (1);
    gParameters[97] = 0;
    click (*mPage->getCompareButton());
    // Command 116 with 1 switches compare on. Its state is kept in row 97, outside both channels'
    // rows, so it is the same with B selected.
    EXPECT_EQ (mWriter.command (116), (std::vector<int> { 116, 1 }));
    EXPECT_EQ (gParameters[97].load(), 1);

    // Low cut on in A, off in B: B's veil covers the section while B is edited.
    gParameters[17] = 1;
    gParameters[58] = 0;
    mPage->refresh();
    EXPECT_TRUE (mPage->getVeil (SidedEditorPage::LowCutVeil)->isVisible());
    mPage->selectSide (0);
    mPage->refresh();
    EXPECT_FALSE (mPage->getVeil (SidedEditorPage::LowCutVeil)->isVisible());

    // The mixing row is veiled while the edited channel's simulation is off.
    gParameters[37] = 0;
    mPage->refresh();
    EXPECT_TRUE (mPage->getVeil (SidedEditorPage::MixingVeil)->isVisible());
}

// The whole file is checked before anything is sent. One bad value near its end must stop the rows
// before it too, or the device would be left with half a preset.
TEST_F (KS640ComponentTest, AnImportedSetUpWithAValueTheDeviceCannotTakeSendsNothing)
{
    // A ".pks" cut short at 300 bytes: product 2, routing 0, channel B's simulation mode 118.
    TemporaryFolder presets;
    std::vector<juce::uint8> bytes (300, 0);
    bytes[0] = 2;
    // The index works out at 204, inside the 300 bytes. The other bytes after the first stay 0, so
    // this is the value the message has to name.
    bytes[186 + 10 + 4 * 2] = 118;
    const auto file = presets.getFolder().getChildFile ("Random.pks");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    model().mPresetFolder = presets.getFolder();
    // Makes the combo box list files from the folder instead of presets in the device. It has to
    // be set, along with the folder, before the list is refreshed.
    model().mPresetTargetIsDevice = false;
    mPage->refreshPresetList();
    auto& combo = *mPage->getPresetCombo();
    ASSERT_EQ (combo.getItemText (0), "Random.pks");

    combo.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (mWriter.sentNothing());
    EXPECT_EQ (pending (84), NoPendingValue); // not even the routing
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Preset");
    // The message counts rows over the whole device: channel A's row 10 plus 41 gives 51 for
    // channel B.
    EXPECT_EQ (mMessages.getCalls()[0].mText, "Cannot load file: " + file.getFullPathName() + "\nRow 51 \"Simu Mode\" (channel B) holds 118, outside 0 to 4.");
}
