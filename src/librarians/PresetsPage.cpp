/*
 * Turns drops and erase requests into queued transfer steps, then carries each step through its
 * exchange with the device. sendStep sends a step that is still New and finishes one that comes
 * back in a later state; what differs between models goes through the virtual methods. Saved files
 * are written by the model's file flusher, whose callbacks collect failures in mRunWrites.
 * closeRun waits for both the device and those writes, and moves the failures into mProblems,
 * which takeRunReport hands over.
 */
#include "PresetsPage.h"
#include "PresetSteps.h"
#include "controls/MessageService.h"
#include "data/FolderListing.h"
#include "data/PresetFileNames.h"
#include "data/PresetValueCheck.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"

namespace
{
const juce::String deviceReplaceQuestion = "This operation will replace existing preset(s) on your device. Do you want to proceed ?";
const juce::String fileReplaceQuestion = "This operation will replace existing preset(s) on your computer. Do you want to proceed ?";
const juce::String replaceTitle = "Erase impulse";

// The file list: ".prs" files first, then the two import formats.

juce::Array<int> slotsOf (const juce::Array<LibraryItem>& rows)
{
    juce::Array<int> slots;
    for (const auto& row : rows)
        slots.add (row.mSlot);
    return slots;
}
} // namespace

PresetsPage::PresetsPage (const PageContext& context)
    : mContext (context),
      mFrame (*this, context)
{
    setSize (LibrarianFrame::Width, LibrarianFrame::Height);
    mFrame.getDeviceList().mHoldsPresets = 1;
    mFrame.setListModeButtonsVisible (false);
    mFrame.showTotalProgressOnly();
    addAndMakeVisible (mFrame);
    mFrame.setListMode (0);
}

PresetsPage::~PresetsPage()
{
    // The frame was built with a reference to this page, so it is told while this class's members
    // still exist. The derived page is already destroyed here, so nothing called from this point
    // may need closeOnDevice, loadPreset or another override of it.
    mFrame.pageGoingAway();
}

void PresetsPage::resized()
{
    mFrame.setBounds (getLocalBounds());
}

int PresetsPage::fillDeviceList (juce::Array<LibraryItem>& rows)
{
    const auto names = mContext.getModel().getPresetNames();
    // Unnamed slots get a row too, so in a list that starts empty the row index equals the slot
    // number. requestPreset counts on this when it deselects a row by its slot.
    for (int slot = 0; slot < PresetSteps::SlotCount; ++slot)
    {
        LibraryItem row;
        row.mText = names[(size_t) slot];
        row.mSlot = slot;
        rows.add (row);
    }
    return 0;
}

void PresetsPage::fillFileList (juce::Array<LibraryItem>& rows)
{
    const auto folder = mContext.getModel().mPresetFolder;
    const auto listing = listFolder (folder, PresetFileNames::listedExtensions());
    mFrame.noteUnlistedFiles (folder, listing.mUnlistedNames);
    for (const auto& file : listing.mFiles)
    {
        LibraryItem row;
        row.mText = file.getFileName();
        row.mFile = file;
        rows.add (row);
    }
}

juce::String PresetsPage::getFilesCaption (int) const
{
    return "Available files" + juce::String::repeatedString (" ", 16) + "Folder";
}

juce::String PresetsPage::getFileListDragAction (bool fromFileList) const
{
    return fromFileList ? juce::String() : juce::String ("SAVE");
}

void PresetsPage::fileListDropped (const LibrarianDrop& drop)
{
    auto& run = mFrame.getRun();
    // Emptied before the question is asked, so a refusal leaves nothing queued.
    run.clearQueue();

    // One existing file is enough to ask, and the question is asked once for the whole drop. A
    // slot whose name makes no file name gives an empty file, which does not exist and so does not
    // count.
    bool replaces = false;
    for (const auto& row : drop.mItems)
        replaces = replaces || presetFileOf (row.mSlot, mContext.getModel().mPresetFolder).existsAsFile();

    if (replaces && ! mFrame.confirm (replaceTitle, fileReplaceQuestion))
        return;

    for (const auto& step : PresetSteps::saves (slotsOf (drop.mItems)))
        run.add (step);
}

