// The preset pages' lists and gestures, without a device: what each drop, trash drop and
// Delete key asks and queues.
#include "controls/PageRequests.h"
#include "device/Clock.h"
#include "librarians/PresetsManager.h"
#include "librarians/PresetsManagerHR.h"
#include "support/CentralModelFixture.h"
#include "support/LibrarianTestBench.h"
#include "support/RecordingMessageService.h"

namespace
{
const juce::String replaceOnDevice = "This operation will replace existing preset(s) on your device. Do you want to proceed ?";
const juce::String replaceOnComputer = "This operation will replace existing preset(s) on your computer. Do you want to proceed ?";
} // namespace

// Runs the real preset pages on a bench with no impulse files. A test picks its page, sets up a
// selection and a drop, and reads the questions and the queued steps; the device's answers come
// from flags the test raises itself.
class PresetsPageTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        mBench = std::make_unique<LibrarianTestBench> (std::initializer_list<const char*> {});
        mFolder = mBench->mFolder.getFolder();
        // Three preset formats, one of them also in capitals, and a text file that must not be
        // listed.
        for (auto name : { "Clean.prs", "b.pks", "a.preset", "Lead.PRS", "notes.txt" })
            mFolder.getChildFile (name).replaceWithText ("x");

        // The folder and the slot names are set before a page is built, since the page fills its
        // lists from them.
        model().mPresetFolder = mFolder;
        for (int slot = 0; slot < 100; ++slot)
            model().setPresetName (slot, "Slot " + juce::String (slot));
        // The same name as Clean.prs, so saving this slot would replace a file.
        model().setPresetName (7, "Clean");
    }

    void TearDown() override
    {
        mPage.reset();
        mBench.reset();
        CentralModelFixture::TearDown();
    }

    // Not part of SetUp(), because some tests add files first and others need the HR page in its
    // place.
    void makePello()
    {
        mPage = std::make_unique<PresetsManager> (mBench->makeContext (mMessages));
    }

    LibrarianFrame& frame() { return mPage->getFrame(); }
    CorvaneListBox& deviceList() { return frame().getDeviceList(); }
    CorvaneListBox& fileList() { return frame().getFileList(); }
    void tick() { frame().timerCallback (LibrarianFrame::EngineTimer); }

    void select (CorvaneListBox& list, const juce::Array<int>& rows)
    {
        list.deselectAllRows();
        for (int row : rows)
            list.selectRow (row, false, false);
    }

    /** The selected rows of from dropped on list at row. */
    void drop (CorvaneListBox& list, int row, bool insert, bool fromSelf)
    {
        list.mDropRow = row;
        list.mInsertDrop = insert;
        list.mDragMoveFromSelf = fromSelf;
        // The tick below takes the drop at once, so the row and both flags have to be set by then.
        list.mDropPending = true;
        tick();
    }

    // Returns a copy, so what a test reads from it does not change with later ticks.
    juce::Array<TransferOperation> queued() { return frame().getRun().getOperations(); }

    RecordingMessageService mMessages;
    std::unique_ptr<LibrarianTestBench> mBench;
    juce::File mFolder;
    std::unique_ptr<PresetsPage> mPage;
};

TEST_F (PresetsPageTest, ListsTheHundredSlotsAndThePresetFilesByFormat)
{
    makePello();
    ASSERT_EQ (deviceList().getNumRows(), 100);
    EXPECT_EQ (deviceList().mItems[7].mText, "Clean");
    EXPECT_EQ (deviceList().mItems[99].mSlot, 99);

    juce::StringArray files;
    for (const auto& row : fileList().mItems)
        files.add (row.mText);
    // Sorted by format first and by name within it: the .prs files, then .preset, then .pks.
    EXPECT_EQ (files, juce::StringArray ({ "Clean.prs", "Lead.PRS", "a.preset", "b.pks" }));
    EXPECT_FALSE (frame().areProgressBarsVisible());
    EXPECT_EQ (frame().getEngineInterval(), 5);
}

TEST_F (PresetsPageTest, SavingAsksOnlyWhenAFileWouldBeReplaced)
{
    makePello();

    // Slot 3 names no file yet: no question.
    select (deviceList(), { 3, 4 });
    drop (fileList(), 0, true, false);
    EXPECT_TRUE (mMessages.getCalls().empty());
    ASSERT_EQ (queued().size(), 2);
    EXPECT_EQ (queued()[0].mKind, (int) PresetStepKind::Save);
    // A save keeps its device slot in mSecondSlot; the row it was dropped on plays no part.
    EXPECT_EQ (queued()[0].mSecondSlot, 3);
    EXPECT_EQ (queued()[1].mSecondSlot, 4);
    EXPECT_TRUE (frame().getRun().isStepReady());

    // Slot 7 is Clean, whose file exists: one question, and No queues nothing.
    frame().getRun().clearQueue();
    // Lets the first run finish completely, so that the next drop meets an idle page.
    while (! frame().getRun().isIdle())
        tick();
    select (deviceList(), { 3, 7 });
    // Index 1 is No, and it is meant for the next question.
    mMessages.queueAnswer (1);
    drop (fileList(), 0, true, false);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Erase impulse");
    EXPECT_EQ (mMessages.getCalls()[0].mText, replaceOnComputer);
    // Only slot 7 would replace a file, but the question covers the whole drop, so No leaves out
    // slot 3 as well.
    EXPECT_TRUE (queued().isEmpty());
}

