/*
 * Builds the rows of the device and file lists, turns drops and erase requests into queued steps,
 * and sends those steps one at a time when the frame's run asks for them. Slot numbers in a step
 * are positions in the shown list; they become wire slots only as a command goes out. Steps are
 * queued with the numbers that will hold once the earlier steps are done, so their order matters.
 * The state in each step tells sendStep what is still to send. Recordings take a side path through
 * the converter, which may answer that the data is not ready yet.
 */
#include "ImpulsesPageBase.h"
#include "data/CabinetFile.h"
#include "data/FolderListing.h"
#include "data/ModelCatalogue.h"
#include "data/UserFileStream.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"

namespace
{
const juce::String emptySlotText ("empty slot");
// Compared whole and case-sensitively with the row text, which comes from the device's own record
// name. A user bank whose name length were below nine would cut the word, and its slots would no
// longer match.
const juce::String corruptedText ("Corrupted");
constexpr juce::uint8 NoRecordStatus = 0xFF;
constexpr int MaxFileRows = MaxUserImpulseFiles;

// Instrument 0 reads as guitar and every other value as bass, for device records and file headers
// alike.
juce::String cabinetDetail (int instrument, int layoutCode)
{
    return juce::String (instrument == 0 ? "Guitar - " : "Bass - ") + getCabinetLayoutName (layoutCode);
}

LibraryItem makeRow (int kind, int slot, const juce::String& text, const juce::String& detail = {})
{
    LibraryItem row;
    row.mKind = kind;
    row.mSlot = slot;
    row.mText = text;
    row.mDetail = detail;
    return row;
}
} // namespace

// The converter gets a callback that runs the frame's engine, so it captures this page and must
// not outlive it. It is declared after the frame and is therefore destroyed before it.
ImpulsesPageBase::ImpulsesPageBase (const PageContext& context, RecordingConverter::Conversion conversion)
    : mContext (context),
      mFrame (*this, context),
      mConverter (std::move (conversion), [this]
                  { mFrame.runEngineNow(); })
{
    addAndMakeVisible (mFrame);
    setSize (LibrarianFrame::Width, LibrarianFrame::Height);
    mFrame.getFileList().mListMode = CorvaneListBox::FileListMode;
}

// The derived page is already destroyed here, so its overrides can no longer be reached; the frame
// is told while it is itself still whole.
ImpulsesPageBase::~ImpulsesPageBase()
{
    mFrame.pageGoingAway();
}

juce::String ImpulsesPageBase::normaliseName (const juce::String& name, int length)
{
    // The cut comes first and each refused character becomes exactly one space, so the length
    // never changes afterwards. With length 10, "Café_Room 12" is cut to "Café_Room " and becomes
    // "Caf  Room ", with two spaces inside and the trailing one kept. Nothing is trimmed, as the
    // result is compared character by character with device names.
    auto kept = name.substring (0, length);
    juce::String result;
    for (auto character : kept)
    {
        const bool allowed = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
                             || (character >= '0' && character <= '9') || character == '-' || character == ' ';
        result += allowed ? juce::String::charToString (character) : juce::String (" ");
    }
    return result;
}

juce::String ImpulsesPageBase::normaliseName (const juce::String& name) const
{
    return normaliseName (name, getNameLength (mFrame.getListMode()));
}

