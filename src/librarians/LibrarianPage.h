#pragma once

#include "LibrarianSteps.h"
#include "controls/LibraryItem.h"
#include "controls/ReportEntry.h"
#include "device/FolderChoice.h"

/** A drop on one of the frame's lists, copied before the page acts on it. */
struct LibrarianDrop
{
    int mRow = 0; // the target row
    bool mInsert = false; // insert before the row (or into an empty slot) rather than replace
    bool mFromSelf = false; // dragged within the list that took the drop
    juce::SparseSet<int> mTargetRows; // the rows shown as the target
    juce::Array<LibraryItem> mItems; // the dragged rows, in row order
};

/** What a librarian page supplies to the frame it holds: its lists, its steps, and what its
    drops and buttons mean. The frame does the rest (layout, drags, trash, Delete key, run). */
class LibrarianPage : public LibrarianSteps
{
public:
    /** The rows of the device list for the list mode; returns its empty slots. */
    virtual int fillDeviceList (juce::Array<LibraryItem>& rows) = 0;
    /** The rows of the file list for the list mode. */
    virtual void fillFileList (juce::Array<LibraryItem>& rows) = 0;

    /** A drop on the device list: queue its steps on the frame's run, or refuse it. */
    virtual void deviceListDropped (const LibrarianDrop& drop) = 0;
    /** A drop on the file list: the impulse pages ignore it. */
    virtual void fileListDropped (const LibrarianDrop&) {}

    /** The action display while a drag is over the file list. */
    virtual juce::String getFileListDragAction (bool /*fromFileList*/) const { return {}; }

    /** Whether the device sent what the lists show since they were built, besides a newer
        list of the shown bank; a page that waits for other reports takes them here. */
    virtual bool takeDeviceListChange (DeviceReader&) { return false; }

    /** What the page has to tell about the run that just ended: one entry per file it could
        not write or read, by name with its reason; empty for nothing. */
    virtual juce::Array<ReportEntry> takeRunReport() { return {}; }

    /** A step of a run that stopped before its end, as the report names it (what and where)
        with what was not done, or, when sent, that it went out and the device did not confirm
        it; an empty name leaves it out (for a sent step: nothing of it can be on the device,
        and it counts as not done). Called while the page is being deleted too, so it must be
        the page's own, not a derived page's. */
    virtual ReportEntry describeStep (const TransferOperation&, bool /*sent*/) const { return {}; }

    /** The question before device rows are erased, and the steps that erase them. */
    virtual juce::String getDeviceEraseQuestion() const = 0;
    virtual juce::String getEraseTitle() const = 0;
    virtual void queueDeviceErase (const juce::Array<LibraryItem>& rows) = 0;
    /** The question before files of the file list are deleted, and its title. */
    virtual juce::String getFileEraseQuestion() const = 0;
    virtual juce::String getFileEraseTitle() const { return getEraseTitle(); }

    /** A list-mode button was clicked (0 cabinets, 1..4 a user bank). */
    virtual void listModeChosen (int mode) = 0;
    /** The folder the folder button asks for. */
    virtual FolderChoice getFolderChoice() const = 0;
    /** The Close button, or the end of a run that closes the page: clear the page request. */
    virtual void closePage() = 0;

    /** The caption above the device list. */
    virtual juce::String getEmptySlotsCaption (int emptySlots) const
    {
        return "Corvane" + juce::String::repeatedString (" ", 10) + "Empty slots : " + juce::String (emptySlots);
    }

    /** The caption above the file list; in the user banks it names the folder button. */
    virtual juce::String getFilesCaption (int listMode) const
    {
        return listMode == 0 ? "Available files" : "Available files" + juce::String::repeatedString (" ", 16) + "Folder";
    }

    /** Called on every engine tick after the list refresh, before the run's step; the page
        may show a message (and be deleted meanwhile). */
    virtual void engineTick() {}

    /** The title painted on the page. */
    virtual juce::String getTitle() const = 0;
    /** Whether the page shows the time left of a run. */
    virtual bool showsTimeLeft() const = 0;
};
