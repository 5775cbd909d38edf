// The HR-310 page with a writer that never runs: what its controls send, how it follows the
// stores, compare and hold-store on a stepped clock, the cabinet sources, the sides and labels,
// and device values outside every table.
#include "device/Clock.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"
#include "editors/HRComponent.h"
#include "editors/HRLayout.h"
#include "support/CentralModelFixture.h"
#include "support/IdleWriter.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/WidgetTestEvents.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
// Store rows used by the tests. Rows 1 to 5 belong to side A, and side B's copies sit 39 rows
// higher, so Cabinet 1 pairs with CabinetB 40 and Distance 5 with DistanceB 44. EqSwitch has a
// store row of its own, but the page's changes to it leave through the EqMode row.
constexpr int Cabinet = 1, Microphone = 2, UserRecord = 3, Source = 4, Distance = 5, Selvo = 8, Overload = 9,
              DryWet = 10, LowCut = 11, EqMode = 13, ExciterGain = 20, PowerAmpModel = 35, CabinetB = 40,
              MicrophoneB = 41, UserRecordB = 42, SourceB = 43, DistanceB = 44, Balance = 49, EqSwitch = 50,
              Preset = 64, Compare = 67;

// Fixture for an HR-310 page on a stepped clock. Each test fills the stores in device form, builds
// the page, lets tick() run its timers by hand, and then reads either the page's widgets or what
// the page queued on mWriter. The parameter stores are global, so they are emptied both before and
// after a test.
class HRComponentTest : public CentralModelFixture
{
protected:
    // The base fixture goes first because model() is used right after it. Pending parameters are
    // cleared once the stores are empty, so a test starts with nothing queued.
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        model().mDeviceModel = DeviceModel::HR310;
        model().mPresetTargetIsDevice = true;
        clearStores();
        mWriter.clearPendingParameters();
        // From here the clock returns mNow, so time passes only when tick() moves it. The lambda
        // holds a pointer to this fixture, which is why TearDown has to put the real clock back
        // before the fixture is destroyed.
        Clock::setSourcesForTests ([this]
                                   { return mNow; },
                                   {});
    }

    // Undoes SetUp in reverse: the clock lets go of the fixture first, then the stores are emptied
    // for the next test, and the base fixture comes last.
    void TearDown() override
    {
        Clock::resetForTests();
        clearStores();
        CentralModelFixture::TearDown();
    }

    static void clearStores() { clearParameterStoresForOpening (DeviceModel::HR310); }

    // Puts a factory cabinet into a memory slot. Instrument 0 is a guitar cabinet and 1 a bass
    // cabinet; other numbers are possible and are used to test an unknown instrument. The record
    // is only handed to the model here, so publishMemory() has to follow.
    void cabinet (int slot, const char* name, int instrument, int layout = 6)
    {
        ImpulseRecord record {};
        record.mStatus = 1;
        record.setName (name);
        record.mInstrument = (juce::uint8) instrument;
        record.mLayoutCode = (juce::uint8) layout;
        model().setReceivedImpulseSlot (slot, record);
    }

    // Fills one slot of the first user bank. As with cabinet(), publishMemory() has to be called
    // afterwards.
    void userImpulse (int slot, const char* name)
    {
        UserImpulseRecord record {};
        record.mStatus = 1;
        record.setName (name);
        model().setReceivedUserRecord (1, slot, record);
    }

    /** Publishes the records given so far, as the reader does at the end of a list. */
    void publishMemory()
    {
        model().refreshList (ImpulseList::Cabinets);
        model().refreshList (ImpulseList::UserBank1);
    }

    /** Two guitar cabinets (slots 0, 2), two bass cabinets (1, 3), a user impulse. */
    void fillMemory()
    {
        cabinet (0, "Brit", 0);
        cabinet (1, "Fridge", 1, 3);
        cabinet (2, "Open", 0, 4);
        cabinet (3, "Punch", 1, 1);
        userImpulse (0, "My Room");
        publishMemory();
    }

    /** Side A and B on factory cabinets, everything switched on, in device form. */
    static void storeDevice (int value, int row) { storeParameter (value, row, DeviceModel::HR310); }

    // Gives both sides the same valid starting point: cabinet 0, microphone 6, a factory source
    // and distance 64, which is about 50 %. Tests call this first and then overwrite the single
    // rows they are about, so a later call would undo their changes.
    void storeSides()
    {
        // The offset between the sides: 0 leaves a row on side A, 39 moves it to side B.
        for (int side : { 0, 39 })
        {
            storeDevice (0, Cabinet + side);
            storeDevice (6, Microphone + side);
            storeDevice (0, UserRecord + side);
            storeDevice (0, Source + side);
            storeDevice (64, Distance + side);
        }
        for (int row : { 11, 19, 22, 31, 32, 34 })
            storeDevice (0, row); // inverted: on
        storeDevice (1, EqMode); // on, guitar
        storeDevice (0, Compare);
    }

    // Builds the page on the fixture's model, writer and message service. Those members have to
    // outlive the page, which holds because each test keeps the page in a local variable. Tests
    // usually fill the stores before this call.
    std::unique_ptr<HRComponent> makePage()
    {
        auto context = writerOnlyContext (model(), mWriter, mMessages);
        return std::make_unique<HRComponent> (context);
    }

    // Moves the clock 50 ms per tick and runs the refresh timer each time, and the compare timer
    // whenever the clock reaches a multiple of 300 ms. Starting at 100000, the first multiple is
    // 100200, so the compare timer first runs on the fourth tick and then on every sixth.
    void tick (HRComponent& page, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
        {
            mNow += 50;
            page.timerCallback (SidedEditorPage::RefreshTimer);
            if (mNow % 300 == 0)
                page.timerCallback (SidedEditorPage::CompareTimer);
        }
    }

    // Flips the switch and tells its listeners before returning, so the writer can be checked on
    // the next line without running the message loop.
    static void click (CorvaneToggleButton& button)
    {
        button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
    }

    // The toolkit's button state (the compare button's own setState is its picture's).
    static void pressCompare (HRComponent& page) { static_cast<juce::Button&> (*page.getCompareButton()).setState (juce::Button::buttonDown); }

    // Setting the toolkit's state back to normal does not count as a click, so the two calls a
    // real click would make follow by hand, in the toolkit's order.
    static void releaseCompare (HRComponent& page)
    {
        auto& button = *page.getCompareButton();
        static_cast<juce::Button&> (button).setState (juce::Button::buttonNormal);
        // As the toolkit clicks a button: its own click, then its listeners.
        button.clicked();
        page.buttonClicked (&button);
    }

    // The bytes queued for a command, beginning with the command code itself, or an empty vector
    // if that command was not sent.
    std::vector<int> command (DeviceCommand code) const { return mWriter.command ((int) code); }

    // Milliseconds read through the replaced clock. Only tick() changes it.
    juce::int64 mNow = 100000;
    IdleWriter mWriter;
    RecordingMessageService mMessages;
};