void PresetsPage::deviceListDropped (const LibrarianDrop& drop)
{
    auto& run = mFrame.getRun();
    juce::Array<TransferOperation> steps;

    // An insertion within the device list is a move and asks no question. A drop onto slots of the
    // same list copies over them, and a drop from the file list loads into them; both ask first.
    if (drop.mFromSelf && drop.mInsert)
    {
        steps = PresetSteps::moves (slotsOf (drop.mItems), drop.mRow);
    }
    else if (drop.mFromSelf)
    {
        if (! mFrame.confirm (replaceTitle, deviceReplaceQuestion))
            return;
        steps = PresetSteps::copies (slotsOf (drop.mItems), drop.mRow);
    }
    else
    {
        // The drop is refused as a whole, not cut short: 100 files pass, 101 queue nothing.
        if (drop.mItems.size() > MaxDroppedFiles)
        {
            mFrame.refuse ("Unauthorized operation. Not enough free slot.");
            return;
        }
        if (! mFrame.confirm (replaceTitle, deviceReplaceQuestion))
            return;

        juce::Array<juce::File> files;
        for (const auto& row : drop.mItems)
            files.add (row.mFile);
        steps = PresetSteps::loads (files, drop.mRow);
    }

    // Steps aimed outside the device are left out and the others still run: with 100 slots, a step
    // for slot 99 is queued and one for slot 100 is dropped.
    for (const auto& step : steps)
        if (juce::isPositiveAndBelow (step.mSlot, PresetSteps::SlotCount))
            run.add (step);
}

juce::String PresetsPage::getDeviceEraseQuestion() const
{
    return "This operation will reset the preset(s) on your device. Do you want to proceed ?";
}

juce::String PresetsPage::getFileEraseQuestion() const
{
    return "This operation will erase the preset(s) from your hard drive. Do you want to proceed ?";
}

void PresetsPage::queueDeviceErase (const juce::Array<LibraryItem>& rows)
{
    for (const auto& step : PresetSteps::resets (slotsOf (rows)))
        mFrame.getRun().add (step);
}

void PresetsPage::closePage()
{
    mContext.getPageRequests().withdraw (RequestedPage::Presets);
}

bool PresetsPage::isStepAnswered (DeviceReader& reader)
{
    // A requested preset ends its step when its block has come.
    if (reader.mBlockReceived.exchange (false))
        return true;
    // Only read, not cleared, unlike the block flag above. It stays set until cleared elsewhere,
    // as requestPreset does before it sends.
    return reader.mOperationDone;
}

bool PresetsPage::takeDeviceListChange (DeviceReader& reader)
{
    if (! reader.mNamesComplete.exchange (false))
        return false;

    // The exchange above has used up the reader's flag, so the arrival is kept here for a closing
    // phase that waits for the names through takeNamesArrived.
    mNamesArrived = true;
    return true;
}

bool PresetsPage::takeNamesArrived()
{
    return std::exchange (mNamesArrived, false);
}

LibrarianSteps::Outcome PresetsPage::sendStep (TransferOperation& step)
{
    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return Outcome::NothingSent;

    const auto kind = static_cast<PresetStepKind> (step.mKind);
    // Any state but New means the step was already sent. Only a save has work left then: its
    // preset has to go to a file.
    if (step.mState != TransferState::New)
    {
        // A preset that cannot be written is noted for the report; the run goes on.
        if (kind == PresetStepKind::Save)
            saveReceivedPreset();
        return Outcome::Complete;
    }

    switch (kind)
    {
        case PresetStepKind::Reset:
            step.mState = TransferState::EraseSent;
            writer->queuePresetReset (step.mSlot);
            return getCommandOutcome();

        case PresetStepKind::Move:
            step.mState = TransferState::CommandSent;
            // mSecondSlot is the source and mSlot the target, for copies too: moving slot 3 to
            // slot 7 has mSecondSlot 3 and mSlot 7.
            writer->requestPresetMove (step.mSecondSlot, step.mSlot);
            return getCommandOutcome();

        case PresetStepKind::Copy:
            step.mState = TransferState::CommandSent;
            writer->requestPresetCopy (step.mSecondSlot, step.mSlot);
            return getCommandOutcome();

        case PresetStepKind::Save:
            return requestPreset (step);

        case PresetStepKind::Load:
            return loadPreset (step);

        case PresetStepKind::EndOfRun:
            return endFactoryLoads (step);
    }

    return Outcome::Complete;
}

