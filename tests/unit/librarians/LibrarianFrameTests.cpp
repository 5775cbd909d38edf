// The librarian frame with a small test page: trash, Delete key, questions and the run.
#include "device/Clock.h"
#include "device/DeviceRecords.h"
#include "librarians/LibrarianTrashZone.h"
#include "support/CentralModelFixture.h"
#include "support/LibrarianTestBench.h"
#include "support/RecordingMessageService.h"
#include "support/TestLibrarianPage.h"
#include <functional>

namespace
{
// Both texts are compared word for word with what the page shows, so a change of wording there has
// to be made here too.
const juce::String deviceQuestion = "This operation will erase the impulse(s) from your device. Do you want to proceed ?";
const juce::String fileQuestion = "This operation will erase the impulse(s) from your hard drive. Do you want to proceed ?";

/** Answers like the recording service, after running a hook inside the "modal loop". */
class HookedMessageService : public RecordingMessageService
{
public:
    // The hook runs before the base class records the question, so whatever it ticks happens while
    // the frame is still waiting inside this call for its answer.
    int showAlertWindow (const juce::String& title,
                         const juce::String& text,
                         CorvaneAlertWindow::ButtonSet buttons,
                         juce::Component* centreOn) override
    {
        // An empty std::function throws when it is called, and most tests leave the hook empty.
        if (mInsideQuestion)
            mInsideQuestion();
        return RecordingMessageService::showAlertWindow (title, text, buttons, centreOn);
    }

    // A test that sets this captures its own locals by reference, so the hook must be set back to
    // null or go unused once those locals are out of scope.
    std::function<void()> mInsideQuestion;
};
} // namespace

// Drives a frame by hand. A test sets the selection and the drop fields of a list, calls tick() in
// place of the engine timer, and plays the device by raising the reader's flags and moving
// mBench->mNow. It then reads the outcome from the run's operations, the recorded messages and
// mPage->mSent.
class LibrarianFrameTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        // The names become .spk files in the bench's folder and rows 0, 1 and 2 of the file list,
        // in this order.
        mBench = std::make_unique<LibrarianTestBench> (std::initializer_list<const char*> { "Cabinet 1", "Cabinet 3", "Greenback" });
        // Rows 0 to 9 are used, so row 10 is the first empty slot; several tests drop there.
        makePage (10);
    }

    void TearDown() override
    {
        // The page was built from the bench's context and folder, so it goes first, and the base
        // fixture is taken down last.
        mPage.reset();
        mBench.reset();
        CentralModelFixture::TearDown();
    }

    void makePage (int usedSlots)
    {
        // The new page is built before the old one is destroyed, so a test that calls this again
        // has two pages for a moment.
        mPage = std::make_unique<TestLibrarianPage> (mBench->makeContext (mMessages), mBench->mFolder.getFolder(), usedSlots);
    }

    // Fetched through mPage at each call, so it follows a page replaced by makePage(); it must not
    // be called after mPage.reset().
    LibrarianFrame& frame() { return mPage->mFrame; }
    CorvaneListBox& deviceList() { return frame().getDeviceList(); }
    CorvaneListBox& fileList() { return frame().getFileList(); }

    // Clears the old selection once, then adds the rows one by one; the last false keeps
    // selectRow() from dropping the rows chosen before.
    void select (CorvaneListBox& list, std::initializer_list<int> rows)
    {
        list.deselectAllRows();
        for (int row : rows)
            list.selectRow (row, false, false);
    }

    // The device list is passed as the component the key came from, because the frame refuses a
    // Delete key that comes from the file list.
    bool pressDelete() { return frame().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &deviceList()); }

    void dropOnPage (juce::Component& source, juce::Point<int> at)
    {
        // Calls the drop handler directly, with no mouse drag before it. The point decides whether
        // the trash takes the drop, and the source component decides between erasing slots and
        // deleting files.
        frame().itemDropped ({ "0", &source, at });
    }

    // One turn of the engine: it handles a pending drop, updates the action label and moves the
    // run on. No real timer has to fire, so a test decides exactly how many turns pass.
    void tick() { frame().timerCallback (LibrarianFrame::EngineTimer); }

    std::vector<int> queuedSlots()
    {
        std::vector<int> slots;
        for (const auto& step : frame().getRun().getOperations())
            slots.push_back (step.mSlot);
        return slots;
    }

    /** Ticks until the run is idle again, raising the device's done flag after each step. */
    void runToTheEnd()
    {
        // The limit of 100 turns makes a run that is stuck fail the check below instead of hanging
        // the test.
        for (int i = 0; i < 100 && ! frame().getRun().isIdle(); ++i)
        {
            tick();
            // Raised after the tick, so it answers the step which that tick sent; the next tick
            // sees it and ends the step.
            mBench->mReader.mOperationDone = true;
        }
        // A failed ASSERT leaves only this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE (frame().getRun().isIdle());
    }

    // Declared before the bench and the page, so it is destroyed after them; a run can still
    // report here once its page is gone.
    HookedMessageService mMessages;
    std::unique_ptr<LibrarianTestBench> mBench;
    std::unique_ptr<TestLibrarianPage> mPage;
};

