// The Pello and Orlo editor page with the writer's queue inspected: how it follows the
// device's cabinet source, what its source buttons send, the preset file it loads into the edit
// buffer, its preview mode, and device values outside every table.
#include "controls/PageRequests.h"
#include "data/PresetBlock.h"
#include "data/PresetIdMaps.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"
#include "editors/PelloComponent.h"
#include "editors/PelloLayout.h"
#include "support/CentralModelFixture.h"
#include "support/FileWrites.h"
#include "support/IdleWriter.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/RepaintRecorder.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>

namespace
{
// Rows of gParameters. Cabinet is also a base: row 8 holds the slot on the device, and rows 8 + 1
// to 8 + 3 hold the entry chosen in user banks 1 to 3. SimuMode says which of them applies.
constexpr int SimuMode = 7, Cabinet = 8, Microphone = 13, FrontBack = 16, PresetRow = 28;

// A filled cabinet slot. Instrument 0 is listed under guitar and 1 under bass; any other value
// belongs to neither list.
ImpulseRecord slotRecord (const juce::String& name, int instrument, int layout = 1)
{
    ImpulseRecord record {};
    record.mStatus = 1;
    record.setName (name);
    record.mInstrument = (juce::uint8) instrument;
    record.mLayoutCode = (juce::uint8) layout;
    return record;
}

// User bank entries are not sorted by instrument, so a status and a name are enough here.
UserImpulseRecord bankRecord (const juce::String& name)
{
    UserImpulseRecord record {};
    record.mStatus = 1;
    record.setName (name);
    return record;
}

/** A factory cabinet file: only its header's layout, flag and instrument bytes are read. */
void writeCabinetFile (const juce::File& folder, const juce::String& name, int instrument)
{
    // Zero filled, so every byte not set below reads as 0. Byte 14 is the instrument, with the
    // same meaning as in slotRecord().
    juce::MemoryBlock bytes (225, true);
    bytes[12] = 2;
    bytes[14] = (char) instrument;
    folder.getChildFile (name + ".spk").replaceWithData (bytes.getData(), bytes.getSize());
}

// Gives each test a Pello model with a fixed set of cabinets, which the list sizes and ids
// expected below count on, and a writer whose queue the tests read back. Nothing is on screen and
// the tests call timerCallback() themselves, so a refresh happens where a test asks for it.
class PelloComponentTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        auto& central = model();
        central.mDeviceModel = DeviceModel::Pello;
        central.mPresetTargetIsDevice = true;
        // Each folder is named after the address of the model member it is assigned to, which
        // keeps the three apart inside the temporary folder.
        for (auto* folder : { &central.mFactoryImpulseFolder, &central.mUserImpulseFolder, &central.mPresetFolder })
        {
            *folder = mFolders.getFolder().getChildFile (juce::String ((juce::pointer_sized_int) folder));
            folder->createDirectory();
        }
        // Both the stores and the writer's queue start empty, so a value found pending later was
        // put there by the page.
        clearStores();
        mWriter.clearPendingParameters();

