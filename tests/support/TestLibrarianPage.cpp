/*
 * Plays a librarian page over a list of made-up slot names and a folder of files. Drops and erases
 * do not act at once: they add steps to the frame's run, and sendStep later carries out one step
 * at a time. Moves and erases go to the writer, while a write is only noted. Each step that went
 * out is kept in mSent for tests to compare; the slot names stay as they were built.
 */
#include "TestLibrarianPage.h"
#include "device/DeviceRecords.h"
#include "device/DeviceWriter.h"

TestLibrarianPage::TestLibrarianPage (const PageContext& context, const juce::File& folder, int usedSlots)
    : mFolder (folder),
      mContext (context),
      mFrame (*this, context)
{
    // The names are in place before the frame gets its list mode, so a fill at that point finds
    // them.
    for (int slot = 0; slot < usedSlots; ++slot)
        mSlotNames.add ("Cabinet " + juce::String (slot));

    addAndMakeVisible (mFrame);
    setSize (LibrarianFrame::Width, LibrarianFrame::Height);
    mFrame.getFileList().mListMode = CorvaneListBox::FileListMode;
    mFrame.setListMode (0);
}

int TestLibrarianPage::fillDeviceList (juce::Array<LibraryItem>& rows)
{
    for (int slot = 0; slot < PelloCabinetSlotCount; ++slot)
    {
        LibraryItem item;
        item.mSlot = slot;
        // Used slots lie together from 0: with three names, slots 0 to 2 are used and the others
        // are empty.
        item.mKind = slot < mSlotNames.size() ? 0 : LibraryItem::EmptySlotKind;
        item.mText = slot < mSlotNames.size() ? mSlotNames[slot] : "empty slot";
        item.mDetail = slot < mSlotNames.size() ? "Guitar 4x12" : "";
        rows.add (item);
    }
    return PelloCabinetSlotCount - mSlotNames.size();
}

void TestLibrarianPage::fillFileList (juce::Array<LibraryItem>& rows)
{
    auto files = mFolder.findChildFiles (juce::File::findFiles, false, "*.spk");
    // The folder search promises no order, so sorting keeps the rows the same on every run.
    files.sort();
    for (const auto& file : files)
    {
        LibraryItem item;
        item.mKind = 2;
        item.mText = file.getFileNameWithoutExtension();
        item.mFile = file;
        // Matched by name alone: "Cabinet 1.spk" counts as on the device once slot 1 is used,
        // whatever it contains.
        item.mOnDevice = mSlotNames.contains (item.mText) ? 1 : 0;
        rows.add (item);
    }
}

void TestLibrarianPage::deviceListDropped (const LibrarianDrop& drop)
{
    // Rows dragged within the list take no new slot, so only files from outside are counted
    // against the free ones.
    if (! drop.mFromSelf && mSlotNames.size() + drop.mItems.size() > PelloCabinetSlotCount)
    {
        mFrame.refuse ("Unauthorized operation. Not enough free slot.");
        return;
    }

    if (! mFrame.confirm ("Copy impulse", "This operation will change your device. Do you want to proceed ?"))
        return;

    for (int i = 0; i < drop.mItems.size(); ++i)
    {
        TransferOperation step;
        step.mKind = (int) (drop.mFromSelf ? ImpulseStepKind::Move : ImpulseStepKind::Write);
        // Items go to consecutive slots from the drop row: three dropped on row 5 go to 5, 6 and
        // 7. For a move, mSecondSlot is the slot the item comes from.
        step.mSlot = drop.mRow + i;
        step.mSecondSlot = drop.mItems[i].mSlot;
        step.mFile = drop.mItems[i].mFile;
        mFrame.getRun().add (step);
    }
}

juce::String TestLibrarianPage::getDeviceEraseQuestion() const
{
    return "This operation will erase the impulse(s) from your device. Do you want to proceed ?";
}

juce::String TestLibrarianPage::getFileEraseQuestion() const
{
    return "This operation will erase the impulse(s) from your hard drive. Do you want to proceed ?";
}

void TestLibrarianPage::queueDeviceErase (const juce::Array<LibraryItem>& rows)
{
    // Each erase moves the following slots up by one.
    for (int i = 0; i < rows.size(); ++i)
    {
        TransferOperation step;
        step.mKind = (int) ImpulseStepKind::Erase;
        // Rows must come in rising slot order: erasing 2, 3 and 5 queues 2, 2 and 3.
        step.mSlot = rows[i].mSlot - i;
        mFrame.getRun().add (step);
    }
}

LibrarianSteps::Outcome TestLibrarianPage::sendStep (TransferOperation& step)
{
    // A move or erase takes two calls: the first sends it and returns Sent, the next finds the
    // state changed and returns Complete.
    if (step.mState != TransferState::New)
        return Outcome::Complete;

    if (step.mKind == (int) ImpulseStepKind::Write)
    {
        juce::MemoryBlock data;
        // The file is loaded only to see that it can be read. On failure the step stays New and is
        // not recorded.
        if (! step.mFile.loadFileAsData (data))
            return Outcome::NothingSent;
        // A write needs no writer and is complete within this one call.
        step.mState = TransferState::DataSent;
        mSent.push_back ({ step.mKind, step.mSlot, step.mSecondSlot });
        return Outcome::Complete;
    }

    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return Outcome::NothingSent;

    if (step.mKind == (int) ImpulseStepKind::Erase)
    {
        writer->queueImpulseErase (step.mSlot, (int) DeviceBank::Cabinets);
        step.mState = TransferState::EraseSent;
    }
    else
    {
        writer->requestImpulseMove (step.mSecondSlot, step.mSlot, (int) DeviceBank::Cabinets);
        step.mState = TransferState::CommandSent;
    }

    mSent.push_back ({ step.mKind, step.mSlot, step.mSecondSlot });
    // Counted from one for display: step index 0 shows "STEP 1".
    mFrame.setActionText ("STEP " + juce::String (mFrame.getRun().getCurrentStep() + 1));
    return Outcome::Sent;
}

bool TestLibrarianPage::closeRun()
{
    // Like the HR-310 page: "BUSY" for one tick, then the run is over.
    mFrame.setActionText ("BUSY");
    // The count goes on while closing is held, so the first call after the hold is lifted can end
    // the run.
    if (++mClosingTicks < 2 || mHoldClosing)
        return false;

    // Back to zero, so that the next run also gets its busy tick.
    mClosingTicks = 0;
    return true;
}