TEST_F (PresetsPageTest, AHundredFilesAreLoadedAfterOneQuestionAndAHundredAndOneRefused)
{
    // Written before the page is built, so that its list has them. The zeros in front, P000 to
    // P100, keep the order of names and numbers the same.
    for (int i = 0; i < 101; ++i)
        mFolder.getChildFile ("P" + juce::String (i).paddedLeft ('0', 3) + ".prs").replaceWithText ("x");
    makePello();
    ASSERT_GE (fileList().getNumRows(), 101);

    juce::Array<int> rows;
    for (int i = 0; i < 101; ++i)
        rows.add (i);
    select (fileList(), rows);
    // From row 0, 101 files would need a slot 100, and the last one is 99. The drop is refused as
    // a whole, with a warning in place of the question.
    drop (deviceList(), 0, false, false);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Warning");
    EXPECT_EQ (mMessages.getCalls()[0].mText, "Unauthorized operation. Not enough free slot.");
    EXPECT_TRUE (queued().isEmpty());

    mMessages.clear();
    // The remaining 100 files fill slots 0 to 99 exactly.
    rows.removeLast();
    select (fileList(), rows);
    drop (deviceList(), 0, false, false);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Erase impulse");
    EXPECT_EQ (mMessages.getCalls()[0].mText, replaceOnDevice);
    ASSERT_EQ (queued().size(), 100);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ (queued()[i].mKind, (int) PresetStepKind::Load);
        EXPECT_EQ (queued()[i].mSlot, i);
        EXPECT_EQ (queued()[i].mFile, fileList().mItems[i].mFile);
    }
}

TEST_F (PresetsPageTest, TrashAndDeleteResetTheSlotsAsTheyAreAndDeleteFilesAfterTheirQuestion)
{
    makePello();

    select (deviceList(), { 2, 5, 9 });
    EXPECT_TRUE (frame().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &deviceList()));
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Reset preset");
    EXPECT_EQ (mMessages.getCalls()[0].mText, "This operation will reset the preset(s) on your device. Do you want to proceed ?");
    // A reset leaves the other slots in place, so the numbers stay as chosen, unlike impulse
    // erases, where 2, 5, 9 become 2, 4, 7.
    const int resetSlots[] = { 2, 5, 9 };
    ASSERT_EQ (queued().size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (queued()[i].mKind, (int) PresetStepKind::Reset);
        EXPECT_EQ (queued()[i].mSlot, resetSlots[i]);
    }

    frame().getRun().clearQueue();
    mMessages.clear();
    select (fileList(), { 0 });
    frame().itemDropped ({ "0", &fileList(), { 640, 240 } });
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Erase preset");
    EXPECT_EQ (mMessages.getCalls()[0].mText, "This operation will erase the preset(s) from your hard drive. Do you want to proceed ?");
    // The file is gone as soon as the drop returns, with no step queued for it.
    EXPECT_FALSE (mFolder.getChildFile ("Clean.prs").exists());
    EXPECT_TRUE (queued().isEmpty());
}

TEST_F (PresetsPageTest, DeviceRowsOverTheFileListShowSave)
{
    makePello();
    fileList().mDragOver = true;
    fileList().mDragEnterFromSelf = false;
    tick();
    EXPECT_EQ (frame().getActionText(), "SAVE");

    // Files dragged over their own list have nothing to do there, so no word is shown.
    fileList().mDragEnterFromSelf = true;
    tick();
    EXPECT_EQ (frame().getActionText(), "");
}

TEST_F (PresetsPageTest, TheCloseButtonClearsThePageRequest)
{
    makePello();
    PageRequests::get().request (RequestedPage::Presets);
    // The click is posted and not run here, so the request is cleared only once messages are
    // dispatched.
    frame().getCloseButton().triggerClick();
    EXPECT_TRUE (LibrarianTestBench::dispatchUntil ([]
                                                    { return ! PageRequests::get().isRequested (RequestedPage::Presets); }));
}

