// The impulse memory pages on a writer and reader that are never started: the rows they build
// from the device lists and the folders, the steps their drops queue and the refusals.
#include "controls/PageRequests.h"
#include "librarians/ImpulsesManager.h"
#include "librarians/ImpulsesManagerHR310.h"
#include "support/CentralModelFixture.h"
#include "support/LibrarianTestBench.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"

namespace
{
// These texts are compared whole with what the page shows, so a change of wording there must be
// repeated here. They live at namespace scope, which keeps the raw pointers that a later case
// table takes from them valid.
const juce::String alreadyPresent = "Unauthorized operation. Impulse already present.";
const juce::String sameDestination = "Unauthorized operation. Some impulses would have the same destination name.";
const juce::String notEnoughSlots = "Unauthorized operation. Not enough free slot.";
const juce::String replaceQuestion = "This operation will replace impulse(s) from your device. Do you want to proceed ?";

// The comparable part of a queued operation. The file is left out, so tests that care which file
// goes where look at mFile separately.
struct Step
{
    ImpulseStepKind mKind;
    int mSlot;
    int mSecondSlot;
    TransferState mState;

    bool operator== (const Step& other) const
    {
        return mKind == other.mKind && mSlot == other.mSlot && mSecondSlot == other.mSecondSlot && mState == other.mState;
    }
};

// Lets a failed comparison of step lists print readable steps. It has to stay in the namespace of
// Step, where argument-dependent lookup finds it; kind and state appear as their enum numbers.
std::ostream& operator<< (std::ostream& out, const Step& step)
{
    return out << "{kind " << (int) step.mKind << ", slot " << step.mSlot << ", from " << step.mSecondSlot << ", state " << (int) step.mState << "}";
}

// Copies the queue in its order and leaves it untouched. The operation's mKind is cast back to
// ImpulseStepKind, so this suits only runs queued by the impulse pages.
std::vector<Step> stepsOf (LibrarianRun& run)
{
    std::vector<Step> steps;
    for (const auto& op : run.getOperations())
        steps.push_back ({ static_cast<ImpulseStepKind> (op.mKind), op.mSlot, op.mSecondSlot, op.mState });
    return steps;
}

constexpr auto Erase = ImpulseStepKind::Erase;
constexpr auto Move = ImpulseStepKind::Move;
constexpr auto Write = ImpulseStepKind::Write;
constexpr auto Replace = ImpulseStepKind::Replace;
constexpr auto New = TransferState::New;
constexpr auto EraseSent = TransferState::EraseSent;

// Numbering starts at 0, so a name tells its slot: with the prefix "Slot " and a count of 3, slot
// 2 holds "Slot 2".
juce::StringArray numberedNames (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}
} // namespace

