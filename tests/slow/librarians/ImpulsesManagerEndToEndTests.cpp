// The impulse memory pages against simulated devices through the program's own supervisor,
// reader and writer, in real time: what reaches the device and what its memory holds after.
#include "controls/PageRequests.h"
#include "device/DeviceReader.h"
#include "device/DeviceReaderThread.h"
#include "device/protocol/HostReports.h"
#include "librarians/ImpulsesManager.h"
#include "librarians/ImpulsesManagerHR310.h"
#include "support/ImpulseTransferFixture.h"
#include "support/RecordingMessageService.h"
#include "support/SyntheticCabinet.h"
#include "support/TestRecordings.h"

namespace
{
// Limit in milliseconds for waits that span a whole run, which may hold several erasures, moves
// and transfers.
constexpr int RunMs = 90000;

// One erase or move as the device received it: the command code and its first two arguments. For
// an erase these are the slot and the bank (0 cabinet, 1 user), for a move the source slot and the
// target slot.
struct Command
{
    int mCode, mFirst, mSecond;
    bool operator== (const Command& other) const { return mCode == other.mCode && mFirst == other.mFirst && mSecond == other.mSecond; }
};

// GoogleTest finds this by argument-dependent lookup and prints the numbers when two command lists
// differ, so it has to stay in the namespace of Command.
std::ostream& operator<< (std::ostream& out, const Command& c)
{
    return out << "{" << c.mCode << ", " << c.mFirst << ", " << c.mSecond << "}";
}

// The non-zero status marks the slot as used: deviceCabinets() passes over records whose status is
// 0.
ImpulseRecord cabinetRecord (const juce::String& name)
{
    ImpulseRecord record {};
    record.mStatus = 1;
    record.setName (name);
    record.mLayoutCode = 6;
    return record;
}

UserImpulseRecord userRecord (const juce::String& name)
{
    UserImpulseRecord record {};
    record.mStatus = 1;
    record.setName (name);
    return record;
}

// Counts from 0, so numbered ("Slot ", 3) gives "Slot 0", "Slot 1" and "Slot 2". Each name tells
// the slot its record started in, which makes later shifts readable in the expected lists.
juce::StringArray numbered (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}
} // namespace

// Runs the memory pages against a simulated device. A test connects first, fills the device with
// setMemory(), asks for the lists so that the model learns of that memory, and only then opens a
// page. Drops are made by setting the device list's drop fields and waking the engine. Results are
// read from the device's state, its host log and its received transfers, not just from the page.
class ImpulsesManagerEndToEnd : public ImpulseTransferFixture
{
protected:
    // The page goes before the base fixture is torn down: it was built on model(), and closing an
    // HR page still sends a command to the device.
    void TearDown() override
    {
        mPage.reset();
        ImpulseTransferFixture::TearDown();
    }

    /** The device's cabinet slots hold these names, its user bank 1 those; the rest is empty. */
    void setMemory (const juce::StringArray& cabinets, const juce::StringArray& users)
    {
        mDevice->withState ([&] (SimulatedDeviceState& state)
                            {
                                // Every slot is assigned, also those past the end of the list, so
                                // a second call within a test leaves no record of the first
                                // behind.
                                for (size_t slot = 0; slot < state.mCabinetSlots.size(); ++slot)
                                    state.mCabinetSlots[slot] = (int) slot < cabinets.size() ? cabinetRecord (cabinets[(int) slot]) : ImpulseRecord {};
                                for (size_t slot = 0; slot < state.mUserBanks[0].size(); ++slot)
                                    state.mUserBanks[0][slot] = (int) slot < users.size() ? userRecord (users[(int) slot]) : UserImpulseRecord {}; });
    }

    // Names of the used slots in slot order. Empty slots are skipped, so an index into the result
    // equals the slot number only while there is no gap before it.
    juce::StringArray deviceCabinets()
    {
        juce::StringArray names;
        const auto state = mDevice->getState();
        for (const auto& record : state.mCabinetSlots)
            if (record.mStatus != 0)
                names.add (record.getName());
        return names;
    }