        // Slots 0..3 guitar, 4 and 5 bass, 6 of an unknown instrument; bank 2 entries 0..6, bank
        // 3 from entry 2 on.
        for (int slot = 0; slot < 7; ++slot)
            central.setReceivedImpulseSlot (slot, slotRecord ("Cab " + juce::String (slot), slot < 4 ? 0 : (slot < 6 ? 1 : 2)));
        // Refreshed only after all seven records are in, so that the list shows every slot.
        central.refreshList (ImpulseList::Cabinets);
        for (int entry = 0; entry < 7; ++entry)
            central.setReceivedUserRecord (2, entry, bankRecord ("Bank2 " + juce::String (entry)));
        for (int entry = 2; entry < 5; ++entry)
            central.setReceivedUserRecord (3, entry, bankRecord ("Bank3 " + juce::String (entry)));
        // Bank 1 is given no records: the tests of the first user bank and of mixing need it to be
        // empty.
        central.refreshList (ImpulseList::UserBank2);
        central.refreshList (ImpulseList::UserBank3);
    }

    // The parameter stores and the page requests are global and outlive the fixture, so values
    // left there would reach the next test.
    void TearDown() override
    {
        clearStores();
        PageRequests::get().clear();
        CentralModelFixture::TearDown();
    }

    // Sets every entry to -1, the state of a page that has not yet heard from the device.
    static void clearStores()
    {
        for (auto& value : gParameters)
            value = -1;
        for (auto& value : gStatusValues)
            value = -1;
    }

    // As a failed ASSERT only returns from this function, the calling test carries on after it.
    static void pump() { ASSERT_TRUE (runPendingMessages()); }

    // Builds a new page on the shared model, writer and message service. Files and stored values
    // that the page should meet from the start have to be in place before this call.
    std::unique_ptr<PelloComponent> makePage()
    {
        auto context = writerOnlyContext (model(), mWriter, mMessages);
        return std::make_unique<PelloComponent> (context);
    }

    // Collects the indices in ascending order, so the result can be compared with a plain list. A
    // user bank lights two buttons, as in { 3, 6 } for bank 2, while guitar and bass light one.
    static std::vector<int> litSources (const PelloComponent& page)
    {
        std::vector<int> lit;
        for (int cabType = 0; cabType < PelloComponent::SourceCount; ++cabType)
            if (page.getSourceButton (cabType)->getToggleState())
                lit.push_back (cabType);
        return lit;
    }

    static juce::ComboBox& cabinets (const PelloComponent& page) { return *page.getList (Cabinet); }

    // The pages are locals of the test bodies, so they are gone before the writer and the message
    // service they were given.
    TemporaryFolder mFolders;
    IdleWriter mWriter;
    RecordingMessageService mMessages;
};
} // namespace

TEST_F (PelloComponentTest, CabinetListFollowsTheDevicesSource)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> before; // values of a first tick
        std::vector<std::pair<int, int>> values;
        int source;
        std::vector<int> lit;
        int entries;
        int selectedId;
    };
    // The page counts guitar as source 0, bass as 1 and a user bank as its number plus 1, so
    // SimuMode 2 gives source 3. The id of a device slot is the slot plus 1. For a bank it is 200
    // times the bank plus the entry plus 1: bank 2, entry 5 gives 406, and bank 3, entry 3 gives
    // 604. A slot that fits no list leaves source -1 and an empty list.
    const Case cases[] = {
        { "bank 2, entry 5", {}, { { SimuMode, 2 }, { Cabinet + 2, 5 } }, 3, { 3, 6 }, 7, 406 },
        { "bank 3, entry 3", {}, { { SimuMode, 3 }, { Cabinet + 3, 3 } }, 4, { 4, 6 }, 3, 604 },
        { "guitar slot", {}, { { SimuMode, 0 }, { Cabinet, 2 } }, 0, { 0 }, 4, 3 },
        { "a bass slot while guitar is listed", { { SimuMode, 0 }, { Cabinet, 1 } }, { { Cabinet, 4 } }, 1, { 1 }, 2, 5 },
        { "a slot of no known instrument", { { SimuMode, 0 }, { Cabinet, 1 } }, { { Cabinet, 6 } }, -1, {}, 0, 0 },
        { "an empty slot", {}, { { SimuMode, 0 }, { Cabinet, 20 } }, -1, {}, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clearStores();
        auto page = makePage();
        for (auto [row, value] : c.before)
            gParameters[row] = value;
        // Where before is empty, this tick sees nothing but -1, so the page first goes through the
        // state without device values.
        page->timerCallback();
        for (auto [row, value] : c.values)
            gParameters[row] = value;
        page->timerCallback();
        // A second tick on the same values, so that what is checked is a state that lasts and not
        // one that the next refresh undoes.
        page->timerCallback();

        EXPECT_EQ (page->getCabinetSource(), c.source);
        EXPECT_EQ (litSources (*page), c.lit);
        EXPECT_EQ (cabinets (*page).getNumItems(), c.entries);
        EXPECT_EQ (cabinets (*page).getSelectedId(), c.selectedId);
        EXPECT_FALSE (mWriter.hasPendingParameters()) << "the refresh sent something";
    }
}