// Sets up the model, the bench and two temporary folders, but no page. A test first fills the
// device lists and folders, then calls openPello() or openHR(), because opening already builds the
// rows and may queue steps; after that it acts through drop(), key presses and tick().
class ImpulsesManagerTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        mBench = std::make_unique<LibrarianTestBench> (std::initializer_list<const char*> {});
        // The context carries the recording message service, so a question or warning from the
        // page ends up in mMessages instead of on screen.
        mContext = std::make_unique<PageContext> (mBench->makeContext (mMessages));
        // Pointing the model at the temporary folders limits the file lists to what a test has
        // created.
        model().mFactoryImpulseFolder = mFactory.getFolder();
        model().mUserImpulseFolder = mUser.getFolder();
    }

    void TearDown() override
    {
        // The page was built from the context and the context from the bench, so they are released
        // in the reverse order, before the base fixture goes.
        mPage.reset();
        mContext.reset();
        mBench.reset();
        CentralModelFixture::TearDown();
    }

    /** Used cabinet slots with these names (4x12 guitar cabinets), then endStatus, then empty. */
    void setCabinets (const juce::StringArray& names, juce::uint8 endStatus = 0)
    {
        // Every slot is written, also the empty ones, so a shorter list leaves nothing behind from
        // an earlier case in the same test.
        for (int slot = 0; slot < CabinetSlotCount; ++slot)
        {
            ImpulseRecord record {};
            // Only the first slot after the names gets endStatus. With three names, slots 0 to 2
            // are used, slot 3 takes endStatus and the rest stay 0.
            record.mStatus = slot == names.size() ? endStatus : 0;
            if (slot < names.size())
            {
                record.mStatus = 1;
                record.setName (names[slot]);
                record.mLayoutCode = 6;
            }
            model().setReceivedImpulseSlot (slot, record);
        }
        // Comes after the loop so that the refresh sees the complete set of slots.
        model().refreshList (ImpulseList::Cabinets);
    }

    void setBank (int bank, const juce::StringArray& names, juce::uint8 endStatus = 0)
    {
        for (int slot = 0; slot < UserBankSize; ++slot)
        {
            UserImpulseRecord record {};
            record.mStatus = slot == names.size() ? endStatus : 0;
            if (slot < names.size())
            {
                record.mStatus = 1;
                record.setName (names[slot]);
            }
            model().setReceivedUserRecord (bank, slot, record);
        }
        // The bank number doubles as the ImpulseList value, so the enum's numbering has to keep
        // matching the banks.
        model().refreshList (static_cast<ImpulseList> (bank));
    }

    // The default content is only seven characters. That is enough for a file to be listed, but a
    // ".spk" made this way cannot be read as a cabinet.
    juce::File addFile (const TemporaryFolder& folder, const juce::String& name, const juce::String& content = "impulse")
    {
        const auto file = folder.getFolder().getChildFile (name);
        file.replaceWithText (content);
        return file;
    }

    // make_unique builds the new page before the assignment destroys the old one. Loops that must
    // not have two pages alive at once reset mPage first.
    void openPello() { mPage = std::make_unique<ImpulsesManager> (*mContext); }

    void openHR()
    {
        // Set before the page is built, so that its constructor already finds the HR310 model.
        model().mDeviceModel = DeviceModel::HR310;
        mPage = std::make_unique<ImpulsesManagerHR310> (*mContext);
    }

    LibrarianFrame& frame() { return mPage->getFrame(); }
    CorvaneListBox& devices() { return frame().getDeviceList(); }
    CorvaneListBox& files() { return frame().getFileList(); }
    // Calls the timer callback directly, so a test decides exactly how many ticks pass and needs
    // no running timer.
    void tick() { frame().timerCallback (LibrarianFrame::EngineTimer); }

    /** Drops the file rows (or, fromSelf, the device rows) on a device row. */
    void drop (std::initializer_list<int> rows, int target, bool insert, bool fromSelf = false)
    {
        auto& source = fromSelf ? devices() : files();
        // Clears what an earlier drop or the page itself had selected. The rows are then added
        // with deselection of the others turned off, since otherwise only the last one would stay
        // selected.
        source.deselectAllRows();
        for (int row : rows)
            source.selectRow (row, false, false);

        // These fields stand in for a finished mouse drop. The page acts on them at the next tick,
        // so they all have to be set before tick() runs.
        devices().mDropPending = true;
        devices().mDropRow = target;
        devices().mInsertDrop = insert;
        devices().mDragMoveFromSelf = fromSelf;
        tick();
    }

    // Picks out the messages titled "Warning" in the order they came. Others, such as the "Send
    // preview" notice, have to be checked through mMessages itself.
    juce::StringArray refusals() const
    {
        juce::StringArray texts;
        for (const auto& call : mMessages.getCalls())
            if (call.mTitle == "Warning")
                texts.add (call.mText);
        return texts;
    }

    // Members are destroyed in reverse order, so the messages and folders declared here outlive
    // the bench, the context and the page that use them.
    RecordingMessageService mMessages;
    TemporaryFolder mFactory, mUser;
    std::unique_ptr<LibrarianTestBench> mBench;
    std::unique_ptr<PageContext> mContext;
    // Held by its base type so that the same helpers drive both pages; a test needing something of
    // ImpulsesManager itself has to cast.
    std::unique_ptr<ImpulsesPageBase> mPage;
};