// The expected form of a command with one value: the code, then the value.
std::vector<int> commandBytes (DeviceCommand code, int value) { return { (int) code, value }; }
} // namespace

// The right arrow selects side B, after which the same Distance slider has to write and read row
// 44 in place of row 5.
TEST_F (HRComponentTest, SideBKnobsReachTheShiftedRowsAndReadBackFromThem)
{
    storeSides();
    auto page = makePage();
    tick (*page);

    ASSERT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::rightKey), page.get()));
    tick (*page);
    // The knob is in percent and the device counts to 127: 40 % of 127 is 50.8, which is sent as
    // 51. Row 5 must stay untouched.
    page->getSlider (Distance)->setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (mWriter.pending (DistanceB), 51);
    EXPECT_EQ (mWriter.pending (Distance), NoPendingValue);

    // The way back: 51 of 127 is 40.2 %, shown as 40. Side A is set to 0 so that a page reading
    // the wrong row would show 0.
    storeDevice (51, DistanceB);
    storeDevice (0, Distance);
    tick (*page);
    EXPECT_EQ (page->getSlider (Distance)->getValue(), 40.0);
    EXPECT_EQ (page->getMicPositioner()->getDistance(), 40);

    // Rows from 10 on do not depend on the side.
    page->getSlider (Balance)->setValue (20.0, juce::sendNotificationSync);
    EXPECT_EQ (mWriter.pending (Balance), 20);
}