// An erased slot closes up, so the slots behind it move down by one. Slots 2, 5 and 9 are
// therefore queued as 2, then 5 - 1 = 4, then 9 - 2 = 7. The Delete key and the trash must give
// the same queue.
TEST_F (LibrarianFrameTest, TrashAndDeleteQueueErasesAtTheSlotsLeftByTheOnesBefore)
{
    // A point well inside the trash zone, which spans 611 to 673 across and 209 to 271 down.
    const juce::Point<int> trash { 640, 240 };
    const std::vector<std::function<void()>> gestures {
        [&]
        { EXPECT_TRUE (pressDelete()); },
        [&]
        { dropOnPage (deviceList(), trash); },
    };

    for (const auto& gesture : gestures)
    {
        // Both gestures share one message service, so without this the second turn would count two
        // questions.
        mMessages.clear();
        select (deviceList(), { 2, 5, 9 });
        gesture();

        ASSERT_EQ (mMessages.getCalls().size(), 1u);
        EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Erase impulse");
        EXPECT_EQ (mMessages.getCalls()[0].mText, deviceQuestion);
        EXPECT_EQ (mMessages.getCalls()[0].mButtons, juce::StringArray ({ "Yes", "No" }));
        EXPECT_EQ (queuedSlots(), (std::vector<int> { 2, 4, 7 }));
        // The gesture only fills the queue; the first step goes out with a later tick.
        EXPECT_TRUE (frame().getRun().isStepReady());
        EXPECT_EQ (deviceList().getNumSelectedRows(), 0);
        // Emptied so that the second gesture's slots are not mixed with the first one's.
        frame().getRun().clearQueue();
    }

    // Without a selection the question is asked and nothing is queued.
    mMessages.clear();
    deviceList().deselectAllRows();
    // The key counts as handled even though there is nothing to erase.
    EXPECT_TRUE (pressDelete());
    EXPECT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_TRUE (frame().getRun().isIdle());
    EXPECT_FALSE (frame().getRun().isStepReady());

    // Other keys and other components are not the frame's.
    EXPECT_FALSE (frame().keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey), &deviceList()));
    EXPECT_FALSE (frame().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &fileList()));
}

TEST_F (LibrarianFrameTest, TheTrashZoneHasInclusiveEdges)
{
    struct Case
    {
        juce::Point<int> mAt;
        bool mInside;
    };
    // The first two points are opposite corners and still inside. The other four are one pixel
    // beyond one edge each: 611 - 1 = 610, 673 + 1 = 674, 209 - 1 = 208 and 271 + 1 = 272.
    const std::vector<Case> cases { { { 611, 209 }, true }, { { 673, 271 }, true }, { { 610, 240 }, false }, { { 674, 240 }, false }, { { 640, 208 }, false }, { { 640, 272 }, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mAt.toString());
        EXPECT_EQ (LibrarianTrashZone::contains (c.mAt), c.mInside);

        // Moving over the zone and dropping on it are separate calls, so the label and the drop
        // are both checked against the same edge.
        frame().itemDragMove ({ "1", &deviceList(), c.mAt });
        EXPECT_EQ (frame().getActionText(), c.mInside ? "ERASE" : "");

        mMessages.clear();
        // Selected anew for each point, because an accepted erase clears the selection.
        select (deviceList(), { 1 });
        dropOnPage (deviceList(), c.mAt);
        EXPECT_EQ (mMessages.getCalls().size(), c.mInside ? 1u : 0u);
        // Inside the zone the default answer queues one erase, so the run is no longer idle;
        // outside nothing is asked or queued.
        EXPECT_EQ (frame().getRun().isIdle(), ! c.mInside);
        frame().getRun().clearQueue();
    }
}