TEST_F (ImpulsesManagerTest, NormalisedNamesKeepLettersDigitsDashesAndSpaces)
{
    // Each other character turns into one space, with no merging or trimming: "Mesa_V30 (off)"
    // gets two spaces before "off" and one after it. The cut counts characters, so "Greenback
    // 4x12" at 10 keeps its trailing space, and the two-byte accented letter becomes a single
    // space.
    const struct
    {
        const char* mName;
        int mLength;
        const char* mExpected;
    } cases[] = {
        { "a+b", 10, "a b" },
        { "Greenback 4x12", 10, "Greenback " },
        { "Mesa_V30 (off)", 58, "Mesa V30  off " },
        { "Dry-1", 10, "Dry-1" },
        { "caf\xc3\xa9", 10, "caf " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ImpulsesPageBase::normaliseName (juce::String::fromUTF8 (c.mName), c.mLength), c.mExpected) << c.mName;
}

TEST_F (ImpulsesManagerTest, DeviceRowsFollowTheStatusBytes)
{
    struct Case
    {
        // 0 selects the cabinets; 1 and 2 select the user banks.
        int mListMode;
        juce::uint8 mEndStatus;
        int mRows;
        int mEmptySlots;
        bool mEmptyRow;
    };

    // Three used slots, then the status byte under test.
    for (const auto& c : { Case { 0, 0xFF, 3, 0, false }, Case { 0, 0, 4, 29, true }, Case { 2, 0xFF, 4, 125, true }, Case { 2, 0, 4, 125, true } })
    {
        SCOPED_TRACE ("list " + juce::String (c.mListMode) + ", status " + juce::String (c.mEndStatus));
        setCabinets ({ "Cab A", "Cab B", "Cab C" }, c.mEndStatus);
        setBank (2, { "User A", "User B", "User C" }, c.mEndStatus);
        openPello();
        mPage->listModeChosen (c.mListMode);

        // An assertion, because the lines below index into the rows and need them to exist.
        ASSERT_EQ (devices().mItems.size(), c.mRows);
        // The counts are the capacity less the three used slots: 32 - 3 = 29 for cabinets and 128
        // - 3 = 125 for a user bank. A status of 0xFF ends the cabinet list without a free row,
        // while a user bank shows its free row either way.
        EXPECT_EQ (frame().getEmptySlotCount(), c.mEmptySlots);
        EXPECT_EQ (devices().mItems[2].mSlot, 2);
        if (c.mEmptyRow)
        {
            EXPECT_EQ (devices().mItems[3].mText, "empty slot");
            EXPECT_EQ (devices().mItems[3].mKind, LibraryItem::EmptySlotKind);
            EXPECT_EQ (devices().mItems[3].mSlot, 3);
        }
    }
}

TEST_F (ImpulsesManagerTest, CabinetRowsNameInstrumentAndLayout)
{
    setCabinets ({ "Cab A", "Bass Cab", "Odd" });
    for (int i = 0; i < 3; ++i)
    {
        ImpulseRecord record {};
        record.mStatus = 1;
        record.setName (i == 0 ? "Cab A" : i == 1 ? "Bass Cab"
                                                  : "Odd");
        record.mLayoutCode = i == 0 ? 6 : i == 1 ? 7
                                                 : 200; // a code from 13 up is unknown
        record.mInstrument = i == 1 ? 1 : 0;
        model().setReceivedImpulseSlot (i, record);
    }
    // setCabinets() refreshed the list with layout 6 in every used slot; a second refresh is
    // needed for the records just replaced.
    model().refreshList (ImpulseList::Cabinets);
    openPello();

    EXPECT_EQ (devices().mItems[0].mDetail, "Guitar - 4x12");
    EXPECT_EQ (devices().mItems[1].mDetail, "Bass - 1x15");
    // An unknown layout code spoils only the layout part: the instrument still shows, and the text
    // keeps its trailing space.
    EXPECT_EQ (devices().mItems[2].mDetail, "Guitar - ERR ");
    EXPECT_EQ (devices().mItems[2].mKind, 0);
}

TEST_F (ImpulsesManagerTest, FileListsMatchExtensionsInAnyCaseAndSkipLongCabinetNames)
{
    setCabinets ({ "Greenback" });
    setBank (1, { "Room a b" });

    // A cabinet file shorter than its header is listed as unreadable, never with made-up details.
    juce::MemoryBlock header (27, true);
    // Byte 12 takes the layout code and byte 14 the instrument, with the same values as a device
    // record, so this file should read "Bass - 1x15" just as a slot would.
    header[12] = 7; // 1x15
    header[14] = 1; // bass
    mFactory.getFolder().getChildFile ("Greenback.spk").replaceWithData (header.getData(), header.getSize());
    addFile (mFactory, "Short.SPK", "x");
    // Eleven characters before the extension, one more than a cabinet name may have, so the file
    // is not listed.
    addFile (mFactory, "ElevenChars.spk");
    addFile (mFactory, "Notes.txt");
    addFile (mUser, "b.wav");
    addFile (mUser, "X.USP");
    // Normalising turns the plus sign into a space, which makes this "Room a b", the name already
    // in bank 1. The row is therefore marked as on the device.
    addFile (mUser, "Room a+b.aif");
    addFile (mUser, "c.aiff");
    addFile (mUser, "d.mp3");
    openPello();

    ASSERT_EQ (files().mItems.size(), 2);
    EXPECT_EQ (files().mItems[0].mText, "Greenback.spk");
    EXPECT_EQ (files().mItems[0].mOnDevice, 1);
    EXPECT_EQ (files().mItems[0].mDetail, "Bass - 1x15");
    EXPECT_EQ (files().mItems[1].mText, "Short.SPK");
    EXPECT_EQ (files().mItems[1].mDetail, ImpulsesPageBase::UnreadableDetail);
    EXPECT_EQ (files().mItems[1].mOnDevice, 0);

    mPage->listModeChosen (1);
    juce::StringArray names;
    for (const auto& row : files().mItems)
        names.add (row.mText);
    // The expected order follows the extension (.usp, .wav, .aif, .aiff), not the alphabet; the
    // .mp3 file is left out.
    EXPECT_EQ (names, juce::StringArray ({ "X.USP", "b.wav", "Room a+b.aif", "c.aiff" }));
    EXPECT_EQ (files().mItems[2].mOnDevice, 1);
    EXPECT_EQ (files().mItems[2].mKind, 2);
}

TEST_F (ImpulsesManagerTest, ReplacingUsedRowsErasesAtTheDropRowThenReplaces)
{
    setCabinets (numberedNames ("Slot ", 10));
    for (auto name : { "New 1.spk", "New 2.spk", "New 3.spk" })
        addFile (mFactory, name);
    openPello();

    drop ({ 0, 1, 2 }, 4, false);

    // No answer was queued, and the steps below are there all the same: the recording service's
    // default answer lets the replacement go ahead.
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mText, replaceQuestion);
    // Erasing a slot moves the later ones down, so the rows at 4, 5 and 6 each arrive at slot 4 in
    // turn and are erased there. The Replace steps then fill 4, 5 and 6, and they start in
    // EraseSent rather than New.
    EXPECT_EQ (stepsOf (frame().getRun()), (std::vector<Step> { { Erase, 4, 0, New }, { Erase, 4, 0, New }, { Erase, 4, 0, New }, { Replace, 4, 0, EraseSent }, { Replace, 5, 0, EraseSent }, { Replace, 6, 0, EraseSent } }));
    // Index 4 is the second Replace, after three erases, so it must carry the second file.
    EXPECT_EQ (frame().getRun().getOperations()[4].mFile.getFileName(), "New 2.spk");
    EXPECT_TRUE (frame().getRun().isStepReady());
}