    // The same for the first user bank only. Indices are positions within the bank, not the wire
    // slots, which start at 50 on the HR-310.
    juce::StringArray deviceUsers()
    {
        juce::StringArray names;
        const auto state = mDevice->getState();
        for (const auto& record : state.mUserBanks[0])
            if (record.mStatus != 0)
                names.add (record.getName());
        return names;
    }

    /** Asks a Pello for its lists and waits until the model shows them. */
    void refreshPelloLists()
    {
        auto* reader = DeviceReaderThread::getInstance (false);
        // Read before the request is queued. Taken afterwards, it could already be the time of the
        // new list, and the wait for a later one would run out.
        const auto before = reader->mListTimes[0].load();
        DeviceWriterThread::getInstance (false)->queueCommand ({ (int) DeviceCommand::RequestList, (int) DeviceBank::All });
        // A fatal assertion needs a function returning void, and its failure ends this helper
        // only, not the test that called it.
        ASSERT_TRUE (runUntil ([&]
                               { return reader->mListTimes[0].load() > before; },
                               TransferMs));
    }

    /** Asks an HR-310 for its device information and list, as the page's opening does. */
    void refreshHRLists()
    {
        auto* reader = DeviceReaderThread::getInstance (false);
        const auto before = reader->mListTimes[0].load();
        // The dump takes the place of the Pello's list request; its end is seen in the same way,
        // by the list time moving past the earlier one.
        DeviceWriterThread::getInstance (false)->queueCommand ({ (int) DeviceCommand::RequestDump });
        ASSERT_TRUE (runUntil ([&]
                               { return reader->mListTimes[0].load() > before; },
                               TransferMs));
    }

    // When a page is open already, the new one is constructed before the assignment destroys the
    // old one, so both exist for a moment.
    void openPello() { mPage = std::make_unique<ImpulsesManager> (PageContext::forProgram (model())); }
    void openHR() { mPage = std::make_unique<ImpulsesManagerHR310> (PageContext::forProgram (model())); }

    // References taken from the frame, such as its lists, are valid only until mPage is reset or
    // replaced.
    LibrarianFrame& frame() { return mPage->getFrame(); }

    /** Drops rows of the file list (or, fromSelf, of the device list) on a device row, and
        waits until the run it starts is over. */
    bool dropAndRun (std::initializer_list<int> rows, int target, bool insert, bool fromSelf = false)
    {
        // A move within the device takes its rows from the device list itself, a write from the
        // file list. Earlier selections are dropped because the run works on whatever is selected.
        auto& source = fromSelf ? frame().getDeviceList() : frame().getFileList();
        source.deselectAllRows();
        // The last argument keeps the rows selected so far; with JUCE's default, each call would
        // leave only its own row selected.
        for (int row : rows)
            source.selectRow (row, false, false);

        // These fields stand for a finished mouse drag. They are all set before the engine is
        // woken, so that it finds a complete drop.
        auto& devices = frame().getDeviceList();
        devices.mDropPending = true;
        devices.mDropRow = target;
        devices.mInsertDrop = insert;
        devices.mDragMoveFromSelf = fromSelf;
        frame().wakeEngine(); // as the end of the drag does
        return runUntilIdle();
    }

    bool runUntilIdle()
    {
        // An idle run alone is not enough: right after the wake the run is still idle because the
        // drop has not been taken up. The pending flag covers that gap.
        return runUntil ([&]
                         { return frame().getRun().isIdle() && ! frame().getDeviceList().mDropPending; },
                         RunMs);
    }