TEST_F (LibrarianFrameTest, NoLeavesQueueListsAndFilesAsTheyWere)
{
    // Answers are button indexes: with the buttons "Yes" and "No", 1 is No.
    mMessages.setDefaultAnswer (1);
    const auto devicesBefore = deviceList().mItems.size();
    const auto filesBefore = fileList().mItems.size();

    select (deviceList(), { 1, 2 });
    pressDelete();
    dropOnPage (deviceList(), { 640, 240 });

    select (fileList(), { 0, 1 });
    dropOnPage (fileList(), { 640, 240 });
    EXPECT_EQ (mMessages.getCalls().back().mText, fileQuestion);

    // A drop on the device list asks its page's question.
    deviceList().mDropPending = true;
    deviceList().mDropRow = 12;
    tick();

    // One question each for the Delete key, the device trash, the file trash and the drop at row
    // 12.
    EXPECT_EQ (mMessages.getCalls().size(), 4u);
    EXPECT_TRUE (frame().getRun().isIdle());
    EXPECT_FALSE (frame().getRun().isStepReady());
    EXPECT_EQ (deviceList().mItems.size(), devicesBefore);
    EXPECT_EQ (fileList().mItems.size(), filesBefore);
    EXPECT_EQ (mBench->mFolder.getFolder().getNumberOfChildFiles (juce::File::findFiles), 3);
    EXPECT_TRUE (mPage->mSent.empty());
    // The drop counts as handled even when the answer is No; a flag left up would bring the
    // question back at the next tick.
    EXPECT_FALSE (deviceList().mDropPending);
}

TEST_F (LibrarianFrameTest, YesToTheFileTrashDeletesTheSelectedFiles)
{
    // Rows 0 and 2 are Cabinet 1 and Greenback, so the file between them has to survive.
    select (fileList(), { 0, 2 });
    dropOnPage (fileList(), { 640, 240 });

    EXPECT_FALSE (mBench->mFolder.getFolder().getChildFile ("Cabinet 1.spk").exists());
    EXPECT_TRUE (mBench->mFolder.getFolder().getChildFile ("Cabinet 3.spk").exists());
    EXPECT_FALSE (mBench->mFolder.getFolder().getChildFile ("Greenback.spk").exists());
    ASSERT_EQ (fileList().mItems.size(), 1);
    EXPECT_EQ (fileList().mItems[0].mText, "Cabinet 3");
    // Files are deleted and the list is rebuilt within the drop itself, with no step queued and no
    // tick needed.
    EXPECT_TRUE (frame().getRun().isIdle());
}