//==============================================================================
int ImpulsesPageBase::fillDeviceList (juce::Array<LibraryItem>& rows)
{
    // Returns the number of free slots, which queueInsert relies on through the frame. With a
    // capacity of 32 and slots 0 to 4 filled, slot 5 becomes the single empty row and the result
    // is 27. A full list has no empty row and gives 0.
    auto& model = mContext.getModel();
    const int mode = mFrame.getListMode();
    const int capacity = getCapacity (mode);

    // The first free slot ends the list: the device keeps its memory contiguous.
    const auto freeSlot = [&] (int slot)
    {
        rows.add (makeRow (LibraryItem::EmptySlotKind, slot, emptySlotText));
        freeSlotReached (slot, rows);
        return capacity - slot;
    };

    if (mode == 0)
    {
        const auto slots = model.getImpulseSlots();
        for (int slot = 0; slot < capacity; ++slot)
        {
            const auto& record = slots[(size_t) slot];
            // In the cabinet list this status stops the filling with no empty row and no free
            // slots, so nothing can be inserted behind the rows read so far. The user banks below
            // treat the same status as a free slot.
            if (record.mStatus == NoRecordStatus)
                return 0;
            if (record.mStatus == 0)
                return freeSlot (slot);
            rows.add (makeRow (0, slot, record.getName(), cabinetDetail (record.mInstrument, record.mLayoutCode)));
        }
        return 0;
    }

    const auto bank = model.getUserBank (mode);
    for (int slot = 0; slot < capacity; ++slot)
    {
        const auto& record = bank[(size_t) slot];
        if (record.mStatus == 0 || record.mStatus == NoRecordStatus)
            return freeSlot (slot);
        // Cut to the same length as normaliseName uses, so that a long record name can still equal
        // the name worked out for a file.
        rows.add (makeRow (2, slot, record.getName().substring (0, getNameLength (mode))));
    }
    return 0;
}

juce::Array<juce::File> ImpulsesPageBase::listFiles (const juce::File& folder, const juce::StringArray& extensions)
{
    auto listing = listFolder (folder, extensions);
    // Told before the list is shortened, so names that cannot be listed are reported even when the
    // folder holds more files than fit.
    mFrame.noteUnlistedFiles (folder, listing.mUnlistedNames);
    listing.mFiles.removeRange (MaxFileRows, listing.mFiles.size());
    return listing.mFiles;
}

void ImpulsesPageBase::fillFileList (juce::Array<LibraryItem>& rows)
{
    auto& model = mContext.getModel();
    const bool cabinets = mFrame.getListMode() == 0;
    const auto files = cabinets ? listFiles (model.mFactoryImpulseFolder, { ".spk" })
                                : listFiles (model.mUserImpulseFolder, { ".usp", ".wav", ".aif", ".aiff" });
    // The device rows must be filled before the file rows: the on-device mark below is worked out
    // against them and does not follow later changes until this runs again.
    const auto& deviceRows = mFrame.getDeviceList().mItems;

    for (const auto& file : files)
    {
        const auto name = file.getFileNameWithoutExtension();
        LibraryItem row;
        row.mText = file.getFileName();
        row.mFile = file;
        row.mKind = cabinets ? 0 : 2;

        if (cabinets)
        {
            if (name.length() > CabinetFileNameLimit)
                continue;

            // An unreadable header does not hide the file; the row stays and only its detail says
            // so.
            const auto header = CabinetFile::readHeader (file);
            row.mDetail = header ? cabinetDetail ((*header)[CabinetFile::LayoutByte + 2], (*header)[CabinetFile::LayoutByte])
                                 : UnreadableDetail;
        }

        // The device knows no extension and may have shortened the name, so the file's name is
        // brought to the device's form before comparing. Two different files can therefore both be
        // marked by one device row.
        const auto deviceName = normaliseName (name);
        for (const auto& deviceRow : deviceRows)
            if (deviceRow.mText == deviceName)
                row.mOnDevice = 1;

        rows.add (row);
    }
}

//==============================================================================
void ImpulsesPageBase::addStep (ImpulseStepKind kind, int slot, int secondSlot, const juce::File& file, TransferState state)
{
    // For a move, the slot is the destination and the second slot the source; the other kinds pass
    // 0 as the second slot. The starting state decides what sendStep does first.
    TransferOperation step;
    step.mKind = (int) kind;
    step.mSlot = slot;
    step.mSecondSlot = secondSlot;
    step.mFile = file;
    step.mState = state;
    mFrame.getRun().add (step);
}

void ImpulsesPageBase::deviceListDropped (const LibrarianDrop& drop)
{
    if (drop.mItems.isEmpty() || drop.mRow < 0)
        return;

    // Moves within the list bring no new names, so they skip the name check.
    if (drop.mFromSelf)
    {
        queueMoves (drop);
        return;
    }

    const auto refusal = checkNames (drop);
    if (refusal.isNotEmpty())
    {
        mFrame.refuse (refusal);
        return;
    }

    if (drop.mInsert)
        queueInsert (drop);
    else
        queueReplace (drop);
}