LibrarianSteps::Outcome PresetsPage::requestPreset (TransferOperation& step)
{
    auto* reader = mContext.getReader();
    auto* writer = mContext.getWriter();
    if (reader == nullptr || writer == nullptr)
        return Outcome::NothingSent;

    step.mState = TransferState::DataSent;
    // Remembered because saveReceivedPreset gets no step and has to know which slot the answer
    // belongs to.
    mCurrentSlot = step.mSecondSlot;
    // All three flags are cleared before the command is queued. Cleared afterwards, they could
    // wipe out a quick answer; not cleared, an old one could end this step.
    reader->mNamesComplete = false;
    reader->mBlockReceived = false;
    reader->mOperationDone = false;
    writer->queueCommand ({ (int) DeviceCommand::RequestPreset, step.mSecondSlot });
    mFrame.getDeviceList().deselectRow (step.mSecondSlot);
    return Outcome::Sent;
}

juce::File PresetsPage::presetFileOf (int slot, const juce::File& folder, const juce::String& prefix) const
{
    return PresetFileNames::presetFileFor (folder, mContext.getModel().getPresetName (slot), prefix);
}

void PresetsPage::noteUnsaved (int slot, const juce::File& file)
{
    const auto name = mContext.getModel().getPresetName (slot).trim();
    // Without a file name the entry is headed by the slot: slot 12 named " Lead " gives Slot 12
    // "Lead".
    if (file == juce::File())
        mProblems.add ({ "Slot " + juce::String (slot) + " \"" + name + "\"", "Its name makes no file name." });
    else
        mProblems.add ({ file.getFileName(), "Cannot write file: " + file.getFullPathName() });
}

bool PresetsPage::readPresetFile (const juce::File& file)
{
    const auto result = loadPresetFileFor (mPresetBlock, file, mContext.getModel().mDeviceModel);
    if (result)
        return true;

    // The loader's own message comes first; the general one stands in when it gave none.
    mProblems.add ({ file.getFileName(), result.mError.isNotEmpty() ? result.mError : "Cannot read file: " + file.getFullPathName() });
    return false;
}

void PresetsPage::writePresetFile (const juce::File& file, bool makeFolder)
{
    // Made at the first write, so a null pointer tells closeRun that there are no files to wait
    // for.
    if (mRunWrites == nullptr)
        mRunWrites = std::make_shared<RunWrites>();

    // The text is made now, so the next step may reuse mPresetBlock while the write is still
    // queued. The callback holds the shared list and not the page, so it can still note a failure
    // after the page has gone.
    mContext.getModel().getFileFlusher().write (FileWrite::ofText (file, mPresetBlock.toFileText(), makeFolder),
                                                [writes = mRunWrites, file] (AtomicFile::Outcome outcome)
                                                {
                                                    if (outcome != AtomicFile::Outcome::Written)
                                                        writes->mProblems.add ({ file.getFileName(), PresetFileNames::describeWrite (outcome, file) });
                                                });
}