    /** The memory commands the device received, in order. */
    std::vector<Command> memoryCommands()
    {
        std::vector<Command> commands;
        for (const auto& report : mDevice->getHostLog())
        {
            // The second byte tells the kind of report. Transfer data and other reports are
            // skipped before the rest is parsed as a command.
            if (report[1] != (int) OutReport::Command)
                continue;
            const auto command = parseHostCommand (report);
            if (! command)
                continue;
            const auto code = static_cast<DeviceCommand> (command->mCode);
            // List requests, mode changes and the closing command are left out, so that tests can
            // compare the exact order of erasures and moves.
            if (code == DeviceCommand::EraseImpulse || code == DeviceCommand::MoveImpulse)
                commands.push_back ({ command->mCode, command->argument (0), command->argument (1) });
        }
        return commands;
    }

    // Looks through everything logged since the last clearHostLog(), so a test that cares about
    // the moment has to clear the log first.
    bool hostSent (DeviceCommand code)
    {
        for (const auto& report : mDevice->getHostLog())
            if (report[1] == (int) OutReport::Command && report[2] == (int) code)
                return true;
        return false;
    }

    // Keeps the messages shown by the program. Tests take an empty list as proof that a run ended
    // without a report, and must clear it when an earlier step was meant to give one.
    RecordingMessageService mMessages;
    std::unique_ptr<ImpulsesPageBase> mPage;
};

TEST_F (ImpulsesManagerEndToEnd, AReplaceDropOnAPelloErasesAtTheDropRowThenWritesTheImages)
{
    connect (DeviceModel::Pello);
    setMemory (numbered ("Slot ", 10), {});
    refreshPelloLists();
    // Written before the page is opened, so that its file list has them as rows 0 to 2.
    for (auto name : { "New 1.spk", "New 2.spk", "New 3.spk" })
        SyntheticCabinet::writeFile (model().mFactoryImpulseFolder, name);
    openPello();
    // Cleared after the page has opened, so that only the commands of the drop are compared below.
    mDevice->clearHostLog();

    ASSERT_TRUE (dropAndRun ({ 0, 1, 2 }, 4, false));

    const int erase = (int) DeviceCommand::EraseImpulse;
    // All three erasures name row 4: once slot 4 is erased the later records move up, so the old
    // "Slot 5" and then "Slot 6" stand there in turn. The writes then go to 4, 5 and 6.
    EXPECT_EQ (memoryCommands(), (std::vector<Command> { { erase, 4, 0 }, { erase, 4, 0 }, { erase, 4, 0 } }));
    const auto transfers = mDevice->getReceivedTransfers();
    ASSERT_EQ (transfers.size(), 3u);
    // A Pello is sent an image made from the file, so the data is compared with the expected image
    // and not with the file's bytes.
    const auto image = SyntheticCabinet::expectedFullImage();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (transfers[(size_t) i].mKind, TransferKind::PelloCabinet);
        EXPECT_EQ (transfers[(size_t) i].mSlot, 4 + i);
        EXPECT_EQ (transfers[(size_t) i].mArg, 0);
        EXPECT_EQ (transfers[(size_t) i].mName, "New " + juce::String (i + 1));
        EXPECT_TRUE (transfers[(size_t) i].mData.matches (image.data(), image.size()));
    }
    EXPECT_EQ (deviceCabinets(), juce::StringArray ({ "Slot 0", "Slot 1", "Slot 2", "Slot 3", "New 1", "New 2", "New 3", "Slot 7", "Slot 8", "Slot 9" }));
    EXPECT_TRUE (hostSent (DeviceCommand::FinishRun));

    // Nothing is left beside the factory files, and the page shows the new list with the
    // written rows selected.
    EXPECT_EQ (model().mFactoryImpulseFolder.getNumberOfChildFiles (juce::File::findFiles), 3);
    // The new names took rows 4 to 6, so row 5 is the second file and row 6 the last one written.
    EXPECT_EQ (frame().getDeviceList().mItems[5].mText, "New 2");
    EXPECT_TRUE (frame().getDeviceList().isRowSelected (6));
    EXPECT_TRUE (frame().areControlsEnabled());
}