TEST_F (PelloComponentTest, BankListNamesItsEntriesAndKeepsThemOnEveryTick)
{
    gParameters[SimuMode] = 2;
    gParameters[Cabinet + 2] = 5;
    auto page = makePage();
    page->timerCallback();
    EXPECT_EQ (cabinets (*page).getText(), "Bank2 5");
    // Ids of bank 2 start at 401, which leaves entry 5 at 406.
    EXPECT_EQ (cabinets (*page).getItemId (0), 401);
    EXPECT_FALSE (page->getList (Microphone)->isVisible());

    // A tick that changes nothing refills nothing.
    cabinets (*page).setTooltip ("kept");
    page->timerCallback();
    // The tooltip is only a marker: filling the list again would replace it.
    EXPECT_EQ (cabinets (*page).getTooltip(), "kept");
}

TEST_F (PelloComponentTest, SourceButtonsSendTheSourceThenTheRememberedOrFirstEntry)
{
    gParameters[SimuMode] = 2;
    gParameters[Cabinet + 2] = 5;
    // The device has slot 3 in the guitar row while bank 2 is the active source, so the first
    // click below can show which slot the page prefers.
    gParameters[Cabinet] = 3;
    auto page = makePage();
    page->timerCallback();

    // Guitar: source 0, then its first cabinet.
    page->getSourceButton (0)->triggerClick();
    pump();
    EXPECT_EQ (mWriter.pending (SimuMode), 0);
    // Slot 0, not the device's slot 3: no guitar cabinet has been chosen on this page yet, so the
    // first one listed is taken.
    EXPECT_EQ (mWriter.pending (Cabinet), 0);
    EXPECT_EQ (litSources (*page), std::vector<int> { 0 });

    // A guitar cabinet chosen in the list is remembered for the next visit.
    cabinets (*page).setSelectedId (3, juce::sendNotificationSync);
    // List ids start at 1, so id 3 is slot 2.
    EXPECT_EQ (mWriter.pending (Cabinet), 2);

    // Bank 3: source 3, then its first listed entry (2) in parameter 8 + 3.
    page->getSourceButton (4)->triggerClick();
    pump();
    EXPECT_EQ (mWriter.pending (SimuMode), 3);
    EXPECT_EQ (mWriter.pending (Cabinet + 3), 2);
    // Bank 3 has no entries 0 and 1, so its first item is entry 2 with id 601 + 2.
    EXPECT_EQ (cabinets (*page).getSelectedId(), 603);
    EXPECT_EQ (litSources (*page), (std::vector<int> { 4, 6 }));

    // Emptied so that the values read next can only come from the click that follows.
    mWriter.clearPendingParameters();
    page->getSourceButton (0)->triggerClick();
    pump();
    EXPECT_EQ (mWriter.pending (SimuMode), 0);
    EXPECT_EQ (cabinets (*page).getSelectedId(), 3);
    EXPECT_EQ (mWriter.pending (Cabinet), NoPendingValue); // the device has slot 2 already

    // The second user button stands for the first bank, which is empty here: nothing to select.
    mWriter.clearPendingParameters();
    page->getSourceButton (PelloComponent::UserSourceButton)->triggerClick();
    pump();
    // The device counts user banks from 1 and the page from 2, so the same bank is sent as 1 and
    // reported as source 2.
    EXPECT_EQ (mWriter.pending (SimuMode), 1);
    EXPECT_EQ (page->getCabinetSource(), 2);
    EXPECT_EQ (cabinets (*page).getNumItems(), 0);
    // The source is still sent for an empty bank, but no entry is, as there is none to name.
    EXPECT_EQ (mWriter.pending (Cabinet + 1), NoPendingValue);
}