TEST_F (ImpulsesManagerTest, ReplacingOverTheEmptySlotErasesOnlyUsedRows)
{
    setCabinets (numberedNames ("Slot ", 5));
    for (auto name : { "New 1.spk", "New 2.spk" })
        addFile (mFactory, name);
    openPello();

    drop ({ 0, 1 }, 4, false);
    // Two files dropped on row 4 cover slots 4 and 5. Only slot 4 is in use, so there is one erase
    // for two replaces.
    EXPECT_EQ (stepsOf (frame().getRun()), (std::vector<Step> { { Erase, 4, 0, New }, { Replace, 4, 0, EraseSent }, { Replace, 5, 0, EraseSent } }));
}

TEST_F (ImpulsesManagerTest, AnsweringNoToTheReplaceQuestionQueuesNothing)
{
    setCabinets (numberedNames ("Slot ", 5));
    addFile (mFactory, "New 1.spk");
    openPello();
    // Answer 1 is the refusal. It must be queued before the drop, which asks its question within
    // its own tick.
    mMessages.queueAnswer (1);

    drop ({ 0 }, 2, false);
    EXPECT_TRUE (frame().getRun().getOperations().isEmpty());
    // The one call is the question itself, which shows that it was asked and that nothing else
    // followed.
    EXPECT_EQ (mMessages.getCalls().size(), 1u);
}

TEST_F (ImpulsesManagerTest, MovesFollowTheTwoFormulas)
{
    const struct
    {
        std::initializer_list<int> mRows;
        int mTarget;
        // Moving up, each row keeps its source number and the destination counts on: 5 to 0, then
        // 6 to 1. Moving down, the destination stays at target - 1 and a source drops by one for
        // each row already moved: for rows 2, 4 and 7 to target 9 the sources are 2, 4 - 1 = 3 and
        // 7 - 2 = 5, all going to 8.
        std::vector<Step> mSteps;
    } cases[] = {
        { { 5, 6 }, 0, { { Move, 0, 5, New }, { Move, 1, 6, New } } },
        { { 1, 2 }, 8, { { Move, 7, 1, New }, { Move, 7, 1, New } } },
        { { 3 }, 3, { { Move, 3, 3, New } } },
        { { 2, 4, 7 }, 9, { { Move, 8, 2, New }, { Move, 8, 3, New }, { Move, 8, 5, New } } },
    };

    setCabinets (numberedNames ("Slot ", 10));
    openPello();
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("target " + juce::String (c.mTarget));
        drop (c.mRows, c.mTarget, true, true);
        EXPECT_EQ (stepsOf (frame().getRun()), c.mSteps);
        // Reordering overwrites nothing, so no question is expected.
        EXPECT_TRUE (mMessages.getCalls().empty());
        // The same page serves every case, so steps left in the queue would mix with those of the
        // next one.
        frame().getRun().clearQueue();
    }
}