TEST_F (ImpulsesManagerEndToEnd, MovesOnAPelloLandTheDraggedRowsAtTheDropRow)
{
    const struct
    {
        std::initializer_list<int> mRows;
        // The row is counted in the list before the move. Dropping rows 1 and 2 at 8 puts them in
        // front of "Slot 8"; as two rows above it have left, they end at 6 and 7.
        int mTarget;
        juce::StringArray mAfter;
    } cases[] = {
        { { 5, 6 }, 0, { "Slot 5", "Slot 6", "Slot 0", "Slot 1", "Slot 2", "Slot 3", "Slot 4", "Slot 7", "Slot 8", "Slot 9" } },
        { { 1, 2 }, 8, { "Slot 0", "Slot 3", "Slot 4", "Slot 5", "Slot 6", "Slot 7", "Slot 1", "Slot 2", "Slot 8", "Slot 9" } },
    };

    connect (DeviceModel::Pello);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mTarget);
        // Each case starts from the same ten names, since the case before has changed their order.
        setMemory (numbered ("Slot ", 10), {});
        refreshPelloLists();
        openPello();
        ASSERT_TRUE (dropAndRun (c.mRows, c.mTarget, true, true));
        EXPECT_EQ (deviceCabinets(), c.mAfter);
        EXPECT_TRUE (mMessages.getCalls().empty());
    }
}

TEST_F (ImpulsesManagerEndToEnd, ACorruptedSlotIsCleanedWhenThePageOpens)
{
    connect (DeviceModel::Pello);
    // The middle record is a used slot like the others; its name alone makes the page erase it.
    setMemory ({ "Slot 0", "Corrupted", "Slot 2" }, {});
    refreshPelloLists();

    // The answer comes late enough for the step's text to be seen between turns.
    mDevice->setLatencyMs (50);
    openPello();
    bool cleaning = false;
    ASSERT_TRUE (runUntil ([&]
                           {
                               // The text is there only while the step runs, so the flag keeps
                               // that it was seen once, even if later turns show another text.
                               cleaning = cleaning || frame().getActionText() == "CLEANING";
                               return frame().getRun().isIdle(); },
                           RunMs));
    EXPECT_TRUE (cleaning);
    EXPECT_EQ (deviceCabinets(), juce::StringArray ({ "Slot 0", "Slot 2" }));
    EXPECT_EQ (frame().getDeviceList().mItems.size(), 3); // and the free row
}

TEST_F (ImpulsesManagerEndToEnd, ThePreviewIsWrittenIntoTheFirstFreeSlotAndThePageCloses)
{
    connect (DeviceModel::Pello);
    setMemory (numbered ("Slot ", 4), {});
    refreshPelloLists();
    const auto preview = SyntheticCabinet::writeFile (model().mFactoryImpulseFolder, "Preview.spk");
    model().setPreviewFileToSend (preview);
    // Requested before the page opens, because the page's closing is seen by this request going
    // away. Without it the wait below would be over at once.
    PageRequests::get().request (RequestedPage::Memory);

    openPello();
    ASSERT_TRUE (runUntil ([]
                           { return ! PageRequests::get().isRequested (RequestedPage::Memory); },
                           RunMs));
    // Slots 0 to 3 are used, so the first free one is 4. The preview file itself must stay in its
    // folder.
    EXPECT_EQ (deviceCabinets(), juce::StringArray ({ "Slot 0", "Slot 1", "Slot 2", "Slot 3", "Preview" }));
    EXPECT_TRUE (mMessages.getCalls().empty());
    EXPECT_TRUE (preview.existsAsFile());
}