bool PresetsPage::closeRun()
{
    // Every step is done, so the run has queued all its files: it ends once they are written.
    if (mRunWrites != nullptr && ! mWritesAwaited)
    {
        // closeRun is called until it returns true; this flag keeps it from asking for the
        // notification more than once.
        mWritesAwaited = true;
        mContext.getModel().getFileFlusher().afterQueued ([page = juce::Component::SafePointer<PresetsPage> (this), writes = mRunWrites]
                                                          {
                                                              // The page may have been deleted, or the run may
                                                              // have ended early and another begun. Comparing the
                                                              // lists keeps an old run's notification from marking
                                                              // the new run's writes as done.
                                                              if (page != nullptr && page->mRunWrites == writes)
                                                              {
                                                                  page->mWritesDone = true;
                                                                  page->mFrame.runEngineNow();
                                                              } });
    }

    // Not called again once it has returned true: PresetsManagerHR would then start over and send
    // its store command a second time.
    if (! mClosedOnDevice)
        mClosedOnDevice = closeOnDevice();

    if (! mClosedOnDevice || (mRunWrites != nullptr && ! mWritesDone))
        return false;

    if (const auto writes = std::exchange (mRunWrites, nullptr))
    {
        // Added before true is returned, so the write failures are in the list that takeRunReport
        // hands over.
        mProblems.addArray (writes->mProblems);
        mFrame.refreshFileList();
    }
    mClosedOnDevice = mWritesAwaited = mWritesDone = false;
    return true;
}

void PresetsPage::runEnded()
{
    mClosedOnDevice = mWritesAwaited = mWritesDone = false;
    // After a normal close this is already null and nothing more happens. Otherwise, taking it
    // away also makes a notification still pending from closeRun fail its comparison.
    const auto writes = std::exchange (mRunWrites, nullptr);
    if (writes == nullptr)
        return;

    // A run that ended early still writes what it queued: the list shows those files once they
    // are written, and what the disk did not take is told on its own.
    mContext.getModel().getFileFlusher().afterQueued ([page = juce::Component::SafePointer<PresetsPage> (this), messages = juce::WeakReference<MessageService> (&mContext.getMessages()), writes]
                                                      {
                                                          if (page != nullptr)
                                                              page->mFrame.refreshFileList();
                                                          // Checked apart from the page, so the failures are
                                                          // still told when the page has been closed in the
                                                          // meantime.
                                                          if (messages != nullptr && ! writes->mProblems.isEmpty())
                                                              messages->postReport ("Warning", "The disk did not take these preset files of the run that stopped:", writes->mProblems); });
}

ReportEntry PresetsPage::describeStep (const TransferOperation& step, bool sent) const
{
    // A reset is listed under its target slot, a move, copy or save under its source. A move of
    // slot 3 "Bass" to slot 7 that was sent reads: Slot 3 "Bass", "Move to slot 7 sent; the device
    // did not confirm it."
    const auto slotName = [this] (int slot)
    {
        // A slot without a name is named by its number alone.
        const auto name = mContext.getModel().getPresetName (slot).trim();
        return "Slot " + juce::String (slot) + (name.isEmpty() ? juce::String() : " \"" + name + "\"");
    };
    const auto slot = juce::String (step.mSlot);

    switch (static_cast<PresetStepKind> (step.mKind))
    {
        case PresetStepKind::Reset:
            return { slotName (step.mSlot), sent ? "Reset sent; the device did not confirm it." : "Not reset." };
        case PresetStepKind::Move:
            return { slotName (step.mSecondSlot), sent ? "Move to slot " + slot + " sent; the device did not confirm it." : "Not moved to slot " + slot + "." };
        case PresetStepKind::Copy:
            return { slotName (step.mSecondSlot), sent ? "Copy over slot " + slot + " sent; the device did not confirm it." : "Not copied over slot " + slot + "." };
        case PresetStepKind::Save:
            // The file is written from the device's answer, which did not come.
            return sent ? ReportEntry {} : ReportEntry { slotName (step.mSecondSlot), "Not saved to a file." };
        case PresetStepKind::Load:
            return { step.mFile.getFileName(), sent ? "Sent into slot " + slot + "; the device did not confirm it, so the slot may hold it." : "Not loaded into slot " + slot + "." };
        case PresetStepKind::EndOfRun:
            break;
    }
    // The end-of-run step concerns no preset, so its entry stays empty.
    return {};
}

juce::Array<ReportEntry> PresetsPage::takeRunReport()
{
    // Leaves the list empty, so the next run does not report these problems again.
    return std::exchange (mProblems, {});
}
