// The save-preset dialog: what it preselects, what it queues for the device, the file it
// writes, and how it goes away.
#include "controls/PageContext.h"
#include "data/ParameterBlockMap.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"
#include "editors/SavePreset.h"
#include "support/CentralModelFixture.h"
#include "support/DiskSyncs.h"
#include "support/FileWrites.h"
#include "support/IdleWriter.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>

namespace
{
class SavePresetTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        model(); // its construction clears the edit buffer
        for (int row = 0; row < ParameterStoreSize; ++row)
            gParameters[row] = -1;
    }

    void TearDown() override
    {
        for (int row = 0; row < ParameterStoreSize; ++row)
            gParameters[row] = -1;
        CentralModelFixture::TearDown();
    }

    PageContext context()
    {
        return writerOnlyContext (model(), mWriter, mMessages);
    }

    std::unique_ptr<SavePreset> open (DeviceModel deviceModel)
    {
        model().mDeviceModel = deviceModel;
        return std::make_unique<SavePreset> (context(), context().bindLink());
    }

    IdleWriter mWriter;
    RecordingMessageService mMessages;
};

std::vector<int> head (const std::array<int, WriterBlockValueCount>& values, int count)
{
    return { values.begin(), values.begin() + count };
}
} // namespace

TEST_F (SavePresetTest, PreselectsTheSlotAndNameTheEditBufferCameFrom)
{
    struct Case
    {
        DeviceModel model;
        std::vector<std::pair<int, int>> rows;
        std::vector<std::pair<int, const char*>> names;
        const char* text;
        int selectedId;
    };
    const Case cases[] = {
        { DeviceModel::Pello, { { 28, 100 }, { 29, 12 } }, { { 12, "  Clean 12 " } }, "Clean 12", 13 },
        { DeviceModel::Orlo, { { 28, 7 } }, { { 7, "" } }, "", 8 },
        { DeviceModel::Pello, { { 28, 3 } }, { { 3, "A much too long name" } }, "A much too l", 4 },
        { DeviceModel::Pello, { { 28, -1 } }, {}, "", 0 },
        { DeviceModel::Pello, { { 28, 100 }, { 29, 127 } }, {}, "", 0 },
        { DeviceModel::HR310, { { 64, 100 } }, { { 100, "Edited" } }, "Edited", 0 },
        { DeviceModel::HR310, { { 64, 41 } }, { { 41, "Hi gain" } }, "Hi gain", 42 },
        { DeviceModel::HR310, { { 64, 120 } }, {}, "", 0 },
        { DeviceModel::KS640, { { 94, 3 } }, { { 3, "../x y/z" } }, "x yz", 4 },
        { DeviceModel::KS640, { { 94, -1 } }, { { 100, "Edited" } }, "", 0 },
    };

    for (const auto& c : cases)
    {
        for (int row : { 28, 29, 64, 94 })
            gParameters[row] = -1;
        for (int slot = 0; slot < PresetNameCount; ++slot)
            model().setPresetName (slot, {});
        for (auto [row, value] : c.rows)
            gParameters[row] = value;
        for (auto [slot, name] : c.names)
            model().setPresetName (slot, name);

        auto dialog = open (c.model);
        SCOPED_TRACE (getModelDisplayName (c.model) + " " + juce::String (c.text));
        EXPECT_EQ (dialog->mTxtPreset.getText(), c.text);
        EXPECT_EQ (dialog->mPresetComboBox.getSelectedId(), c.selectedId);
        EXPECT_EQ (dialog->mPresetComboBox.getNumItems(), 100);
    }
}

TEST_F (SavePresetTest, TypingKeepsLettersDigitsAndSpacesUpToTheModelsLength)
{
    for (auto [deviceModel, length] : { std::pair { DeviceModel::Pello, 12 }, { DeviceModel::Orlo, 12 }, { DeviceModel::HR310, 13 }, { DeviceModel::KS640, 15 } })
    {
        auto dialog = open (deviceModel);
        dialog->mTxtPreset.setText ({});
        dialog->mTxtPreset.insertTextAtCaret ("a/b..c\\d e:f*g?h1 2 3 4 5 6 7 8 9");
        EXPECT_EQ (dialog->mTxtPreset.getText(), juce::String ("abcd efgh1 2 3 4 5 6 7 8 9").substring (0, length)) << length;
    }
}

TEST_F (SavePresetTest, PelloSavesTheEditBufferUnderItsNewNameInTheChosenSlot)
{
    gParameters[28] = 9;
    auto dialog = open (DeviceModel::Pello);
    dialog->mTxtPreset.setText ("lead Tone");
    dialog->buttonClicked (&dialog->mButtonSave);

    int slot = -1;
    EXPECT_EQ (mWriter.presetName (slot), "LEAD TONE");
    EXPECT_EQ (slot, 100);
    EXPECT_EQ (mWriter.command (115), (std::vector<int> { 115, 9 }));
}