TEST_F (ImpulsesManagerEndToEnd, UnpluggingMidRunLosesNoFileAndThePageRunsAgainOnceReplugged)
{
    connect (DeviceModel::Pello);
    setMemory (numbered ("Slot ", 3), {});
    refreshPelloLists();
    for (auto name : { "New 1.spk", "New 2.spk", "New 3.spk" })
        SyntheticCabinet::writeFile (model().mFactoryImpulseFolder, name);
    // The bytes each file should still have after the broken run.
    const auto original = SyntheticCabinet::makeFile();
    openPello();

    // Unplugged once the first image is on its way.
    mDevice->setAcknowledgeDelayMs (2);
    auto& files = frame().getFileList();
    files.selectRangeOfRows (0, 2);
    // The drop is set by hand because dropAndRun() would wait for the run to end, and the device
    // has to be unplugged in the middle of it.
    auto& devices = frame().getDeviceList();
    devices.mDropPending = true;
    devices.mDropRow = 3;
    devices.mInsertDrop = true;
    frame().wakeEngine();
    ASSERT_TRUE (runUntil ([&]
                           { return mWriter->isTransferUnderWay(); },
                           RunMs));
    mDevice->unplug();

    // With the device gone the run must still come to an end by itself, free the controls and
    // report what happened.
    ASSERT_TRUE (runUntilIdle());
    EXPECT_TRUE (frame().areControlsEnabled());
    ASSERT_FALSE (mMessages.getCalls().empty());
    EXPECT_EQ (mMessages.getCalls().back().mTitle, "Warning");
    for (auto name : { "New 1.spk", "New 2.spk", "New 3.spk" })
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (model().mFactoryImpulseFolder.getChildFile (name).loadFileAsData (bytes)) << name;
        EXPECT_EQ (bytes, original) << name;
    }
    // Still three files: nothing the run made along the way is left in the folder.
    EXPECT_EQ (model().mFactoryImpulseFolder.getNumberOfChildFiles (juce::File::findFiles), 3);

    // Back again: the same page writes the files that were not written.
    mDevice->setAcknowledgeDelayMs (0);
    mDevice->replug();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    refreshPelloLists();
    // The page must show the refreshed list and be at rest before the next drop, or the drop would
    // fall on old rows.
    ASSERT_TRUE (runUntil ([&]
                           { return frame().getDeviceList().mItems.size() >= 3 && frame().getRun().isIdle(); },
                           RunMs));
    // Asked of the device, because how many images were stored before the unplugging depends on
    // timing. With no gaps, the count is also the first free row.
    const int used = deviceCabinets().size();
    // The warning of the broken run would otherwise fail the last check.
    mMessages.clear();
    files.deselectAllRows();
    ASSERT_TRUE (dropAndRun ({ 2 }, used, true));
    EXPECT_TRUE (deviceCabinets().contains ("New 3"));
    EXPECT_TRUE (mMessages.getCalls().empty());
}

// The device stops acknowledging the image of the first write: the run stops within the
// writer's limit with its report, and the page runs again once the device answers.
TEST_F (ImpulsesManagerEndToEnd, AWriteTheDeviceStopsAcknowledgingStopsTheRunWithItsReport)
{
    connect (DeviceModel::Pello);
    setMemory ({ "Cab 0", "Cab 1" }, {});
    refreshPelloLists();
    for (auto name : { "New 1.spk", "New 2.spk" })
        SyntheticCabinet::writeFile (model().mFactoryImpulseFolder, name);
    openPello();

    mDevice->setDroppingAcknowledgements (true);
    // Two slots are used, so the files are meant for slots 2 and 3. The first write is never
    // confirmed and the second is not started, which gives 0 of 2 steps and both files in the
    // report.
    ASSERT_TRUE (dropAndRun ({ 0, 1 }, 2, true));
    ASSERT_FALSE (mMessages.getCalls().empty());
    const auto report = mMessages.getCalls().back();
    EXPECT_EQ (report.mTitle, "Warning");
    EXPECT_EQ (report.mText, "The device did not answer in time and the run stopped: 0 of 2 steps were done, and nothing more was sent. Not done:");
    ASSERT_EQ (report.mEntries.size(), 2);
    EXPECT_EQ (report.mEntries[0].mName, "New 1.spk");
    EXPECT_EQ (report.mEntries[0].mReason, "Not written into slot 2.");
    EXPECT_EQ (report.mEntries[1].mName, "New 2.spk");
    // An image whose acknowledgements are dropped never counts as a received transfer.
    EXPECT_TRUE (mDevice->getReceivedTransfers().empty());
    EXPECT_TRUE (frame().areControlsEnabled());

    mDevice->setDroppingAcknowledgements (false);
    ASSERT_TRUE (dropAndRun ({ 0 }, 2, true));
    EXPECT_EQ (deviceCabinets(), (juce::StringArray { "Cab 0", "Cab 1", "New 1" }));
}