void ImpulsesPageBase::queueMoves (const LibrarianDrop& drop)
{
    // The empty row can be part of a selection but has nothing to move. The arithmetic below needs
    // the slots in ascending order, since the first is taken as the lowest.
    juce::Array<int> slots;
    for (const auto& item : drop.mItems)
        if (item.mKind != LibraryItem::EmptySlotKind)
            slots.add (item.mSlot);
    if (slots.isEmpty())
        return;

    // Each move takes its item out and inserts it at the target.
    const int target = drop.mRow;
    for (int i = 0; i < slots.size(); ++i)
    {
        // Moving up: slots 4 and 6 dropped at row 2 become 4 to 2, then 6 to 3; the first move
        // shifts only slots 2 to 4, so 6 is still right. Moving down: slots 1 and 3 dropped at row
        // 6 become 1 to 5, then 2 to 5, because taking out slot 1 has pulled slot 3 up to 2 and
        // the first item up to 4.
        if (target <= slots[0])
            addStep (ImpulseStepKind::Move, target + i, slots[i], {}, TransferState::New);
        else
            addStep (ImpulseStepKind::Move, target - 1, slots[i] - i, {}, TransferState::New);
    }
}

bool ImpulsesPageBase::listsFile (const juce::Array<LibraryItem>& deviceRows, const juce::File& file, juce::Range<int> skipped) const
{
    const auto name = normaliseName (file.getFileNameWithoutExtension());
    for (int j = 0; j < deviceRows.size(); ++j)
        if (! skipped.contains (j) && deviceRows.getReference (j).mText == name)
            return true;
    return false;
}

juce::String ImpulsesPageBase::checkNames (const LibrarianDrop& drop)
{
    const auto& deviceRows = mFrame.getDeviceList().mItems;
    const int count = drop.mItems.size();
    const auto nameOf = [&] (int k)
    { return normaliseName (drop.mItems.getReference (k).mFile.getFileNameWithoutExtension()); };

    // A replace may reuse the names of the rows it replaces.
    const auto replaced = drop.mInsert ? juce::Range<int>() : juce::Range<int> (drop.mRow, drop.mRow + count);

    for (int k = count - 1; k >= 0; --k)
    {
        if (listsFile (deviceRows, drop.mItems.getReference (k).mFile, replaced))
            return alreadyPresentRefusal;

        // Files with different names can still collide once normalised: at ten characters, "Plate
        // Room A" and "Plate Room B" both become "Plate Room".
        for (int m = k - 1; m >= 0; --m)
            if (nameOf (m) == nameOf (k))
                return "Unauthorized operation. Some impulses would have the same destination name.";
    }
    return {};
}

void ImpulsesPageBase::queueReplace (const LibrarianDrop& drop)
{
    const int count = drop.mItems.size();
    if (count > getCapacity (mFrame.getListMode()))
    {
        mFrame.refuse ("Unauthorized operation. Not enough free slot.");
        return;
    }

    if (! mFrame.confirm ("Erase impulse", "This operation will replace impulse(s) from your device. Do you want to proceed ?"))
        return;

    // Every erase at the drop row moves the next replaced slot up into it.
    const auto& deviceRows = mFrame.getDeviceList().mItems;
    for (int i = 0; i < count; ++i)
    {
        // Only rows that hold an impulse need an erase. Three files dropped at row 4 of a list
        // whose last filled row is 4 give one erase, as row 5 is the empty slot and row 6 does not
        // exist.
        const int row = drop.mRow + i;
        if (row < deviceRows.size() && deviceRows.getReference (row).mKind != LibraryItem::EmptySlotKind)
            addStep (ImpulseStepKind::Erase, drop.mRow, 0, {}, TransferState::New);
    }

    // All erases are queued before the first write. These steps start as if their own erase had
    // gone out, so sendStep goes straight to the file and does not erase the slot a second time.
    for (int i = 0; i < count; ++i)
        addStep (ImpulseStepKind::Replace, drop.mRow + i, 0, drop.mItems.getReference (i).mFile, TransferState::EraseSent);
}