// Follows a run of two steps from the first send to idle. A step is sent once, stays current until
// the reader's flag is seen, and after the last one a closing turn comes before the controls
// return.
TEST_F (LibrarianFrameTest, AStepWaitsForTheDevicesAnswer)
{
    select (deviceList(), { 3, 4 });
    pressDelete();
    // Slot 4 becomes slot 3 once slot 3 is erased, so both steps name slot 3.
    ASSERT_EQ (queuedSlots(), (std::vector<int> { 3, 3 }));

    tick();
    EXPECT_EQ (mPage->mSent.size(), 1u);
    EXPECT_FALSE (frame().areControlsEnabled());
    // Close stays usable while the other controls are off, as it is the way out of a run.
    EXPECT_TRUE (frame().getCloseButton().isEnabled());
    EXPECT_TRUE (frame().areProgressBarsVisible());
    EXPECT_EQ (frame().getActionText(), "STEP 1");

    // Without the reader's flag nothing moves, however many ticks pass.
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ (mPage->mSent.size(), 1u);
    EXPECT_EQ (frame().getRun().getCurrentStep(), 0);

    // The flag ends the step, and the next one goes out in the same turn.
    mBench->mReader.mOperationDone = true;
    tick();
    EXPECT_EQ (frame().getRun().getCurrentStep(), 1);
    EXPECT_EQ (frame().getRun().getOperations()[0].mState, TransferState::Done);
    // The frame takes the flag down as it ends the step. Left up, it would also end the step just
    // sent, which the device has not answered yet.
    EXPECT_FALSE (mBench->mReader.mOperationDone);
    EXPECT_EQ (mPage->mSent.size(), 2u);
    tick();
    EXPECT_EQ (mPage->mSent.size(), 2u);

    // The Delete key does nothing during a run.
    mMessages.clear();
    // The key is still reported as handled, but no question is asked and the queue stays as it is.
    EXPECT_TRUE (pressDelete());
    EXPECT_TRUE (mMessages.getCalls().empty());

    mBench->mReader.mOperationDone = true;
    tick(); // the last step ends, and the closing begins: "BUSY"
    EXPECT_EQ (frame().getActionText(), "BUSY");
    EXPECT_FALSE (frame().areControlsEnabled());
    tick(); // the run ends

    EXPECT_TRUE (frame().getRun().isIdle());
    EXPECT_TRUE (frame().areControlsEnabled());
    EXPECT_FALSE (frame().areProgressBarsVisible());
    EXPECT_EQ (frame().getRun().getTotalProgress(), 0.0);
    EXPECT_EQ (mPage->mSent, (std::vector<TestLibrarianPage::Sent> { { 0, 3, 0 }, { 0, 3, 0 } }));
    EXPECT_TRUE (mMessages.getCalls().empty());
}

// A file can vanish between the drop and its step. That step is passed over without waiting for
// the device, the run goes on, and the loss is reported at the end.
TEST_F (LibrarianFrameTest, AStepWithAMissingFileEndsAtOnceAndIsReportedOnce)
{
    const auto missing = mBench->mFolder.getFolder().getChildFile ("Greenback.spk");
    select (fileList(), { 0, 2 });
    // Deleted after the selection and without a refresh, so its row is still there to be dropped.
    missing.deleteFile();

    deviceList().mDropPending = true;
    deviceList().mDropRow = 10;
    deviceList().mInsertDrop = true;
    tick();
    // Both steps are queued: the missing file is noticed when its step is due and not at the drop.
    ASSERT_EQ (frame().getRun().getOperations().size(), 2);
    // Drops the messages of the gesture itself, so that what is counted below comes from the run.
    mMessages.clear();

    runToTheEnd();
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Warning");
    EXPECT_EQ (mMessages.getCalls()[0].mButtons, juce::StringArray ({ "Ok" }));
    ASSERT_EQ (mMessages.getCalls()[0].mEntries.size(), 1);
    EXPECT_EQ (mMessages.getCalls()[0].mEntries[0].mName, "Greenback.spk");
    EXPECT_TRUE (mMessages.getCalls()[0].mEntries[0].mReason.contains (missing.getFullPathName()));
    // Cabinet 1 was first in the selection and goes to the drop row, 10; nothing was sent for the
    // missing file.
    EXPECT_EQ (mPage->mSent, (std::vector<TestLibrarianPage::Sent> { { 2, 10, 0 } }));
    EXPECT_TRUE (frame().areControlsEnabled());
}

TEST_F (LibrarianFrameTest, ARefusedDropQueuesNothing)
{
    // Replaces the page of SetUp(), whose 22nd to 31st rows would be free, with one where two more
    // impulses no longer fit.
    makePage (31);
    select (fileList(), { 0, 1 });
    deviceList().mDropPending = true;
    deviceList().mDropRow = 31;
    tick();

    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Warning");
    EXPECT_EQ (mMessages.getCalls()[0].mText, "Unauthorized operation. Not enough free slot.");
    EXPECT_EQ (mMessages.getCalls()[0].mButtons, juce::StringArray ({ "Ok" }));
    EXPECT_TRUE (frame().getRun().isIdle());
    // A refused drop is finished too; otherwise the warning would return with each tick.
    EXPECT_FALSE (deviceList().mDropPending);
}