TEST_F (SavePresetTest, HR310SavesTheEditBufferImageThenStores)
{
    model().mDeviceModel = DeviceModel::HR310;
    ImpulseRecord cabinet {};
    cabinet.mStatus = 1;
    cabinet.setName ("Greenback");
    model().setReceivedImpulseSlot (4, cabinet);
    model().refreshList (ImpulseList::Cabinets);

    gParameters[64] = 20;
    gParameters[1] = 4; // side A's cabinet slot
    gParameters[40] = 60; // side B's: outside the list
    storeParameter (2, 13, DeviceModel::HR310); // equaliser on, bass mode
    gParameters[11] = 1; // low cut on, which the device has as 0
    gParameters[2] = 5; // microphone A

    auto dialog = open (DeviceModel::HR310);
    dialog->mTxtPreset.setText ("Crunch");
    dialog->buttonClicked (&dialog->mButtonSave);

    int slot = -1;
    EXPECT_EQ (mWriter.presetName (slot), "CRUNCH");
    EXPECT_EQ (slot, 20);
    const auto first = mWriter.block (0);
    EXPECT_EQ (first.mTarget, 20);
    EXPECT_EQ (head (first.mValues, 10), (std::vector<int> { 'G', 'r', 'e', 'e', 'n', 'b', 'a', 'c', 'k', 0 }));
    EXPECT_EQ (first.mValues[34], 2);
    EXPECT_EQ (first.mValues[42], 0);
    EXPECT_EQ (first.mValues[13], 5);
    EXPECT_EQ (first.mValues[10], 4);
    EXPECT_EQ (head (mWriter.block (1).mValues, 9), std::vector<int> (9, 0)); // side B's name: none
    EXPECT_EQ (mWriter.command (115), (std::vector<int> { 115 }));

    // Equaliser off: 0, whatever its mode.
    storeParameter (0, 13, DeviceModel::HR310);
    auto again = open (DeviceModel::HR310);
    again->mTxtPreset.setText ("Clean");
    again->buttonClicked (&again->mButtonSave);
    EXPECT_EQ (mWriter.block (0).mValues[34], 0);
}

TEST_F (SavePresetTest, KS640SavesBothChannelsWithTheirEqualisers)
{
    model().mDeviceModel = DeviceModel::KS640;
    gParameters[94] = 2;
    storeParameter (3, 19, DeviceModel::KS640); // channel A: on, mode 2
    storeParameter (0, 60, DeviceModel::KS640); // channel B: off
    gParameters[16] = 70; // dry/wet A
    gParameters[57] = 30; // dry/wet B

    auto dialog = open (DeviceModel::KS640);
    dialog->mTxtPreset.setText ("fifteen chars o");
    dialog->buttonClicked (&dialog->mButtonSave);

    int slot = -1;
    EXPECT_EQ (mWriter.presetName (slot), "FIFTEEN CHARS O");
    EXPECT_EQ (slot, 2);
    EXPECT_EQ (mWriter.block (0).mValues[20], 3);
    EXPECT_EQ (mWriter.block (1).mValues[20], 0);
    EXPECT_EQ (mWriter.block (0).mValues[19], 70);
    EXPECT_EQ (mWriter.block (1).mValues[19], 30);
    EXPECT_EQ (mWriter.command (115), (std::vector<int> { 115 }));
}

TEST_F (SavePresetTest, NoSlotOrNoNameSendsNothing)
{
    gParameters[64] = 100; // the edit buffer: no slot chosen
    model().setPresetName (100, "Edited");
    auto dialog = open (DeviceModel::HR310);
    dialog->buttonClicked (&dialog->mButtonSave);
    EXPECT_TRUE (mWriter.sentNothing());

    // An empty name is refused, and the dialog stays.
    juce::Component page;
    gParameters[64] = 5;
    auto* open = SavePreset::openOn (page, context(), context().bindLink());
    juce::Component::SafePointer<SavePreset> watched (open);
    open->mTxtPreset.setText ("   ");
    open->buttonClicked (&open->mButtonSave);
    EXPECT_TRUE (mWriter.sentNothing());
    EXPECT_EQ (open->getParentComponent(), &page);
    page.deleteAllChildren();
    EXPECT_EQ (watched.getComponent(), nullptr);
}