TEST_F (ImpulsesManagerEndToEnd, TheHRPageUsesWireSlotsAndTheManagerModeOfTheDevice)
{
    connect (DeviceModel::HR310);
    setMemory (numbered ("Cab ", 6), numbered ("User ", 12));
    refreshHRLists();
    const auto usp = TestRecordings::writeBytes (model().mUserImpulseFolder, "Flat.usp", TestRecordings::userImpulseBytes (20, true, std::vector<int> (2048, 5)));
    // Sent as it is stored, whatever it holds: a short file keeps the test quick.
    juce::MemoryBlock stack (3000);
    // A varying pattern, wrapped to one byte (37 * 7 = 259 is stored as 3), so that shifted or
    // missing data would show in the comparison.
    for (size_t i = 0; i < stack.getSize(); ++i)
        stack[i] = (char) (i * 7);
    TestRecordings::writeBytes (model().mFactoryImpulseFolder, "Stack.spk", stack);
    mDevice->clearHostLog();
    // The page decides by this value whether to send the enter command, so the wait for manager
    // mode below proves something only if it starts at 0.
    ASSERT_EQ (model().mManagerModeActive.load(), 0);

    openHR();
    ASSERT_TRUE (runUntil ([&]
                           { return mDevice->getState().mManagerMode; },
                           TransferMs));
    const int erase = (int) DeviceCommand::EraseImpulse;
    const int move = (int) DeviceCommand::MoveImpulse;

    // Erase cabinet position 3, then user position 3; move user 7 to the top.
    auto eraseRow = [&] (int row)
    {
        // The key goes to the frame with the device list as its origin, as if that list had the
        // focus.
        frame().getDeviceList().deselectAllRows();
        frame().getDeviceList().selectRow (row);
        frame().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &frame().getDeviceList());
        return runUntilIdle();
    };
    ASSERT_TRUE (eraseRow (3));
    EXPECT_EQ (deviceCabinets(), juce::StringArray ({ "Cab 0", "Cab 1", "Cab 2", "Cab 4", "Cab 5" }));
    // 1 shows the user bank and 0 the cabinets; the file list follows, so row 0 means another file
    // after each change.
    mPage->listModeChosen (1);
    ASSERT_TRUE (eraseRow (3));
    ASSERT_TRUE (dropAndRun ({ 7 }, 0, true, true));
    // User position n is wire slot 50 + n: the erasure at 3 goes out as 53, the move from 7 to 0
    // as 57 to 50. Cabinet positions are sent unchanged. An erase also names the bank.
    EXPECT_EQ (memoryCommands(), (std::vector<Command> { { erase, 3, 0 }, { erase, 53, 1 }, { move, 57, 50 } }));
    // Erasing "User 3" moved the later names up one row, so row 7 held "User 8" when it was
    // dragged.
    EXPECT_EQ (deviceUsers()[0], "User 8");

    // A ".usp" goes as it is stored to the free slot at position 11 (wire slot 61), a cabinet
    // file as it is stored to cabinet position 5. (The HR transfer header names no argument.)
    ASSERT_EQ (frame().getDeviceList().mItems.size(), 12);
    // Eleven users are left and the list adds one free row, which makes 12 items with the free one
    // at 11.
    ASSERT_TRUE (dropAndRun ({ 0 }, 11, true));
    mPage->listModeChosen (0);
    ASSERT_TRUE (dropAndRun ({ 0 }, 5, true));

    const auto transfers = mDevice->getReceivedTransfers();
    ASSERT_EQ (transfers.size(), 2u);
    juce::MemoryBlock uspBytes;
    usp.loadFileAsData (uspBytes);
    EXPECT_EQ (transfers[0].mKind, TransferKind::HRImpulse);
    EXPECT_EQ (transfers[0].mSlot, 61);
    EXPECT_EQ (transfers[0].mData, uspBytes);
    EXPECT_EQ (transfers[1].mSlot, 5);
    EXPECT_EQ (transfers[1].mData, stack);
    EXPECT_EQ (deviceCabinets()[5], "Stack");
    EXPECT_EQ (deviceUsers()[11], "Flat");

    // Leaving the page always takes the device out of its manager mode; the link comes back.
    mPage.reset();
    // Closing the page only sends the command; the device acts on it later, so its state is waited
    // for.
    ASSERT_TRUE (runUntil ([&]
                           { return ! mDevice->getState().mManagerMode; },
                           TransferMs));
    EXPECT_TRUE (hostSent (DeviceCommand::LeaveManagerMode));
    EXPECT_TRUE (connects (mDevice, ConnectMs));
}