// Follows two forms of the same setting: the device form given to the writer and the form kept in
// the store. For low cut, on is 0 at the device and 1 in the store. The equaliser packs switch and
// mode into one row at the device: 0 is off, 1 guitar and 2 bass, while the store keeps them
// apart.
TEST_F (HRComponentTest, SwitchesTravelInvertedAndTheEqualiserRemembersItsMode)
{
    storeSides();
    storeDevice (1, LowCut); // off
    auto page = makePage();
    tick (*page);

    click (*page->getToggle (LowCut));
    EXPECT_EQ (mWriter.pending (LowCut), 0);
    EXPECT_EQ (gParameters[LowCut].load(), 1) << "the store holds 1 for on";

    auto& mode = *page->getToggle (EqMode);
    ASSERT_FALSE (mode.getToggleState());
    // The mode switch goes from guitar to bass and back, giving 2, 1 and 2. It ends on bass so
    // that the off and on below has a mode to remember that is not the starting one.
    click (mode);
    EXPECT_EQ (mWriter.pending (EqMode), 2);
    click (mode);
    EXPECT_EQ (mWriter.pending (EqMode), 1);
    click (mode);
    ASSERT_EQ (mWriter.pending (EqMode), 2);

    auto& equaliser = *page->getToggle (EqSwitch);
    ASSERT_TRUE (equaliser.getToggleState());
    click (equaliser);
    EXPECT_EQ (mWriter.pending (EqMode), 0);
    EXPECT_EQ (gParameters[EqSwitch].load(), 0);
    // The ticks make the page read the stores again, so the checks below cover what survives a
    // refresh and not just the state the click left behind.
    tick (*page, 3);
    EXPECT_TRUE (page->getVeil (SidedEditorPage::EqVeil)->isVisible());
    EXPECT_TRUE (mode.getToggleState()) << "while off, the switch shows the mode it comes back in";

    click (equaliser);
    EXPECT_EQ (mWriter.pending (EqMode), 2) << "on again in the bass mode it had";
    tick (*page, 3);
    EXPECT_FALSE (page->getVeil (SidedEditorPage::EqVeil)->isVisible());
    EXPECT_TRUE (mode.getToggleState());

    // Switched off on the device, then on from the page: still the bass mode.
    storeDevice (0, EqMode);
    tick (*page, 3);
    EXPECT_FALSE (equaliser.getToggleState());
    EXPECT_TRUE (mode.getToggleState());
    // The 2 queued by the earlier click is removed, so the value expected below can only come from
    // the next click.
    mWriter.clearPendingParameters();
    click (equaliser);
    EXPECT_EQ (mWriter.pending (EqMode), 2);
}

// The page remembers bass from before its own switching off. When the device then reports guitar,
// that memory must not be sent back, or the page would overrule a change made on the device.
TEST_F (HRComponentTest, AnEqualiserTurnedOnOnTheDeviceIsFollowedNotOverruled)
{
    storeSides();
    storeDevice (2, EqMode); // on, bass
    auto page = makePage();
    tick (*page);
    click (*page->getToggle (EqSwitch));
    ASSERT_EQ (mWriter.pending (EqMode), 0);
    tick (*page);
    // Drops the page's own 0, so that a later entry in this row would have to be an answer to the
    // device's change.
    mWriter.clearPendingParameters();

    // On again on the device, in the guitar mode: the page shows it and sends nothing back.
    storeDevice (1, EqMode);
    tick (*page, 3);
    EXPECT_EQ (mWriter.pending (EqMode), NoPendingValue);
    EXPECT_TRUE (page->getToggle (EqSwitch)->getToggleState());
    EXPECT_FALSE (page->getToggle (EqMode)->getToggleState());
}