void ImpulsesPageBase::queueInsert (const LibrarianDrop& drop)
{
    if (drop.mItems.size() > mFrame.getEmptySlotCount())
    {
        mFrame.refuse ("Unauthorized operation. Not enough free slot.");
        return;
    }

    for (int i = 0; i < drop.mItems.size(); ++i)
        addStep (ImpulseStepKind::Write, drop.mRow + i, 0, drop.mItems.getReference (i).mFile, TransferState::New);
}

juce::String ImpulsesPageBase::getDeviceEraseQuestion() const
{
    return "This operation will erase the impulse(s) from your device. Do you want to proceed ?";
}

ReportEntry ImpulsesPageBase::describeStep (const TransferOperation& step, bool sent) const
{
    // This is the position in the shown list, counted from 0, not the wire slot.
    const auto slot = " slot " + juce::String (step.mSlot);
    const juce::String unconfirmed = "; the device did not confirm it.";
    switch (static_cast<ImpulseStepKind> (step.mKind))
    {
        case ImpulseStepKind::Erase:
            return { "Slot " + juce::String (step.mSlot), sent ? "Erase sent" + unconfirmed : juce::String ("Not erased.") };
        case ImpulseStepKind::Move:
            return { "Slot " + juce::String (step.mSecondSlot), sent ? "Move to" + slot + " sent" + unconfirmed : "Not moved to" + slot + "." };
        case ImpulseStepKind::Write:
        case ImpulseStepKind::Replace:
            // A replace whose erase went out has not sent its file yet.
            if (step.mState == TransferState::EraseSent)
                return { step.mFile.getFileName(), "Not written into" + slot + (sent ? "; the erase of the slot was sent" + unconfirmed : juce::String (".")) };
            return { step.mFile.getFileName(), sent ? "Sent into" + slot + "; the device did not confirm it, so the slot may hold it." : "Not written into" + slot + "." };
    }
    return {};
}

juce::String ImpulsesPageBase::getFileEraseQuestion() const
{
    return "This operation will erase the impulse(s) from your hard drive. Do you want to proceed ?";
}

void ImpulsesPageBase::queueDeviceErase (const juce::Array<LibraryItem>& rows)
{
    // Each erase moves the following slots up by one.
    int erased = 0;
    // Rows must come in ascending slot order. Erasing slots 2, 3 and 5 queues 2, 2 and 3; the
    // counter rises only for rows that are really erased, so the empty row does not disturb it.
    for (const auto& row : rows)
        if (row.mKind != LibraryItem::EmptySlotKind)
            addStep (ImpulseStepKind::Erase, row.mSlot - erased++, 0, {}, TransferState::New);
}

void ImpulsesPageBase::eraseCorruptedSlots()
{
    auto& run = mFrame.getRun();
    if (! run.getOperations().isEmpty())
        return;

    mFrame.getDeviceList().mDropRows.clear();
    const auto& rows = mFrame.getDeviceList().mItems;
    // Going from the highest slot down leaves the numbers of the remaining lower slots unchanged,
    // so no correction as in queueDeviceErase is needed.
    for (int row = rows.size() - 1; row >= 0; --row)
        if (rows.getReference (row).mText == corruptedText)
            addStep (ImpulseStepKind::Erase, rows.getReference (row).mSlot, 0, {}, TransferState::New);

    mFrame.startQueued();
}

bool ImpulsesPageBase::isCorruptedSlot (int slot)
{
    for (const auto& row : mFrame.getDeviceList().mItems)
        if (row.mSlot == slot)
            return row.mText == corruptedText;
    return false;
}

void ImpulsesPageBase::closePage()
{
    mContext.getPageRequests().withdraw (RequestedPage::Memory);
}

void ImpulsesPageBase::clearOperationDone()
{
    if (auto* reader = mContext.getReader())
        reader->mOperationDone = false;
}

std::shared_ptr<const juce::MemoryBlock> ImpulsesPageBase::readWholeFile (const juce::File& file)
{
    auto contents = UserFileStream::readWhole (file, MaxSentFileBytes);
    // An empty file counts as a failure too, so callers never get a block of size zero.
    if (! contents.isOk() || contents.mData.isEmpty())
        return nullptr;
    return std::make_shared<juce::MemoryBlock> (std::move (contents.mData));
}

//==============================================================================
bool ImpulsesPageBase::isRecording (const juce::File& file) const
{
    // The extension test is exact: "X.USP" is listed, and sent as a recording.
    return mFrame.getListMode() != 0 && file.getFileExtension() != ".usp";
}