TEST_F (ImpulsesManagerTest, NameClashesAndLackOfSpaceAreRefused)
{
    struct Case
    {
        const char* mWhat;
        std::vector<const char*> mFiles; // dropped, in row order of the user folder
        int mTarget;
        bool mInsert;
        const char* mRefusal; // null: accepted
    };

    // Bank 1 holds "a b", "Slot 1" .. "Slot 4" and then the free slot (row 5).
    const Case cases[] = {
        { "a+b.wav matches the device's a b", { "a+b.wav" }, 5, true, alreadyPresent.toRawUTF8() },
        { "a file named like the free row", { "empty slot.wav" }, 5, true, alreadyPresent.toRawUTF8() },
        { "a replace may reuse the replaced row's name", { "Slot 1.wav" }, 1, false, nullptr },
        { "a replace clashing with a row it keeps", { "Slot 1.wav" }, 2, false, alreadyPresent.toRawUTF8() },
        { "unique names inserted", { "c.wav", "d.wav" }, 5, true, nullptr },
    };

    // Slot 0 is "a b" and slot n is "Slot n", so replacing row 1 frees the name "Slot 1", while
    // replacing row 2 leaves it in use.
    setBank (1, { "a b", "Slot 1", "Slot 2", "Slot 3", "Slot 4" });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        // The page goes before its folder is emptied. The fresh folder then holds just the files
        // of this case, which is why selecting all rows below selects exactly them.
        mPage.reset();
        mUser.getFolder().deleteRecursively();
        mUser.getFolder().createDirectory();
        for (auto* name : c.mFiles)
            addFile (mUser, name);
        openPello();
        mPage->listModeChosen (1);
        // Drops whatever opening the page may have reported, so that only the messages of the drop
        // are checked.
        mMessages.clear();

        files().selectRangeOfRows (0, files().mItems.size() - 1);
        devices().mDropPending = true;
        devices().mDropRow = c.mTarget;
        devices().mInsertDrop = c.mInsert;
        tick();

        if (c.mRefusal != nullptr)
        {
            EXPECT_EQ (refusals(), juce::StringArray (c.mRefusal));
            EXPECT_TRUE (frame().getRun().getOperations().isEmpty());
        }
        else
        {
            EXPECT_TRUE (refusals().isEmpty());
            // An insert queues one Write for each file. A replace queues an Erase and a Replace
            // for each, as the row it lands on is in use.
            EXPECT_EQ (frame().getRun().getOperations().size(), c.mInsert ? (int) c.mFiles.size() : 2 * (int) c.mFiles.size());
        }
    }
}

TEST_F (ImpulsesManagerTest, FilesSharingADestinationNameAreRefused)
{
    setBank (1, { "Slot 1" });
    // Both names become "x y" on the device. Neither is there yet, so the clash is between the two
    // dropped files, not with a slot.
    addFile (mUser, "x+y.wav");
    addFile (mUser, "x y.aif");
    openPello();
    mPage->listModeChosen (1);

    drop ({ 0, 1 }, 1, true);
    EXPECT_EQ (refusals(), juce::StringArray (sameDestination));
    EXPECT_TRUE (frame().getRun().getOperations().isEmpty());
}

TEST_F (ImpulsesManagerTest, DropsBeyondTheFreeSlotsAreRefused)
{
    const struct
    {
        int mUsed;
        bool mInsert;
        bool mRefused;
    } cases[] = {
        { 31, true, true }, // two files, one free slot
        { 30, true, false }, // two free slots: written without a question
        { 32, false, false }, // replacing two of a full list
    };

    for (auto name : { "One.spk", "Two.spk" })
        addFile (mFactory, name);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mUsed);
        mPage.reset();
        mMessages.clear();
        setCabinets (numberedNames ("Slot ", c.mUsed));
        openPello();

        // With c.mUsed names the first free row has index c.mUsed, so inserts aim there; replacing
        // starts at row 0 and needs no free slot.
        drop ({ 0, 1 }, c.mInsert ? c.mUsed : 0, c.mInsert);
        EXPECT_EQ (refusals().contains (notEnoughSlots), c.mRefused);
        EXPECT_EQ (frame().getRun().getOperations().isEmpty(), c.mRefused);
        if (c.mInsert && ! c.mRefused)
        {
            // Files take consecutive slots from the free row on, here 30 and 31, the last two of
            // 32.
            EXPECT_EQ (stepsOf (frame().getRun()), (std::vector<Step> { { Write, 30, 0, New }, { Write, 31, 0, New } }));
        }
    }
}