TEST_F (LibrarianFrameTest, ATickDuringAnOpenQuestionDoesNotHandleTheDropAgain)
{
    int nestedTicks = 0;
    // Stands for timer ticks that arrive while the question is open. If one of them took the same
    // drop, it would ask again and enter this hook a second time.
    mMessages.mInsideQuestion = [&]
    {
        ++nestedTicks;
        tick();
        tick();
    };

    select (deviceList(), { 4 });
    deviceList().mDropPending = true;
    deviceList().mDropRow = 8;
    deviceList().mDragMoveFromSelf = true;
    deviceList().mInsertDrop = true;
    tick();

    // The hook ran once, so neither nested tick asked anything.
    EXPECT_EQ (nestedTicks, 1);
    EXPECT_EQ (mMessages.getCalls().size(), 1u);
    ASSERT_EQ (frame().getRun().getOperations().size(), 1);
    // The target is the drop row itself and the second slot is the source.
    EXPECT_EQ (frame().getRun().getOperations()[0].mSlot, 8);
    EXPECT_EQ (frame().getRun().getOperations()[0].mSecondSlot, 4);
    // Neither the nested ticks nor the tick that queued the move has sent it; the run starts with
    // the next one.
    EXPECT_TRUE (mPage->mSent.empty());

    // Once the question is over the engine runs again.
    mMessages.mInsideQuestion = nullptr;
    tick();
    EXPECT_EQ (mPage->mSent.size(), 1u);
}

TEST_F (LibrarianFrameTest, TheActionLabelFollowsTheDragOverTheDeviceList)
{
    struct Case
    {
        bool mFromSelf, mInsert;
        const char* mText;
    };
    // Between rows the word depends on where the drag began, MOVE from the list itself and INSERT
    // from outside. Onto a row it is REPLACE in both cases.
    for (const auto& c : { Case { true, true, "MOVE" }, Case { true, false, "REPLACE" }, Case { false, true, "INSERT" }, Case { false, false, "REPLACE" } })
    {
        deviceList().mDragOver = true;
        // The label reads the flag set when the drag enters, while a drop is judged by
        // mDragMoveFromSelf.
        deviceList().mDragEnterFromSelf = c.mFromSelf;
        deviceList().mInsertDrop = c.mInsert;
        tick();
        EXPECT_EQ (frame().getActionText(), c.mText);
    }

    deviceList().clearDropState();
    tick();
    EXPECT_EQ (frame().getActionText(), "");
}

TEST_F (LibrarianFrameTest, CloseDuringARunLeavesAtOnceAndSendsNothingMore)
{
    select (deviceList(), { 1, 2, 3 });
    pressDelete();
    tick();
    ASSERT_EQ (mPage->mSent.size(), 1u);

    // triggerClick() posts the click to the message queue, so the close request is seen only after
    // messages have been dispatched.
    frame().getCloseButton().triggerClick();
    ASSERT_TRUE (LibrarianTestBench::dispatchUntil ([&]
                                                    { return mPage->mCloseRequests == 1; }));

    // The main component then deletes the page: its timers go with it, and the run it left is
    // told once the message loop runs again. Nothing took the device's flag meanwhile.
    frame().startTimers();
    mMessages.clear();
    mPage.reset();
    // Raised when the page is already gone. It must still be up at the end, which shows that no
    // timer of the page has ticked since.
    mBench->mReader.mOperationDone = true;
    ASSERT_TRUE (LibrarianTestBench::dispatchUntil ([&]
                                                    { return ! mMessages.getCalls().empty(); }));
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Warning");
    // The first erase was sent but not answered, so it does not count as done.
    EXPECT_EQ (mMessages.getCalls()[0].mText, "The run stopped before its end: 0 of 3 steps were done, and nothing more was sent.");
    EXPECT_TRUE (mBench->mReader.mOperationDone);
}