TEST_F (PresetsPageTest, TheHRPageEntersManagerModeUnlessActiveAndKeepsTheLinkDuringARun)
{
    model().mDeviceModel = DeviceModel::HR310;

    for (int active : { 0, 1 })
    {
        SCOPED_TRACE (active);
        // Empties the writer, so that a command found below was queued by building the page.
        mBench->mWriter.drain();
        model().mManagerModeActive = (juce::uint8) active;
        auto page = std::make_unique<PresetsManagerHR> (mBench->makeContext (mMessages));
        model().mDeviceModel = DeviceModel::HR310;
        EXPECT_EQ (mBench->mWriter.isCommandQueued ((int) DeviceCommand::EnterManagerMode), active == 0);
        EXPECT_EQ (page->getFrame().getEngineInterval(), 50);

        // Moves are paced by the page: every tick refreshes the time of the last report.
        auto& frame = page->getFrame();
        select (frame.getDeviceList(), { 1, 2 });
        frame.getDeviceList().mDropRow = 6;
        frame.getDeviceList().mInsertDrop = true;
        frame.getDeviceList().mDragMoveFromSelf = true;
        frame.getDeviceList().mDropPending = true;
        frame.timerCallback (LibrarianFrame::EngineTimer);
        ASSERT_EQ (frame.getRun().getOperations().size(), 2);

        for (int i = 0; i < 4; ++i)
        {
            mBench->mNow += 1000;
            // Set back to 0 before each turn, so the time found afterwards can only have been
            // written by that tick.
            model().mLastReportTime = 0;
            mBench->mWriter.drain(); // the writer sent what the step before queued
            frame.timerCallback (LibrarianFrame::EngineTimer);
            EXPECT_EQ (model().mLastReportTime.load(), mBench->mNow);
        }
        // Four turns are enough for both moves, and the run has reached its closing.
        EXPECT_TRUE (frame.getRun().isClosing());

        // Leaving the page always leaves manager mode.
        mBench->mWriter.drain();
        page.reset();
        EXPECT_TRUE (mBench->mWriter.isCommandQueued ((int) DeviceCommand::LeaveManagerMode));
    }
}

TEST_F (PresetsPageTest, AnHRAnswerThatComesWhileTheWriterStillSendsIsKept)
{
    model().mDeviceModel = DeviceModel::HR310;
    // Already in manager mode, so building the page queues no command to enter it.
    model().mManagerModeActive = 1;
    mPage = std::make_unique<PresetsManagerHR> (mBench->makeContext (mMessages));
    model().mDeviceModel = DeviceModel::HR310;
    mBench->mWriter.drain();

    // Two saves: the first asks for its preset.
    select (deviceList(), { 3, 4 });
    drop (fileList(), 0, true, false);
    ASSERT_EQ (queued().size(), 2);
    tick();
    // The state tells that the request was handed to the writer, not that it has left the mailbox.
    ASSERT_EQ (frame().getRun().getOperations()[0].mState, TransferState::DataSent);

    // Its preset comes while the request is still in the writer's mailbox: the step ends and
    // the next request waits for the writer.
    mBench->mReader.mBlockReceived = true;
    tick();
    EXPECT_EQ (frame().getRun().getCurrentStep(), 1);
    // The first step may end while the writer is busy, but a new request is not handed over until
    // the mailbox is empty.
    EXPECT_EQ (frame().getRun().getOperations()[1].mState, TransferState::New);
    tick();
    EXPECT_EQ (frame().getRun().getOperations()[1].mState, TransferState::New);

    mBench->mWriter.drain();
    tick();
    EXPECT_EQ (frame().getRun().getOperations()[1].mState, TransferState::DataSent);
}

TEST_F (PresetsPageTest, TheActionDisplayKeepsTheGesturesWordForTheWholeRun)
{
    struct Case
    {
        bool mOnFileList, mInsert, mFromSelf;
        const char* mWord;
    };
    const Case cases[] = {
        { true, true, false, "SAVE" }, // device rows on the file list
        { false, true, true, "MOVE" }, // between device rows
        { false, false, true, "REPLACE" }, // onto a device row: a copy
        { false, false, false, "REPLACE" }, // files onto a device row: loads
    };

    makePello();
    // All cases share one page, so each has to end idle and with an empty label before the next
    // begins.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWord);
        // The rows come from the device list when they are dropped on the file list or moved
        // within their own list, and from the file list otherwise.
        auto& source = c.mOnFileList || c.mFromSelf ? deviceList() : fileList();
        select (source, { 3, 4 });
        drop (c.mOnFileList ? fileList() : deviceList(), 8, c.mInsert, c.mFromSelf);
        ASSERT_FALSE (frame().getRun().isIdle());

        // Every step is answered at once; the word stays until the run is over.
        for (int i = 0; i < 50 && ! frame().getRun().isIdle(); ++i)
        {
            EXPECT_EQ (frame().getActionText(), c.mWord);
            // Both answers are raised at each turn, so the one the current step waits for is there
            // whatever its kind.
            mBench->mReader.mOperationDone = true;
            mBench->mReader.mBlockReceived = true;
            tick();
        }
        // A run that wrote files ends once the disk has them, which the message loop brings.
        ASSERT_TRUE (LibrarianTestBench::dispatchUntil ([&]
                                                        { return frame().getRun().isIdle(); }));
        EXPECT_EQ (frame().getActionText(), "");
        // The engine's timer stops with the run and does not keep ticking on an idle page.
        EXPECT_FALSE (frame().isEngineRunning());
    }
}