TEST_F (PelloComponentTest, PresetFileGoesToTheEditBufferInOrder)
{
    // The name is cut to 10 characters for mode 0 and to 58 for mode 3. The second length fills
    // the command completely: one leading byte and 58 of text make 59.
    for (const auto& [mode, name, sentLength] : { std::tuple { 0, "Factory Cab Name Longer", 10 }, { 3, "A user impulse with a name that is longer than fifty-eight characters", 58 } })
    {
        SCOPED_TRACE (mode);
        PresetBlock block;
        block.reset (DeviceModel::Pello, 1, 0);
        // One instance, the one with index 0 that is filled below.
        block.setByte (PresetBlock::getPosition (0, PresetId::InstanceCount, PresetCurrentLayout), 1);
        // A different value in every row, each within what the device takes for it.
        const int largest[25] = { 1, 7, 30, 127, 127, 1, 1, 4, 0, 0, 0, 0, 0, 7, 127, 127, 1, 1, 1, 40, 40, 40, 40, 40, 95 };
        std::array<int, 25> expected {};
        for (int i = 0; i < 25; ++i)
        {
            // A negative id marks a row with no field in the preset; it is skipped and its
            // expected value stays 0.
            const int id = PelloPresetIdMap[(size_t) i];
            if (id < 0)
                continue;
            // Wide rows get 10 + i and narrow ones their largest value, less one where i is odd:
            // for row 3 the formula gives 13, for row 1 it gives 7 - 1 = 6. FrontBack is the
            // exception, as a 0 in the file is expected to reach the device as 1.
            const int byte = i == FrontBack ? 0 : juce::jmin (10 + i, largest[i] - (i % 2));
            block.setByte (PresetBlock::getPosition (0, id, PresetCurrentLayout), (juce::uint8) byte);
            expected[(size_t) i] = i == FrontBack ? 1 : byte;
        }
        block.setInstanceName (0, mode, name);
        // Has to follow the loop: the mode stored together with the name replaces whatever the
        // formula gave for this row.
        expected[SimuMode] = mode;
        const auto file = model().mPresetFolder.getChildFile ("Chosen.prs");
        ASSERT_TRUE (writePresetFile (block, file));

        // With the device no longer the target, the preset list shows the files of the local
        // folder. It is set before the page is built.
        model().mPresetTargetIsDevice = false;
        auto page = makePage();
        page->timerCallback();
        auto& combo = *page->getPresetCombo();
        ASSERT_EQ (combo.getItemText (0), "Chosen.prs");
        combo.setSelectedId (1, juce::sendNotificationSync);

        // Starts at a value that is no slot, so the 100 checked below must have been filled in by
        // presetName().
        int slot = -1;
        EXPECT_EQ (mWriter.presetName (slot), "CHOSEN.PRS"); // the writer sends names in capitals
        EXPECT_EQ (slot, 100);
        const auto command = mWriter.command ((int) DeviceCommand::PresetImpulseName);
        ASSERT_EQ (command.size(), 59u);
        // Zero filled, so the comparison also covers the tail: after a name of 10 characters the
        // other 48 bytes must be 0.
        std::vector<int> expectedCommand (59, 0);
        expectedCommand[0] = 15;
        for (int i = 0; i < sentLength; ++i)
            expectedCommand[(size_t) i + 1] = (juce::uint8) name[i];
        EXPECT_EQ (command, expectedCommand);

        const auto sent = mWriter.block (0);
        // The same target as the name above: slot 100 stands for the edit buffer.
        EXPECT_EQ (sent.mTarget, 100);
        // Only the first 25 values are compared, one for each row of the id map.
        EXPECT_EQ (std::vector<int> (sent.mValues.begin(), sent.mValues.begin() + 25), std::vector<int> (expected.begin(), expected.end()));
        EXPECT_EQ (page->getChosenPresetFile(), "Chosen.prs");
    }
}