// The combo box numbers its entries from 1 and the device from 0, so id 6 selects preset 5. The
// choice goes out as a SelectPreset command and is noted in the store, but it must not also be
// queued as a parameter write.
TEST_F (HRComponentTest, APresetChosenOnThePageIsSelectedByCommandOnly)
{
    storeSides();
    storeDevice (0, Preset);
    auto page = makePage();
    tick (*page);
    page->refreshPresetList();

    page->getPresetCombo()->setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (command (DeviceCommand::SelectPreset), commandBytes (DeviceCommand::SelectPreset, 5));
    EXPECT_EQ (gParameters[Preset].load(), 5);
    EXPECT_EQ (mWriter.pending (Preset), NoPendingValue);
}

// Four ticks hold the button for 200 ms, well short of the store time. Nothing is decided while it
// is down except the held picture; the release sends compare on, and the following ticks show it.
TEST_F (HRComponentTest, AShortCompareClickTurnsCompareOn)
{
    storeSides();
    auto page = makePage();
    tick (*page);

    pressCompare (*page);
    tick (*page, 4);
    EXPECT_EQ (page->getCompareState(), CompareHold::HeldOff);
    releaseCompare (*page);

    EXPECT_EQ (command (DeviceCommand::SetCompare), commandBytes (DeviceCommand::SetCompare, 1));
    EXPECT_TRUE (command (DeviceCommand::HoldStore).empty());
    tick (*page, 2);
    EXPECT_EQ (page->getCompareState(), CompareHold::On);
}

// Thirty ticks of 50 ms make exactly the 1500 ms after which the hold stores. The store command
// goes out while the button is still down, together with compare off.
TEST_F (HRComponentTest, AHoldOfOneAndAHalfSecondsStoresOnceThenBlinks)
{
    storeSides();
    auto page = makePage();
    tick (*page);

    pressCompare (*page);
    tick (*page, 30);
    EXPECT_EQ (command (DeviceCommand::HoldStore), commandBytes (DeviceCommand::HoldStore, 0));
    EXPECT_EQ (command (DeviceCommand::SetCompare), commandBytes (DeviceCommand::SetCompare, 0));

    // Empties the queue after the store, so that a command found later comes from the release or
    // from the blinking. This is also what proves that the store is sent once.
    mWriter.resetQueue();
    releaseCompare (*page);
    EXPECT_TRUE (command (DeviceCommand::SetCompare).empty()) << "the release sends nothing";

    // Collects the pictures shown during the next 1.5 seconds. Compare is off by then, so an On
    // picture among them can only be the blink. After 20 more ticks, 2.5 seconds after the
    // release, the blink has ended on Off.
    std::set<int> shown;
    for (int i = 0; i < 30; ++i)
    {
        tick (*page);
        shown.insert (page->getCompareButton()->getState());
    }
    EXPECT_TRUE (shown.count (CompareHold::On) > 0) << "it blinks";
    tick (*page, 20);
    EXPECT_EQ (page->getCompareState(), CompareHold::Off);
    EXPECT_TRUE (command (DeviceCommand::HoldStore).empty());
}

// The same 30-tick hold as the storing test, but with compare already on: the button shows its
// held picture, and neither a store nor a compare command is queued.
TEST_F (HRComponentTest, CompareHeldWhileOnShowsHeldAndSendsNothing)
{
    storeSides();
    storeDevice (1, Compare);
    auto page = makePage();
    tick (*page);
    EXPECT_EQ (page->getCompareState(), CompareHold::On);

    pressCompare (*page);
    tick (*page, 30);
    EXPECT_EQ (page->getCompareState(), CompareHold::HeldOn);
    EXPECT_TRUE (command (DeviceCommand::HoldStore).empty());
    EXPECT_TRUE (command (DeviceCommand::SetCompare).empty());
}