TEST_F (ImpulsesManagerTest, CorruptedSlotsAreErasedOnOpeningHighestFirst)
{
    setCabinets ({ "Good", "Corrupted", "Fine", "Corrupted" });
    openPello();

    // Going from the highest slot down keeps the remaining numbers right: erasing slot 1 first
    // would move the other corrupted one from 3 to 2.
    EXPECT_EQ (stepsOf (frame().getRun()), (std::vector<Step> { { Erase, 3, 0, New }, { Erase, 1, 0, New } }));
    tick();
    EXPECT_EQ (frame().getActionText(), "CLEANING");
}

TEST_F (ImpulsesManagerTest, DeleteKeyErasesSelectedRowsShiftingDown)
{
    setCabinets (numberedNames ("Slot ", 10));
    openPello();
    for (int row : { 2, 5, 9, 10 }) // 10 is the free row: nothing to erase there
        devices().selectRow (row, false, false);
    frame().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &devices());

    // Here the erases run upwards, so each row is lowered by the number erased before it: 2 stays
    // 2, 5 becomes 4 and 9 becomes 7.
    EXPECT_EQ (stepsOf (frame().getRun()), (std::vector<Step> { { Erase, 2, 0, New }, { Erase, 4, 0, New }, { Erase, 7, 0, New } }));
}

TEST_F (ImpulsesManagerTest, APreviewGoesToTheFirstFreeSlotAndClosesThePageAfter)
{
    setCabinets (numberedNames ("Slot ", 7));
    const auto preview = addFile (mFactory, "Preview.spk");
    // Has to be set before the page opens: the Write step is expected straight after construction,
    // without a tick.
    model().setPreviewFileToSend (preview);
    openPello();

    // Slots 0 to 6 are in use, so 7 is the first free one.
    EXPECT_EQ (stepsOf (frame().getRun()), (std::vector<Step> { { Write, 7, 0, New } }));
    EXPECT_EQ (frame().getRun().getOperations()[0].mFile, preview);
    EXPECT_TRUE (frame().mCloseAfterRun);
    // The cast is valid because openPello() builds an ImpulsesManager.
    EXPECT_FALSE (static_cast<ImpulsesManager&> (*mPage).isPreviewPending());
}

TEST_F (ImpulsesManagerTest, ARecordingPreviewTriesTheUserBanksInTurn)
{
    setBank (1, numberedNames ("Full ", UserBankSize));
    setBank (2, numberedNames ("Some ", 3));
    model().setPreviewFileToSend (addFile (mUser, "Take.wav"));
    openPello();

    // Bank 1 is full, so the page switches to bank 2, whose first free slot is 3. The ".wav" goes
    // to the user banks, where a ".spk" goes to the cabinets.
    EXPECT_EQ (frame().getListMode(), 2);
    EXPECT_EQ (stepsOf (frame().getRun()), (std::vector<Step> { { Write, 3, 0, New } }));
}

TEST_F (ImpulsesManagerTest, APreviewWithoutAFreeSlotIsToldOnce)
{
    setCabinets (numberedNames ("Slot ", ImpulsesManager::CabinetCapacity));
    const auto preview = addFile (mFactory, "Preview.spk");
    addFile (mFactory, "Another.spk");
    model().setPreviewFileToSend (preview);
    openPello();

    // With no slot to write to, the page selects the preview file, and not its neighbour, so that
    // the user can drag it onto a slot.
    ASSERT_EQ (files().getSelectedItems().size(), 1);
    EXPECT_EQ (files().getSelectedItems()[0].mFile, preview);
    // Several ticks, because a notice raised from the timer could otherwise come back on each of
    // them.
    for (int i = 0; i < 3; ++i)
        tick();

    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Send preview");
    EXPECT_EQ (mMessages.getCalls()[0].mText, "No available slot, use \"drag and drop\" to replace a file.\n");
    EXPECT_TRUE (frame().getRun().isIdle());
}