TEST_F (SavePresetTest, ComputerTargetWritesTheNameAsTypedIntoThePresetFolder)
{
    model().mPresetFolder.createDirectory();
    gParameters[28] = 4;
    auto dialog = open (DeviceModel::Pello);
    ASSERT_TRUE (dialog->mSaveToDevice);
    EXPECT_TRUE (dialog->mPresetComboBox.isVisible());

    dialog->buttonClicked (&dialog->mButtonSaveTarget);
    EXPECT_FALSE (dialog->mSaveToDevice);
    EXPECT_FALSE (dialog->mPresetComboBox.isVisible());
    EXPECT_TRUE (model().mPresetTargetIsDevice);

    dialog->buttonClicked (&dialog->mButtonSaveTarget);
    EXPECT_TRUE (dialog->mPresetComboBox.isVisible());
    EXPECT_EQ (dialog->mPresetComboBox.getSelectedId(), 5);
    dialog->buttonClicked (&dialog->mButtonSaveTarget);

    dialog->mTxtPreset.setText ("My Tone");
    dialog->buttonClicked (&dialog->mButtonSave);
    const auto file = model().mPresetFolder.getChildFile ("My Tone.prs");
    dialog = nullptr; // closed by the click: the message loop would delete it
    ASSERT_TRUE (filesWritten (model()));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("<PRS"));
    EXPECT_TRUE (mWriter.sentNothing());
    EXPECT_TRUE (mMessages.getCalls().empty());

    // A folder that cannot take the file: the user is told.
    model().mPresetFolder = model().mPresetFolder.getChildFile ("missing/deeper");
    auto failing = open (DeviceModel::Pello);
    failing->buttonClicked (&failing->mButtonSaveTarget);
    failing->mTxtPreset.setText ("Lost");
    failing->buttonClicked (&failing->mButtonSave);
    failing = nullptr;
    ASSERT_TRUE (filesWritten (model()));
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_TRUE (mMessages.getCalls()[0].mText.startsWith ("Cannot write file: "));
}

TEST_F (SavePresetTest, AFileIsSavedWithoutWaitingForTheDiskWhoseAnswerIsToldOnceTheDialogHasGone)
{
    model().mPresetFolder.createDirectory();
    model().mDeviceModel = DeviceModel::Pello;
    ASSERT_TRUE (filesWritten (model())); // Telvo.cfg's first save is not the one held

    for (const bool refused : { false, true })
    {
        SCOPED_TRACE (refused);
        mMessages.clear();
        const auto file = model().mPresetFolder.getChildFile (refused ? "Lost Tone.prs" : "Kept Tone.prs");
        DiskSyncs syncs;
        if (refused)
            syncs.fail (file);

        // Saved from the dialog of a page: written off the message thread, which goes on while
        // the folder's sync is held; the file is in place by then.
        auto page = std::make_unique<juce::Component>();
        juce::Component::SafePointer<SavePreset> dialog (SavePreset::openOn (*page, context(), context().bindLink()));
        dialog->buttonClicked (&dialog->mButtonSaveTarget);
        dialog->mTxtPreset.setText (file.getFileNameWithoutExtension());
        dialog->buttonClicked (&dialog->mButtonSave);
        EXPECT_TRUE (syncs.messagesFlowWhileHeld());
        EXPECT_TRUE (file.loadFileAsString().contains ("<PRS"));
        EXPECT_EQ (dialog.getComponent(), nullptr);
        page.reset();
        EXPECT_TRUE (mMessages.getCalls().empty());

        syncs.open();
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return syncs.getSynced().contains (model().mPresetFolder) && ! syncs.isHolding(); }));
        if (refused)
            ASSERT_TRUE (runMessagesUntil ([this]
                                           { return ! mMessages.getCalls().empty(); }));
        else
            EXPECT_TRUE (runPendingMessages());

        ASSERT_EQ (mMessages.getCalls().size(), refused ? 1u : 0u);
        if (refused)
        {
            EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Preset");
            EXPECT_TRUE (mMessages.getCalls()[0].mText.startsWith ("The disk did not confirm the file")) << mMessages.getCalls()[0].mText;
            EXPECT_TRUE (mMessages.getCalls()[0].mText.endsWith (file.getFullPathName()));
        }
        EXPECT_FALSE (syncs.wasOnMessageThread());
    }
}

TEST_F (SavePresetTest, ClosesAndDeletesItselfAfterTheClickEvenWhenItsPageGoesFirst)
{
    model().mDeviceModel = DeviceModel::Pello;

    // Cancel: out of the page at once, deleted once the click is over.
    auto page = std::make_unique<juce::Component>();
    juce::Component::SafePointer<SavePreset> first (SavePreset::openOn (*page, context(), context().bindLink()));
    EXPECT_EQ (first->getPosition(), juce::Point<int> (41, 41));
    EXPECT_EQ (first->getBounds().getWidth(), 90);
    first->buttonClicked (&first->mButtonCancel);
    EXPECT_EQ (page->getNumChildComponents(), 0);
    EXPECT_NE (first.getComponent(), nullptr);
    EXPECT_TRUE (runMessagesUntil ([&first]
                                   { return first == nullptr; }));

    // The page goes between the click and the deletion.
    juce::Component::SafePointer<SavePreset> second (SavePreset::openOn (*page, context(), context().bindLink()));
    second->buttonClicked (&second->mButtonCancel);
    page.reset();
    EXPECT_TRUE (runMessagesUntil ([&second]
                                   { return second == nullptr; }));

    // The page goes while the dialog is open: it deletes its child.
    page = std::make_unique<juce::Component>();
    juce::Component::SafePointer<SavePreset> third (SavePreset::openOn (*page, context(), context().bindLink()));
    page->deleteAllChildren();
    page.reset();
    EXPECT_EQ (third.getComponent(), nullptr);
    EXPECT_TRUE (runPendingMessages());
}