void ImpulsesPageBase::requestConversions (int firstStep)
{
    const auto& steps = mFrame.getRun().getOperations();
    juce::Array<juce::File> files;
    // Stops at two different files; a recording used by several steps counts once. Cabinet files,
    // ".usp" files, moves and erases are passed over.
    for (int index = firstStep; index < steps.size() && files.size() < 2; ++index)
    {
        const auto& step = steps.getReference (index);
        const auto kind = static_cast<ImpulseStepKind> (step.mKind);
        if ((kind == ImpulseStepKind::Write || kind == ImpulseStepKind::Replace) && isRecording (step.mFile))
            files.addIfNotAlreadyThere (step.mFile);
    }
    mConverter.request (files);
}

LibrarianSteps::Outcome ImpulsesPageBase::sendRecording (TransferOperation& step)
{
    // The next recording is converted while this one is sent.
    std::shared_ptr<const juce::MemoryBlock> data;
    const auto result = mConverter.take (step.mFile, data);
    const int current = mFrame.getRun().getCurrentStep();
    if (result == RecordingConverter::Result::NotReady)
    {
        // The step's state is left alone, so the next call of sendStep comes back here and asks
        // the converter again.
        requestConversions (current);
        return Outcome::NotYet;
    }

    requestConversions (current + 1);

    // Set for a refused recording as well, so the step is not taken for one still waiting to be
    // written.
    step.mState = TransferState::DataSent;
    if (result == RecordingConverter::Result::Refused)
        return Outcome::NothingSent;

    aboutToSend();
    return sendConverted (step, std::move (data)) ? Outcome::Sent : Outcome::NothingSent;
}

LibrarianSteps::Outcome ImpulsesPageBase::sendStep (TransferOperation& step)
{
    const int mode = mFrame.getListMode();
    const auto kind = static_cast<ImpulseStepKind> (step.mKind);

    switch (kind)
    {
        case ImpulseStepKind::Erase:
            mFrame.setActionText (isCorruptedSlot (step.mSlot) ? "CLEANING" : "ERASING");
            break;
        case ImpulseStepKind::Move:
            mFrame.setActionText ("MOVING");
            break;
        case ImpulseStepKind::Write:
        case ImpulseStepKind::Replace:
            mFrame.setActionText ("WRITING");
            break;
    }

    // A replace step has two phases: in its new state it erases, and once the erase is sent a
    // later call writes the file. The three flags exclude one another.
    const bool erases = (kind == ImpulseStepKind::Erase || kind == ImpulseStepKind::Replace) && step.mState == TransferState::New;
    const bool moves = kind == ImpulseStepKind::Move && step.mState == TransferState::New;
    const bool writes = (kind == ImpulseStepKind::Write && step.mState == TransferState::New)
                        || (kind == ImpulseStepKind::Replace && step.mState == TransferState::EraseSent);

    // A recording that has vanished from the disk falls through to the next branch, which ends it
    // with nothing sent.
    if (writes && isRecording (step.mFile) && step.mFile.existsAsFile())
        return sendRecording (step);

    if (writes)
    {
        step.mState = TransferState::DataSent;
        if (! step.mFile.existsAsFile())
            return Outcome::NothingSent;
        aboutToSend();
        return sendFile (step) ? Outcome::Sent : Outcome::NothingSent;
    }

    // The step has already sent all it had to, so this call only reports it complete. An erase,
    // for example, is sent on the first call and lands here on the next.
    if (! erases && ! moves)
        return Outcome::Complete;

    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return Outcome::Complete;

    // Must come before the command is queued: the HR-310 page notes the time of the current list
    // here and accepts only a newer one as the answer.
    aboutToSend();
    if (erases)
    {
        step.mState = TransferState::EraseSent;
        writer->queueImpulseErase (getWireSlot (step.mSlot), mode);
    }
    else
    {
        step.mState = TransferState::CommandSent;
        // The writer takes the source first and the destination second, the reverse of the order
        // in the step.
        writer->requestImpulseMove (getWireSlot (step.mSecondSlot), getWireSlot (step.mSlot), mode);
    }
    return Outcome::Sent;
}