TEST_F (ImpulsesManagerTest, APreviewWhoseNameIsOnTheDeviceIsRefusedAsADragOfItIs)
{
    struct Case
    {
        const char* mWhat;
        const char* mFile; // in the factory folder when a ".spk", else in the user folder
        int mListMode; // where the preview goes
    };
    const Case cases[] = {
        { "a cabinet of the same name", "Slot 3.spk", 0 },
        { "a recording the device would list as a b", "a+b.wav", 1 },
        { "a user impulse of the same name", "Slot 2.usp", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        mPage.reset();
        mMessages.clear();
        setCabinets (numberedNames ("Slot ", 7));
        setBank (1, { "a b", "Slot 1", "Slot 2" });
        // The extension decides the folder, and with it whether the preview is meant for the
        // cabinets or a user bank.
        const bool cabinet = juce::String (c.mFile).endsWith (".spk");
        const auto preview = addFile (cabinet ? mFactory : mUser, c.mFile);
        model().setPreviewFileToSend (preview);
        PageRequests::get().request (RequestedPage::Memory);
        openPello();

        // Nothing is written and the page stays, with the file chosen for a drag.
        EXPECT_EQ (frame().getListMode(), c.mListMode);
        EXPECT_TRUE (frame().getRun().isIdle());
        EXPECT_FALSE (frame().mCloseAfterRun);
        ASSERT_EQ (files().getSelectedItems().size(), 1);
        EXPECT_EQ (files().getSelectedItems()[0].mFile, preview);

        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ (refusals(), juce::StringArray (alreadyPresent));
        EXPECT_TRUE (frame().getRun().isIdle());
        // The request made before opening still stands, which shows that the refused preview did
        // not send the user away from the page.
        EXPECT_TRUE (PageRequests::get().isRequested (RequestedPage::Memory));

        // A drag of the same file onto the free slot is refused the same way.
        mMessages.clear();
        // The file is still selected from the opening, so the drop needs no selection of its own.
        // The last device row is the free slot.
        devices().mDropPending = true;
        devices().mDropRow = devices().mItems.size() - 1;
        devices().mInsertDrop = true;
        tick();
        EXPECT_EQ (refusals(), juce::StringArray (alreadyPresent));
        EXPECT_TRUE (frame().getRun().getOperations().isEmpty());
        // Two cases share the user folder, so the file goes before the next case opens its page.
        preview.deleteFile();
    }
    // The request is held outside the fixture and would still be there for later tests.
    PageRequests::get().withdraw (RequestedPage::Memory);
}

TEST_F (ImpulsesManagerTest, StepsThatCannotReadTheirFileEndAtOnce)
{
    setCabinets (numberedNames ("Slot ", 3));
    const auto good = addFile (mFactory, "Good.spk");
    const auto bad = addFile (mFactory, "Bad.spk"); // far too short to be a cabinet file
    openPello();
    drop ({ 0, 1 }, 3, true);
    ASSERT_EQ (frame().getRun().getOperations().size(), 2);
    // Deleted after the drop has queued its step, so the file is missing only when that step wants
    // to read it. The other file exists but is too short, which covers both ways of failing.
    good.deleteFile();

    // The bound keeps a step that never ends from hanging the test; the expectation after the loop
    // then reports it.
    for (int i = 0; i < 6 && ! frame().getRun().isClosing(); ++i)
        tick();
    EXPECT_TRUE (frame().getRun().isClosing());
}

TEST_F (ImpulsesManagerTest, HRListsHoldFiftySlotsAndTenCharacterNames)
{
    setCabinets (numberedNames ("Cabinet ", 4));
    UserImpulseRecord record {};
    record.mStatus = 1;
    record.setName ("A long user impulse name");
    model().setReceivedUserRecord (1, 0, record);
    model().refreshList (ImpulseList::UserBank1);
    openHR();

    // Fifty slots less the four used ones; the user bank below has one used slot and so 49 free.
    EXPECT_EQ (frame().getEmptySlotCount(), 46);
    mPage->listModeChosen (1);
    EXPECT_EQ (devices().mItems[0].mText, "A long use");
    EXPECT_EQ (devices().mItems[0].mKind, 2);
    EXPECT_EQ (frame().getEmptySlotCount(), 49);
    // Called on the page without a length, normaliseName uses the page's own limit, here ten
    // characters.
    EXPECT_EQ (mPage->normaliseName ("A long user impulse"), "A long use");
    EXPECT_FALSE (frame().getListModeButton (2).isVisible());
    EXPECT_TRUE (frame().getListModeButton (1).isVisible());
}

TEST_F (ImpulsesManagerTest, AnHRRunKeepsTheLinkAliveOnEveryTick)
{
    setCabinets (numberedNames ("Cabinet ", 4));
    openHR();
    devices().selectRow (1);
    frame().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &devices());

    // Cleared so that the time checked below can only have been written by the ticks that follow.
    model().mLastReportTime = 0;
    tick();
    // The bench clock moves only by hand, so the six seconds pass without waiting.
    mBench->mNow += 6000;
    tick();
    EXPECT_EQ (model().mLastReportTime.load(), mBench->mNow);

    // The device's done flag alone does not end the step; its new list does.
    mBench->mReader.mOperationDone = true;
    tick();
    // Still the first step: the page waits for the list as well.
    EXPECT_EQ (frame().getRun().getCurrentStep(), 0);
    // One past the current time, so that the list counts as received after the step began.
    mBench->mReader.mListTimes[0] = mBench->mNow + 1;
    tick();
    EXPECT_TRUE (frame().getRun().isClosing());
    EXPECT_EQ (frame().getActionText(), "BUSY");
    tick();
    EXPECT_TRUE (frame().getRun().isIdle());

    // Once the run is idle, a later tick must leave the report time alone, even after the same six
    // seconds.
    const auto idleTime = model().mLastReportTime.load();
    mBench->mNow += 6000;
    tick();
    EXPECT_EQ (model().mLastReportTime.load(), idleTime);
}