TEST_F (PelloComponentTest, AFileThatCannotBeReadOrHoldsAValueTheDeviceCannotTakeSendsNothing)
{
    struct Case
    {
        const char* mName;
        const char* mText;
        const char* mRowProblem; // the refusal's second line; null: only one message is checked
    };
    // The first file cannot be parsed at all. The second reads well, but its amp model of 76 is
    // beyond the 7 that row 1 allows.
    const Case cases[] = {
        { "Broken.prs", "not a preset", nullptr },
        { "Loud.prs",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRS><PRS_NB_INST value=\"1\"/><INSTANCES><INSTANCE ID=\"0\">"
          "<PRS_AMP_MODEL value=\"76\"/></INSTANCE></INSTANCES></PRS>\n",
          "Row 1 \"PwAmp Model\" holds 76, outside 0 to 7." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        mMessages.clear();
        // Removes the file of the case before, so that id 1 in the preset list is this case's
        // file.
        model().mPresetFolder.deleteRecursively();
        model().mPresetFolder.createDirectory();
        const auto file = model().mPresetFolder.getChildFile (c.mName);
        file.replaceWithText (c.mText);
        model().mPresetTargetIsDevice = false;
        auto page = makePage();
        page->timerCallback();
        page->getPresetCombo()->setSelectedId (1, juce::sendNotificationSync);

        // One bad row holds back the whole preset: neither its name nor the rows that are in range
        // go out.
        EXPECT_TRUE (mWriter.sentNothing());
        EXPECT_EQ (page->getChosenPresetFile(), "");
        ASSERT_EQ (mMessages.getCalls().size(), 1u);
        if (c.mRowProblem != nullptr)
        {
            EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Preset");
            EXPECT_EQ (mMessages.getCalls()[0].mText, "Cannot load file: " + file.getFullPathName() + "\n" + c.mRowProblem);
        }
    }
}

TEST_F (PelloComponentTest, PreviewListsLocalFilesAndRestoresTheSourceAfterwards)
{
    // One file for each instrument, so the guitar list must show Green and leave Low out.
    writeCabinetFile (model().mFactoryImpulseFolder, "Green", 0);
    writeCabinetFile (model().mFactoryImpulseFolder, "Low", 1);
    for (auto* name : { "take.wav", "mine.usp" })
        model().mUserImpulseFolder.getChildFile (name).replaceWithText ("x");

    gParameters[SimuMode] = 0;
    // Slot 1 is what the page has to come back to at the end, as id 2.
    gParameters[Cabinet] = 1;
    auto page = makePage();
    page->timerCallback();

    // On with no file handed back: a cabinet file preview of the guitar files.
    page->getToggle (SimuMode)->triggerClick();
    pump();
    // A preview of factory cabinet files is SimuMode 6; one of user files is 5, as in the test of
    // a handed back file.
    EXPECT_EQ (mWriter.pending (SimuMode), 6);
    page->timerCallback();
    EXPECT_TRUE (page->isPreviewActive());
    page->timerCallback(); // the preview buttons follow on the next tick
    ASSERT_EQ (cabinets (*page).getNumItems(), 1);
    EXPECT_TRUE (cabinets (*page).getText().endsWith (" : Green"));
    // The first file listed becomes the previewed one without a choice by the user.
    EXPECT_EQ (page->getPreviewFile(), model().mFactoryImpulseFolder.getChildFile ("Green.spk"));
    EXPECT_FALSE (page->getSaveButton()->isEnabled());
    EXPECT_EQ (page->getSaveButton()->getTooltip(), "You can't save a preset with a temporary file");
    EXPECT_TRUE (page->getPreviewSendButton().isVisible());
    // The button of bank 2 goes away, because a preview lists files on this computer and not the
    // device's banks.
    EXPECT_FALSE (page->getSourceButton (3)->isVisible());
    // The shown text is also kept in the model, under index 0 for guitar, so it outlives the page.
    EXPECT_EQ (model().getCabinetSelection (0), cabinets (*page).getText());

    // User files: the chosen one becomes the previewed file, and the send button hands it over.
    page->getSourceButton (PelloComponent::UserSourceButton)->triggerClick();
    pump();
    EXPECT_EQ (cabinets (*page).getNumItems(), 2);
    const auto chosen = cabinets (*page).getText();
    // The list's text for a user file is the plain file name, unlike the factory entries with
    // their prefix.
    EXPECT_EQ (page->getPreviewFile(), model().mUserImpulseFolder.getChildFile (chosen));
    page->getPreviewSendButton().triggerClick();
    pump();
    // The page does not send the file itself: it leaves it in the model and asks for the memory
    // page.
    EXPECT_EQ (model().getPreviewFileToSend(), model().mUserImpulseFolder.getChildFile (chosen));
    EXPECT_TRUE (PageRequests::get().isRequested (RequestedPage::Memory));

    // Off: the source before the preview comes back.
    page->getToggle (SimuMode)->triggerClick();
    pump();
    EXPECT_EQ (mWriter.pending (SimuMode), 0);
    // Two ticks again, since the buttons follow the end of the preview one tick later.
    page->timerCallback();
    page->timerCallback();
    EXPECT_FALSE (page->isPreviewActive());
    EXPECT_TRUE (page->getSaveButton()->isEnabled());
    EXPECT_FALSE (page->getPreviewSendButton().isVisible());
    EXPECT_EQ (cabinets (*page).getSelectedId(), 2);
}

TEST_F (PelloComponentTest, APreviewAndASideTheDeviceChoseAreShownAndNothingIsSent)
{
    writeCabinetFile (model().mFactoryImpulseFolder, "Green", 0);
    gParameters[SimuMode] = 0;
    gParameters[Cabinet] = 1;
    gParameters[FrontBack] = 0;
    auto page = makePage();
    page->timerCallback();
    auto& side = *page->getToggle (FrontBack);
    // Makes sure that the toggle is off first, so the check further down sees a real change.
    ASSERT_FALSE (side.getToggleState());

    // The back view and a cabinet preview, both chosen on the device.
    gParameters[FrontBack] = 1;
    gParameters[SimuMode] = 6;
    page->timerCallback();
    // Runs what the tick may have posted before the next tick brings the buttons up to date.
    pump();
    page->timerCallback();
    EXPECT_TRUE (side.getToggleState());
    EXPECT_TRUE (page->isPreviewActive());
    EXPECT_TRUE (page->getToggle (SimuMode)->getToggleState());
    EXPECT_TRUE (page->getPreviewSendButton().isVisible());
    EXPECT_TRUE (cabinets (*page).getText().endsWith (" : Green")) << "the preview's files are listed";

    // Ended on the device: the page follows the device's source again.
    gParameters[SimuMode] = 0;
    // The same tick, pump, tick sequence as for the start, now for the way back to slot 1 with id
    // 2.
    page->timerCallback();
    pump();
    page->timerCallback();
    EXPECT_FALSE (page->isPreviewActive());
    EXPECT_FALSE (page->getToggle (SimuMode)->getToggleState());
    EXPECT_EQ (cabinets (*page).getSelectedId(), 2);

    // The page only follows here. If it sent what it shows, it would write the device's own choice
    // back to the device.
    EXPECT_TRUE (mWriter.queuedNothing());
    EXPECT_EQ (page->getPreviewFile(), juce::File()) << "nothing was previewed";
}

TEST_F (PelloComponentTest, AHandedBackUserFileStartsAUserPreview)
{
    const auto file = model().mUserImpulseFolder.getChildFile ("back.wav");
    file.replaceWithText ("x");
    // The file and its name are both set before the page is built, because the constructor already
    // decides whether the stored selection is kept.
    model().setPreviewFileToSend (file);
    model().setCabinetSelection (2, "back.wav");
    auto page = makePage();
    EXPECT_EQ (model().getCabinetSelection (2), "back.wav"); // kept for the handed-back file

    page->getToggle (SimuMode)->triggerClick();
    pump();
    EXPECT_EQ (mWriter.pending (SimuMode), 5);
    // Taking the file up also clears it from the model, so it starts one preview only.
    EXPECT_EQ (model().getPreviewFileToSend(), juce::File());
    EXPECT_EQ (cabinets (*page).getText(), "back.wav");
}

TEST_F (PelloComponentTest, MixingStaysOffWithAnEmptyCabinetList)
{
    // The device points at bank 1, entry 0, so the source is valid although its list has no items.
    gParameters[SimuMode] = 1; // bank 1 is empty
    gParameters[Cabinet + 1] = 0;
    auto page = makePage();
    page->timerCallback();
    ASSERT_EQ (cabinets (*page).getNumItems(), 0);
    page->getToggle (6)->triggerClick();
    pump();
    EXPECT_FALSE (page->getToggle (6)->getToggleState());
    // The refused click leaves no trace: the button is off and row 6 is not queued.
    EXPECT_EQ (mWriter.pending (6), NoPendingValue);
}

TEST_F (PelloComponentTest, DeviceValuesOutsideEveryTableDrawNothingWrong)
{
    // Padding to three digits makes name order and number order the same, from u000 to u519.
    for (int file = 0; file < 520; ++file)
        model().mUserImpulseFolder.getChildFile ("u" + juce::String (file).paddedLeft ('0', 3) + ".wav").replaceWithText ("x");

    // Values below and above the tables; -1 is also the state before the device has answered.
    for (int value : { -1, -5, 127, 300 })
    {
        SCOPED_TRACE (value);
        clearStores();
        // SimuMode is left out of these rows because the inner loop sets it, pairing each bad
        // value with sources 0, 1 and 4 as well as with itself.
        for (int row : { 1, 3, 4, Cabinet, 9, 10, 11, 12, Microphone, 14, 15, FrontBack, PresetRow, 29, 30 })
            gParameters[row] = value;
        for (int simuMode : { 0, 1, 4, value })
        {
            gParameters[SimuMode] = simuMode;
            gStatusValues[0] = value;
            gStatusValues[1] = value;
            // A new page for each pair, so the constructor meets the value too and not just a
            // later tick.
            auto page = makePage();
            page->setBounds (0, 0, 777, 350);
            for (int tick = 0; tick < 3; ++tick)
                page->timerCallback();
            pump();
            // The page is on no screen, so taking a snapshot is what makes it paint. Nothing is
            // compared: the test is that building, ticking and painting get through.
            page->createComponentSnapshot (page->getLocalBounds());
        }
    }

    // A preview of more than 500 user files: the last ones have no local cabinet record.
    clearStores();
    // Built on cleared stores, so the preview starts without any device value.
    auto page = makePage();
    page->getToggle (SimuMode)->triggerClick();
    pump();
    page->getSourceButton (PelloComponent::UserSourceButton)->triggerClick();
    pump();
    ASSERT_EQ (cabinets (*page).getNumItems(), 520);
    // Well past the 500 that have a record; the tick and the snapshot after it then work with that
    // choice.
    cabinets (*page).setSelectedId (515, juce::sendNotificationSync);
    page->timerCallback();
    page->createComponentSnapshot (page->getLocalBounds());
}

TEST_F (PelloComponentTest, ThePageRepaintsTheCaptionAndQuickPreviewOverTheHiddenPositioner)
{
    model().mUserImpulseFolder.getChildFile ("Hall.wav").replaceWithText ("x");
    model().mUserImpulseFolder.getChildFile ("Room.wav").replaceWithText ("x");
    const auto caption = PelloLayout::get ("Entry Text");
    // Reaches from 16 pixels above the text's baseline to 2 below it.
    const juce::Rectangle<int> quickPreview (PelloLayout::QuickPreviewX, PelloLayout::QuickPreviewBaseline - 16, 120, 18);

    // A user bank as the source hides the microphone positioner, so the page itself has to repaint
    // this part.
    gParameters[SimuMode] = 2;
    gParameters[Cabinet + 2] = 0;
    auto page = makePage();
    page->setBounds (0, 0, 777, 350);
    page->timerCallback();
    ASSERT_FALSE (page->getMicPositioner()->isVisible());
    auto& recorder = RepaintRecorder::attachTo (*page);
    // Takes the recorded areas, so each call answers only for what came since the last one. A
    // single area must contain the whole rectangle; two that cover it between them do not count.
    auto repainted = [&recorder] (juce::Rectangle<int> area)
    {
        const auto areas = recorder.takeAreas();
        return std::any_of (areas.begin(), areas.end(), [area] (const auto& each)
                            { return each.contains (area); });
    };

    // Each step shows another entry in the list and its caption.
    struct Step
    {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on each other and need this order: the list starts at entry 0, the stepper
    // moves it on, the device then picks entry 4, and the last step needs the preview that the
    // third one starts.
    const Step steps[] = {
        { "the stepper moves the bank list on", [&]
          {
              page->getStepper (EditorPage::CabinetNext)->triggerClick();
              pump();
          } },
        { "the device chose another entry", [&]
          {
              gParameters[Cabinet + 2] = 4;
              page->timerCallback();
          } },
        { "a preview of user files", [&]
          {
              page->getToggle (SimuMode)->triggerClick();
              pump();
              page->getSourceButton (PelloComponent::UserSourceButton)->triggerClick();
              pump();
          } },
        { "another user file previewed", [&]
          { page->getStepper (EditorPage::CabinetNext)->triggerClick(), pump(); } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Drops what the step before has left, so that only this step's repaints are judged.
        recorder.takeAreas();
        const auto before = cabinets (*page).getText();
        step.act();
        // Shows that the step really changed the entry; without a change, a missing repaint would
        // mean nothing.
        EXPECT_NE (cabinets (*page).getText(), before);
        EXPECT_FALSE (page->getMicPositioner()->isVisible());
        EXPECT_TRUE (repainted (caption.getUnion (quickPreview)));
    }
}

TEST_F (PelloComponentTest, ARefreshWithNothingChangedRepaintsNothing)
{
    // Every row gets a valid value: source 0 with slot 1, a guitar cabinet, and 1 everywhere else.
    for (int row = 0; row < 31; ++row)
        gParameters[row] = row == SimuMode ? 0 : 1;
    gStatusValues[0] = 20;
    gStatusValues[1] = 30;
    auto page = makePage();
    page->setBounds (0, 0, 777, 350);
    auto& recorder = RepaintRecorder::attachTo (*page);

    // The first ticks show the values (and hide their labels again after 15 ticks).
    for (int tick = 0; tick < 20; ++tick)
        page->timerCallback();
    pump();
    // Also proves that the recorder is attached and working, without which the empty result below
    // would say nothing.
    EXPECT_FALSE (recorder.takeAreas().isEmpty());

    for (int tick = 0; tick < 10; ++tick)
        page->timerCallback();
    pump();
    const auto areas = recorder.takeAreas();
    // Reports each area on its own, so a failure shows which part of the page was painted again.
    for (const auto& area : areas)
        ADD_FAILURE() << "repainted " << area.toString();
    // Covers all 30 ticks, including the first ones that took over the device's values.
    EXPECT_TRUE (mWriter.sentNothing());
    EXPECT_FALSE (mWriter.hasPendingParameters());
}