// The page takes its list from what the device holds. A factory cabinet's list id is its slot plus
// one, so slot 3 is id 4, and the list has just the two cabinets of the same instrument. User
// impulses start at id 201, so user slot 0 is 201.
TEST_F (HRComponentTest, TheListFollowsTheDevicesCabinetAndSource)
{
    fillMemory();
    storeSides();
    storeDevice (3, Cabinet); // a bass cabinet
    auto page = makePage();
    tick (*page, 2);

    EXPECT_EQ (page->getCabinetSource(), CabinetSources::Bass);
    EXPECT_EQ (page->getCabinetList()->getSelectedId(), 4);
    EXPECT_EQ (page->getCabinetList()->getNumItems(), 2);
    EXPECT_TRUE (page->getSourceButton (1)->getToggleState());

    // Source value 2: no source; the list stays, microphone and positioner go.
    storeDevice (2, Source);
    tick (*page);
    EXPECT_EQ (page->getCabinetSource(), CabinetSources::NoSource);
    EXPECT_EQ (page->getCabinetList()->getNumItems(), 2);
    // The three source buttons are guitar, bass and user, in that order. With no source none of
    // them may stay lit, although the list still holds the bass cabinets.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (page->getSourceButton (i)->getToggleState());
    EXPECT_FALSE (page->getMicrophoneList()->isVisible());
    EXPECT_FALSE (page->getMicPositioner()->isVisible());

    // A user impulse.
    storeDevice (1, Source);
    storeDevice (0, UserRecord);
    tick (*page);
    EXPECT_EQ (page->getCabinetSource(), CabinetSources::User);
    EXPECT_EQ (page->getCabinetList()->getSelectedId(), 201);
    EXPECT_TRUE (page->getSourceButton (2)->getToggleState());
}

// Instrument 9 is neither guitar nor bass. The page must not guess one: the list is empty, the
// microphones are hidden and no source button is lit.
TEST_F (HRComponentTest, ACabinetOfAnUnknownInstrumentListsNothing)
{
    // Has to come before fillMemory(), which publishes the records given so far.
    cabinet (5, "Odd", 9);
    fillMemory();
    storeSides();
    storeDevice (5, Cabinet);
    auto page = makePage();
    tick (*page, 2);

    EXPECT_EQ (page->getCabinetSource(), CabinetSources::NoInstrument);
    EXPECT_EQ (page->getCabinetList()->getNumItems(), 0);
    EXPECT_FALSE (page->getMicrophoneList()->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (page->getSourceButton (i)->getToggleState());
}

// The device starts on guitar cabinet 0. Pressing the bass button has to send a bass cabinet,
// since the source follows the cabinet the device holds and a later refresh would otherwise turn
// the page back to guitar.
TEST_F (HRComponentTest, ChoosingTheBassSticksOnAGuitarCabinet)
{
    fillMemory();
    storeSides();
    auto page = makePage();
    tick (*page, 2);
    ASSERT_EQ (page->getCabinetSource(), CabinetSources::Guitar);

    page->buttonClicked (page->getSourceButton (1));
    // The list tells its choice asynchronously.
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return mWriter.pending (Cabinet) != NoPendingValue; }));
    EXPECT_EQ (mWriter.pending (Cabinet), 1) << "the first bass cabinet is sent";
    // Several refreshes check that the choice lasts. Slot 1 is the first bass cabinet, so the
    // selected id is 2.
    tick (*page, 3);
    EXPECT_EQ (page->getCabinetSource(), CabinetSources::Bass);
    EXPECT_EQ (page->getCabinetList()->getSelectedId(), 2);
    EXPECT_TRUE (page->getSourceButton (1)->getToggleState());
}

// With no source the user list stays on screen, so its ids can still be chosen. Read as a factory
// id, 201 would mean cabinet slot 200; the page must send neither that nor a user record.
TEST_F (HRComponentTest, ACabBoxChoiceFromAStaleListIsNotSentAsAFactoryCabinet)
{
    fillMemory();
    storeSides();
    storeDevice (1, Source);
    auto page = makePage();
    tick (*page, 2);
    ASSERT_EQ (page->getCabinetList()->getSelectedId(), 201);

    storeDevice (2, Source); // no source; the user list stays
    tick (*page);
    mWriter.clearPendingParameters();
    page->getCabinetList()->setSelectedId (201, juce::sendNotificationSync);
    // Calls the listener directly, so the check does not depend on the combo box announcing an id
    // that may already be selected.
    page->comboBoxChanged (page->getCabinetList());
    EXPECT_EQ (mWriter.pending (Cabinet), NoPendingValue);
    EXPECT_EQ (mWriter.pending (UserRecord), NoPendingValue);
}