TEST_F (LibrarianFrameTest, TimeLeftCountsMeasuredStepsAndTheMeansOfTheirKind)
{
    // 125 s are 2 * 60 + 5.
    EXPECT_EQ (LibrarianRun::formatTimeLeft (125), "2min 5s left");

    // Three writes, the first measured at 1000 ms: 3000 ms whatever the default.
    for (int defaultMs : { 1, 20000 })
    {
        // Two defaults far apart show that the default plays no part once a step of the same kind
        // has been measured.
        mPage->mDefaultDurationMs = defaultMs;
        LibrarianRun run (*mPage, mBench->makeContext (mMessages));
        for (int duration : { 1000, 0, 0 })
        {
            TransferOperation step;
            step.mKind = (int) ImpulseStepKind::Write;
            // A duration of 0 stands for a step not measured yet. Such steps take the mean of the
            // measured ones of their kind: 1000 + 1000 + 1000 = 3000.
            step.mDuration = duration;
            run.add (step);
        }
        EXPECT_EQ (run.estimateRunLengthMs(), 3000);
    }

    // A run of three erases whose first takes 10 s, with the default at 4 s.
    select (deviceList(), { 1, 2, 3 });
    pressDelete();
    const auto start = mBench->mNow;
    tick();
    auto& run = frame().getRun();
    EXPECT_EQ (run.getRunStartTime(), start);

    // Three seconds in, no step has been measured yet, and no time is shown.
    mBench->mNow = start + 3000;
    EXPECT_FALSE (run.updateTimeLeft());
    EXPECT_FALSE (run.showsTimeLeft());

    mBench->mNow = start + 10000;
    mBench->mReader.mOperationDone = true;
    tick();
    tick(); // the second erase starts; the first is measured
    EXPECT_EQ (run.getOperations()[0].mDuration, 10000);

    // 10 s measured + 10 s + 10 s (the erases' mean) - 10 s gone.
    EXPECT_TRUE (run.updateTimeLeft());
    EXPECT_EQ (run.getTimeLeft(), 20);
    EXPECT_TRUE (run.showsTimeLeft());

    // Counted down for five seconds, then estimated again.
    for (int second = 1; second <= 5; ++second)
    {
        mBench->mNow = start + 10000 + 1000 * second;
        run.updateTimeLeft();
        EXPECT_EQ (run.getTimeLeft(), 20 - second);
    }
    // The new estimate is 30 s for the run less 16.5 s gone, so 13.5 s, given as 13 whole seconds.
    mBench->mNow = start + 16500;
    run.updateTimeLeft();
    EXPECT_EQ (run.getTimeLeft(), 13);

    // An emptied queue takes the estimate away.
    run.clearQueue();
    EXPECT_TRUE (run.updateTimeLeft());
    EXPECT_FALSE (run.showsTimeLeft());
}

TEST_F (LibrarianFrameTest, ANewerDeviceListRebuildsBothLists)
{
    // The name alone changes nothing on screen: the lists are rebuilt when the reader's list time
    // for the page's bank, index 0 here, is newer than the last rebuild.
    mPage->mSlotNames.add ("Fresh");
    tick();
    EXPECT_EQ (deviceList().mItems[10].mText, "empty slot");

    // A list received for another bank changes nothing here.
    mBench->mReader.mListTimes[1] = mBench->mNow + 10;
    tick();
    EXPECT_EQ (deviceList().mItems[10].mText, "empty slot");

    mBench->mReader.mListTimes[0] = mBench->mNow + 10;
    // The clock moves past the new list time, so the rebuild is later than that list and the next
    // tick finds nothing newer.
    mBench->mNow += 20;
    tick();
    EXPECT_EQ (deviceList().mItems[10].mText, "Fresh");
    // Eleven slots are used now, the ten of SetUp() and "Fresh".
    EXPECT_EQ (frame().getEmptySlotCount(), PelloCabinetSlotCount - 11);

    // Until the next list, nothing more is rebuilt.
    mPage->mSlotNames.add ("Later");
    tick();
    EXPECT_EQ (deviceList().mItems[11].mText, "empty slot");
}