TEST_F (ImpulsesManagerEndToEnd, TheHRPageSendsNoEnterCommandToADeviceInManagerModeAlready)
{
    connect (DeviceModel::HR310);
    mDevice->withState ([] (SimulatedDeviceState& state)
                        { state.mManagerMode = true; });
    // The mode was set inside the simulated device, where the model can't see it. Asking for the
    // device information brings it over before the page opens.
    mWriter->queueCommand ({ (int) DeviceCommand::RequestDeviceInfo });
    ASSERT_TRUE (runUntil ([&]
                           { return model().mManagerModeActive.load() == 1; },
                           TransferMs));
    mDevice->clearHostLog();

    openHR();
    // The condition never holds, so this waits the full time. That a command is not sent can only
    // be shown by giving it time to arrive.
    runUntil ([]
              { return false; },
              QuietMs);
    EXPECT_FALSE (hostSent (DeviceCommand::EnterManagerMode));
    mPage.reset();
    // The page takes the device out of manager mode even though it did not put it there.
    EXPECT_TRUE (runUntil ([&]
                           { return hostSent (DeviceCommand::LeaveManagerMode); },
                           TransferMs));
}

TEST_F (ImpulsesManagerEndToEnd, AnHRRecordingBecomesAnImageInTheUserBank)
{
    connect (DeviceModel::HR310);
    setMemory ({}, numbered ("User ", 2));
    refreshHRLists();
    std::vector<float> x (3000, 0.0f);
    // 40 silent samples, then a decay from 0.5 that falls to about 0.18 after 300 samples, and
    // silence again from sample 2000.
    for (int i = 40; i < 2000; ++i)
        x[(size_t) i] = 0.5f * std::exp (-(i - 40) / 300.0f);
    TestRecordings::write (model().mUserImpulseFolder.getChildFile ("Room.wav"), { x }, 48000.0, 24);

    openHR();
    mPage->listModeChosen (1);
    ASSERT_TRUE (dropAndRun ({ 0 }, 2, true));
    const auto transfers = mDevice->getReceivedTransfers();
    ASSERT_EQ (transfers.size(), 1u);
    EXPECT_EQ (transfers[0].mKind, TransferKind::HRImpulse);
    // Two users are there, so the free position is 2 and its wire slot 50 + 2 = 52.
    EXPECT_EQ (transfers[0].mSlot, 52);
    EXPECT_EQ (deviceUsers(), juce::StringArray ({ "User 0", "User 1", "Room" }));
}