// Presses at the edges of the two side zones. Points just outside must leave the edited side as it
// was, so each of them is tried while the other side is selected.
TEST_F (HRComponentTest, ASideIsChosenInsideItsZoneAndByThePlainArrows)
{
    storeSides();
    auto page = makePage();

    auto press = [&page] (float x, float y)
    { page->mouseDown (makeMouseEvent (*page, { x, y })); };

    press (820.0f, 401.0f);
    EXPECT_EQ (page->getEditedSide(), 1);
    press (127.0f, 367.0f);
    EXPECT_EQ (page->getEditedSide(), 1) << "one pixel left of side A's zone";
    press (128.0f, 367.0f);
    EXPECT_EQ (page->getEditedSide(), 0);
    // x 821 is one pixel right of the press that chose side B, and y 402 one pixel below it.
    // Neither may select side B.
    press (821.0f, 380.0f);
    press (633.0f, 402.0f);
    EXPECT_EQ (page->getEditedSide(), 0);

    // With a modifier the arrow is not taken: the key is reported as unused and the side stays. Up
    // and down, further on, are reported as used but do not change the side either.
    const auto shiftRight = juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0);
    EXPECT_FALSE (page->keyPressed (shiftRight, page.get()));
    EXPECT_EQ (page->getEditedSide(), 0);
    EXPECT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::rightKey), page.get()));
    EXPECT_EQ (page->getEditedSide(), 1);
    EXPECT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::upKey), page.get()));
    EXPECT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::downKey), page.get()));
    EXPECT_EQ (page->getEditedSide(), 1);
    EXPECT_FALSE (page->keyPressed (juce::KeyPress ('a'), page.get()));
    EXPECT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::leftKey), page.get()));
    EXPECT_EQ (page->getEditedSide(), 0);
}

// Both sides' labels are filled by one refresh, without side B ever being selected. Side A has
// microphone 6 on a guitar cabinet and side B microphone 0 on a bass cabinet.
TEST_F (HRComponentTest, SideLabelsNameBothSidesCabinetsAndMicrophones)
{
    fillMemory();
    storeSides();
    storeDevice (3, CabinetB);
    storeDevice (0, MicrophoneB);
    auto page = makePage();
    tick (*page);

    EXPECT_EQ (page->getSideLabel (SidedEditorPage::CabinetLabelA)->getText(), "Brit");
    EXPECT_EQ (page->getSideLabel (SidedEditorPage::MicrophoneLabelA)->getText(), "Dynamic 57");
    EXPECT_EQ (page->getSideLabel (SidedEditorPage::CabinetLabelB)->getText(), "Punch");
    EXPECT_EQ (page->getSideLabel (SidedEditorPage::MicrophoneLabelB)->getText(), "Bass 52");

    // Slots and records that were never filled have to read "Not found", not an old name. Side B
    // now plays a user impulse, which has no microphone, so that label is empty.
    storeDevice (9, Cabinet); // an empty slot
    storeDevice (1, SourceB);
    storeDevice (4, UserRecordB); // an empty record
    tick (*page);
    EXPECT_EQ (page->getSideLabel (SidedEditorPage::CabinetLabelA)->getText(), "Not found");
    EXPECT_EQ (page->getSideLabel (SidedEditorPage::CabinetLabelB)->getText(), "Not found");
    EXPECT_EQ (page->getSideLabel (SidedEditorPage::MicrophoneLabelB)->getText(), "");
}