TEST_F (LibrarianFrameTest, TheBarsFollowTheStepsAndARunCanCloseThePage)
{
    select (deviceList(), { 1, 2 });
    pressDelete();
    frame().mCloseAfterRun = true;

    mPage->mProgress = 0.5f;
    tick();
    EXPECT_DOUBLE_EQ (frame().getRun().getFileProgress(), 0.5);
    // The total is the steps done plus the progress of the current one, over all steps: (0 + 0.5)
    // / 2 = 0.25.
    EXPECT_DOUBLE_EQ (frame().getRun().getTotalProgress(), 0.25);

    // The total never goes back.
    mPage->mProgress = 0.1f;
    tick();
    EXPECT_DOUBLE_EQ (frame().getRun().getTotalProgress(), 0.25);

    mBench->mReader.mOperationDone = true;
    tick(); // the first step ends
    EXPECT_EQ (mPage->mProgress, 0.0f); // reset as the step ended
    tick(); // the second starts
    EXPECT_DOUBLE_EQ (frame().getRun().getTotalProgress(), 0.5);
    mPage->mProgress = 0.25f;
    tick();
    // One step done and a quarter of the second: (1 + 0.25) / 2 = 0.625.
    EXPECT_DOUBLE_EQ (frame().getRun().getTotalProgress(), 0.625);

    EXPECT_EQ (mPage->mCloseRequests, 0);
    runToTheEnd();
    EXPECT_EQ (mPage->mCloseRequests, 1);
    // Taken down with the close request, so it holds for one run.
    EXPECT_FALSE (frame().mCloseAfterRun);
}

TEST_F (LibrarianFrameTest, RebuiltListsKeepTheChosenFilesByNameAndNoSlotsOfAnotherBank)
{
    const auto folder = mBench->mFolder.getFolder();
    // Reads file names and not row numbers, because the rows move while the choice should not.
    const auto selectedNames = [&]
    {
        juce::StringArray names;
        for (const auto& row : fileList().getSelectedItems())
            names.add (row.mFile.getFileName());
        return names;
    };

    // Rows: Cabinet 1, Cabinet 3, Greenback; the user chose the last two.
    select (fileList(), { 1, 2 });
    ASSERT_EQ (selectedNames(), juce::StringArray ({ "Cabinet 3.spk", "Greenback.spk" }));

    struct Step
    {
        const char* mWhat;
        std::function<void()> mChange;
        juce::StringArray mExpected;
    };
    // The changes add up, each starting from the folder the one before left. Greenback moves from
    // row 2 to row 3 with Alnico, to row 4 with Fane, and back to row 3 when Cabinet 3 goes.
    const std::vector<Step> steps {
        { "a file listed before them", [&]
          { folder.getChildFile ("Alnico.spk").replaceWithText ("x"); },
          { "Cabinet 3.spk", "Greenback.spk" } },
        { "a file listed between them", [&]
          { folder.getChildFile ("Fane.spk").replaceWithText ("x"); },
          { "Cabinet 3.spk", "Greenback.spk" } },
        { "a chosen file gone", [&]
          { folder.getChildFile ("Cabinet 3.spk").deleteFile(); },
          { "Greenback.spk" } },
        { "another list mode", [&]
          { frame().setListMode (1); },
          { "Greenback.spk" } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.mWhat);
        step.mChange();
        // The folder changes behind the list's back, so the list has to be told to read it again.
        frame().refreshFileList();
        EXPECT_EQ (selectedNames(), step.mExpected);
    }

    // Slots chosen in one list are not chosen in another bank's list.
    select (deviceList(), { 2, 3 });
    // The same row numbers would mean other slots in the new list, and keeping them could send an
    // erase to slots the user never chose.
    frame().setListMode (2);
    EXPECT_TRUE (deviceList().getSelectedItems().isEmpty());
    select (deviceList(), { 2, 3 });
    frame().setListMode (2); // the same list rebuilt
    EXPECT_EQ (deviceList().getSelectedItems().size(), 2);
    deviceList().deselectAllRows();

    // A drag now sends the file the user chose, wherever its row went.
    deviceList().mDropPending = true;
    deviceList().mDropRow = 10;
    deviceList().mInsertDrop = true;
    tick();
    ASSERT_EQ (frame().getRun().getOperations().size(), 1);
    EXPECT_EQ (frame().getRun().getOperations()[0].mFile, folder.getChildFile ("Greenback.spk"));
}