TEST_F (ImpulsesManagerEndToEnd, APelloPageGoneOnASwitchToAnOrloDuringAnEightyFileWriteSaysWhatWasWritten)
{
    connect (DeviceModel::Pello);
    // Plugged in from the start, so that the switch later on finds it ready; mDevice stays the
    // Pello.
    const auto orlo = plug (DeviceModel::Orlo, 1);
    setMemory ({}, {});
    refreshPelloLists();

    constexpr int fileCount = 80;
    std::vector<float> x (3000, 0.0f);
    for (int i = 40; i < 2000; ++i)
        x[(size_t) i] = 0.5f * std::exp (-(i - 40) / 300.0f);
    // The two digits keep the order by name equal to the order by number. With an empty bank and a
    // drop at row 0, "Take 07.wav" is then step 7 and goes to slot 7.
    for (int i = 0; i < fileCount; ++i)
        TestRecordings::write (model().mUserImpulseFolder.getChildFile (juce::String::formatted ("Take %02d.wav", i)), { x }, 48000.0, 24);

    openPello();
    mPage->listModeChosen (1);
    frame().getFileList().selectRangeOfRows (0, fileCount - 1);
    auto& devices = frame().getDeviceList();
    devices.mDropRow = 0;
    devices.mInsertDrop = true;
    devices.mDropPending = true;
    frame().wakeEngine();
    // Three stored images put the run safely past its start with most of the 80 files still to
    // come.
    ASSERT_TRUE (runUntil ([&]
                           { return mDevice->getReceivedTransfers().size() >= 3; },
                           RunMs));

    // Another device is chosen, and the main component replaces the page at once.
    model().resetAndSelect ({ DeviceModel::Orlo, orlo->getInfo().mSerial, orlo->getInfo().mSerial });
    model().mReconnectRequested = true;
    // The page is destroyed while its run is going, so the report has to reach the message service
    // without it.
    mPage.reset();
    ASSERT_TRUE (runUntil ([&]
                           { return ! mMessages.getCalls().empty(); },
                           RunMs));
    ASSERT_TRUE (connects (orlo, ConnectMs));

    const auto& report = mMessages.getCalls().back();
    EXPECT_EQ (report.mTitle, "Warning");
    const juce::String heading ("The run stopped before its end: ");
    ASSERT_TRUE (report.mText.startsWith (heading)) << report.mText;
    const auto counts = report.mText.fromFirstOccurrenceOf (heading, false, false);
    // Takes the number the text starts with: "3 of 80 steps" gives 3. How far the run came depends
    // on timing, so all that follows is worked out from this count.
    const int done = counts.getIntValue();
    const bool unconfirmed = counts.contains ("sent but not confirmed");
    // With 3 done and one open, the whole text is "3 of 80 steps were done, 1 was sent but not
    // confirmed, and nothing more was sent. Not done or not confirmed:".
    EXPECT_EQ (counts, juce::String (done) + " of " + juce::String (fileCount) + " steps were done" + (unconfirmed ? ", 1 was sent but not confirmed" : "") + ", and nothing more was sent. " + (unconfirmed ? "Not done or not confirmed:" : "Not done:"));
    // One entry for each step not done, an unconfirmed one included: 3 done leave 77, starting
    // with "Take 03.wav" as the steps count from 0.
    ASSERT_EQ (report.mEntries.size(), fileCount - done);
    const auto take = juce::String::formatted ("Take %02d.wav", done);
    EXPECT_EQ (report.mEntries[0], (unconfirmed ? ReportEntry { take, "Sent into slot " + juce::String (done) + "; the device did not confirm it, so the slot may hold it." } : ReportEntry { take, "Not written into slot " + juce::String (done) + "." }));
    // At most one transfer is open at a time, so the second entry is always one that was not
    // written.
    EXPECT_EQ (report.mEntries[1], (ReportEntry { juce::String::formatted ("Take %02d.wav", done + 1), "Not written into slot " + juce::String (done + 1) + "." }));

    // The Pello has what was done and at most the transfer told as not confirmed: what is told
    // as not written is not there. The Orlo has nothing.
    const auto written = (int) mDevice->getReceivedTransfers().size();
    EXPECT_GE (done, 2); // the third may still have been under way
    EXPECT_TRUE (written == done || (unconfirmed && written == done + 1)) << written << " written, " << done << " done";
    EXPECT_TRUE (orlo->getReceivedTransfers().empty());
}