TEST_F (ImpulsesManagerTest, TheHRTimeLeftHoldsStillWhileTheProgressEstimateAgrees)
{
    setCabinets (numberedNames ("Cabinet ", 4));
    openHR();
    devices().selectRow (1);
    frame().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &devices());
    auto& run = frame().getRun();

    // No progress yet: no estimate from it, so the time left is worked out (and shown).
    tick();
    mBench->mNow += 6000;
    EXPECT_TRUE (run.updateTimeLeft());
    // The time left stops at 0 instead of turning negative when a step overruns its estimate.
    EXPECT_EQ (run.getTimeLeft(), 0); // 4500 ms of erasing, 6 s gone

    // 90 % after 7 s: about 0.8 s left by the progress, the 0 s shown already: nothing changes.
    mBench->mWriter.setProgress (0.9f);
    tick();
    mBench->mNow += 1000;
    // By the progress the whole run takes 7 / 0.9, about 7.8 s, which leaves 0.8 s. That is close
    // enough to the 0 shown, so the call returns false.
    EXPECT_FALSE (run.updateTimeLeft());
}

TEST_F (ImpulsesManagerTest, NamesThatCannotBeListedAreToldOncePerFolder)
{
    // A name that is not UTF-8 and one with a line break, in both folders: neither is shown,
    // and the page says so once for each folder, however often its lists are rebuilt.
    const char* unlisted[] = { "bad\xff", "two\nlines" };
    const std::vector<std::pair<const TemporaryFolder*, const char*>> folders { { &mFactory, ".spk" }, { &mUser, ".wav" } };
    for (const auto& [holder, extension] : folders)
    {
        for (const char* stem : unlisted)
        {
            // Created through the C library because the raw bytes of these names have to reach the
            // file system unchanged. Where it refuses such a name, the assertion below ends the
            // test.
            FILE* out = std::fopen ((holder->getFolder().getFullPathName().toStdString() + "/" + stem + extension).c_str(), "w");
            ASSERT_NE (out, nullptr);
            std::fclose (out);
        }
    }
    addFile (mFactory, "Good.spk");
    openPello();

    // Counts over all messages since the start of the test, so the expected numbers in the visits
    // are running totals, not counts for each visit.
    auto told = [this]
    {
        int count = 0;
        for (const auto& call : mMessages.getCalls())
            count += call.mText == LibrarianFrame::unlistedFilesText ? 1 : 0;
        return count;
    };

    ASSERT_EQ (files().mItems.size(), 1);
    EXPECT_EQ (files().mItems[0].mText, "Good.spk");

    // The cabinet folder, the user folder, the cabinet folder again: each folder is told once.
    const std::vector<std::pair<int, int>> visits { { 0, 1 }, { 1, 2 }, { 0, 2 }, { 1, 2 } };
    for (const auto& [mode, expected] : visits)
    {
        mPage->getFrame().setListMode (mode);
        for (int refresh = 0; refresh < 3; ++refresh)
        {
            mPage->getFrame().refreshFileList();
            // Pending messages run before the count, so that a notice posted to the message loop
            // is not missed.
            ASSERT_TRUE (runPendingMessages());
        }
        EXPECT_EQ (told(), expected) << "list mode " << mode;
    }

    // Removed under the same raw names they were created with.
    for (const auto& [holder, extension] : folders)
        for (const char* stem : unlisted)
            std::remove ((holder->getFolder().getFullPathName().toStdString() + "/" + stem + extension).c_str());
}