TEST_F (LibrarianFrameTest, EveryFileARunCouldNotSendIsListedInOneReport)
{
    const auto folder = mBench->mFolder.getFolder();
    select (fileList(), { 0, 1, 2 });
    // Deleted after the selection, so all three files are still dropped and queued.
    for (auto* name : { "Cabinet 1.spk", "Greenback.spk" })
        folder.getChildFile (name).deleteFile();

    deviceList().mDropPending = true;
    deviceList().mDropRow = 10;
    deviceList().mInsertDrop = true;
    tick();
    mMessages.clear();
    runToTheEnd();

    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    const auto& report = mMessages.getCalls()[0];
    EXPECT_EQ (report.mTitle, "Warning");
    EXPECT_EQ (report.mText, "These 2 files were not saved or sent:");
    ASSERT_EQ (report.mEntries.size(), 2);
    EXPECT_EQ (report.mEntries[0].mName, "Cabinet 1.spk");
    EXPECT_EQ (report.mEntries[1].mName, "Greenback.spk");
    for (const auto& entry : report.mEntries)
        EXPECT_TRUE (entry.mReason.contains (folder.getChildFile (entry.mName).getFullPathName())) << entry.mReason;
    // Cabinet 3 was second in the selection and goes to 10 + 1 = 11. A step that fails keeps its
    // slot, and the files after it do not move up.
    EXPECT_EQ (mPage->mSent, (std::vector<TestLibrarianPage::Sent> { { 2, 11, 0 } }));
}

// The answer limit starts when a tick first finds the writer's queue empty, not when the step is
// queued. A slow writer therefore cannot stop the run.
TEST_F (LibrarianFrameTest, AStepTheDeviceNeverAnswersStopsTheRunOnceItsLimitIsOver)
{
    select (deviceList(), { 3, 4 });
    pressDelete();
    mMessages.clear();
    tick();
    ASSERT_EQ (mPage->mSent.size(), 1u);

    // While the step is still in the writer's queue its answer is not awaited yet, however
    // long the writer takes.
    mBench->mNow += 10 * LibrarianSteps::DefaultAnswerLimitMs;
    tick();
    EXPECT_FALSE (frame().getRun().isIdle());

    // Out on the wire: the limit counts from the first tick that sees it so.
    mBench->mWriter.sendAll();
    tick();
    // Exactly at the limit the run still waits; one millisecond more stops it.
    mBench->mNow += LibrarianSteps::DefaultAnswerLimitMs;
    tick();
    EXPECT_FALSE (frame().getRun().isIdle());
    EXPECT_TRUE (mMessages.getCalls().empty());

    mBench->mNow += 1;
    tick();
    EXPECT_TRUE (frame().getRun().isIdle());
    EXPECT_TRUE (frame().areControlsEnabled());
    EXPECT_FALSE (frame().areProgressBarsVisible());
    // The second erase is never sent, since nobody knows whether the first one took place.
    EXPECT_EQ (mPage->mSent.size(), 1u);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Warning");
    EXPECT_EQ (mMessages.getCalls()[0].mText, "The device did not answer in time and the run stopped: 0 of 2 steps were done, and nothing more was sent.");
}

TEST_F (LibrarianFrameTest, AnEndOfRunTheDeviceNeverAnswersStopsTheRun)
{
    // Keeps the run in its closing, where it would otherwise end on the next tick.
    mPage->mHoldClosing = true;
    select (deviceList(), { 3 });
    pressDelete();
    mMessages.clear();
    tick();
    mBench->mWriter.sendAll();
    mBench->mReader.mOperationDone = true;
    tick(); // the step ends, and the closing begins
    ASSERT_EQ (frame().getActionText(), "BUSY");

    // The closing has a limit of its own, and here too the run stops only once it is exceeded.
    mBench->mNow += LibrarianRun::ClosingAnswerLimitMs;
    tick();
    EXPECT_FALSE (frame().getRun().isIdle());
    mBench->mNow += 1;
    tick();

    EXPECT_TRUE (frame().getRun().isIdle());
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    // All steps are done, yet the run is reported as stopped because its closing was not answered.
    EXPECT_EQ (mMessages.getCalls()[0].mText, "The device did not answer in time and the run stopped: 1 of 1 steps were done, and nothing more was sent.");
}