// At zero these three knobs switch their effect off and say so. DryWet and Balance are the
// counter-check: there zero is an ordinary value.
TEST_F (HRComponentTest, SelvoOverloadAndExciterGainReadOffAtZero)
{
    storeSides();
    auto page = makePage();
    for (int row : { Selvo, Overload, ExciterGain })
        EXPECT_EQ (page->getSlider (row)->getTextFromValue (0.0), "OFF") << row;
    for (int row : { DryWet, Balance })
        EXPECT_NE (page->getSlider (row)->getTextFromValue (0.0), "OFF") << row;
}

TEST_F (HRComponentTest, DeviceValuesOutsideEveryTableAreShownSafely)
{
    fillMemory();
    for (int value : { -1, 127, 255 })
    {
        // Gives the other rows valid values again on each round, so only the rows listed below are
        // out of range.
        storeSides();
        // Writes straight into the store and so skips the conversion in storeParameter(), which
        // lets the page read exactly -1, 127 or 255.
        for (int row : { Cabinet, Microphone, UserRecord, PowerAmpModel, 35, CabinetB, MicrophoneB, UserRecordB, Distance, DistanceB, Source, SourceB })
            gParameters[row] = value;
        auto page = makePage();
        // Visits side B and then side A, with refreshes on each, so both sets of rows pass through
        // the edited controls.
        page->keyPressed (juce::KeyPress (juce::KeyPress::rightKey), page.get());
        tick (*page, 3);
        page->keyPressed (juce::KeyPress (juce::KeyPress::leftKey), page.get());
        tick (*page, 3);

        // Painting the page and its children into an image runs the drawing code with these values
        // and needs no window. The size checks afterwards confirm that the page got this far
        // unchanged.
        juce::Image image (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
        juce::Graphics g (image);
        page->paintEntireComponent (g, true);
        EXPECT_EQ (page->getWidth(), 950) << value;
        EXPECT_EQ (page->getHeight(), 419) << value;
    }
}

// Checks which sections are greyed out, and also the stacking: a veil has to cover its section's
// controls but lie under the switch that turns the section on, or that switch could not be
// reached.
TEST_F (HRComponentTest, SectionsWithoutAValueYetAreVeiledAndTheirSwitchesStayOnTop)
{
    auto page = makePage(); // nothing received: every store row -1
    tick (*page);

    for (auto veil : { SidedEditorPage::PowerAmpVeil, SidedEditorPage::LowCutVeil, SidedEditorPage::EqVeil, SidedEditorPage::ExciterVeil, SidedEditorPage::CompressorVeil, SidedEditorPage::EffectsVeil, SidedEditorPage::EffectsSwitchVeil })
        EXPECT_TRUE (page->getVeil (veil)->isVisible()) << veil;

    // A child's index is its place in the stack; a higher index is drawn in front and gets the
    // mouse first.
    auto order = [&page] (juce::Component* component)
    { return page->getIndexOfChildComponent (component); };
    auto* compressorVeil = page->getVeil (SidedEditorPage::CompressorVeil);
    auto* effectsVeil = page->getVeil (SidedEditorPage::EffectsVeil);

    // Over its section, the gain-reduction meter included; under its switch.
    EXPECT_GT (order (compressorVeil), order (page->getMeter (2)));
    EXPECT_GT (order (compressorVeil), order (page->getSlider (24)));
    EXPECT_LT (order (compressorVeil), order (page->getToggle (22)));
    // The effects veil also greys the sections' switches, but not the effects switch.
    EXPECT_GT (order (effectsVeil), order (page->getToggle (22)));
    EXPECT_LT (order (effectsVeil), order (page->getToggle (32)));
    EXPECT_GT (order (page->getVeil (SidedEditorPage::EffectsSwitchVeil)), order (page->getToggle (28)));

    // Once values arrive, one refresh is enough to lift the veils of sections that are on.
    storeSides();
    tick (*page);
    for (auto veil : { SidedEditorPage::PowerAmpVeil, SidedEditorPage::EqVeil, SidedEditorPage::CompressorVeil, SidedEditorPage::EffectsVeil })
        EXPECT_FALSE (page->getVeil (veil)->isVisible()) << veil;
}
