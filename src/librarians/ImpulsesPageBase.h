#pragma once

#include "LibrarianFrame.h"
#include "RecordingConverter.h"
#include "device/DeviceRecords.h"

/** What the two impulse memory pages share: the device rows with their status-byte rules, the
    file lists, the names the device would give a file, the drops (move, replace, insert) with
    their refusals, the erases and the steps. Each page adds its sizes, how a file reaches its
    device, how a step is known finished and how a run ends. Message thread only. */
class ImpulsesPageBase : public juce::Component,
                         public LibrarianPage
{
public:
    static constexpr int CabinetFileNameLimit = 10; // longer factory file names are not listed
    /** The detail of a cabinet file whose header cannot be read. */
    static constexpr const char* UnreadableDetail = "Unreadable file";
    /** A file read whole before it is sent: cabinet files are about 1.2 MB. */
    static constexpr juce::int64 MaxSentFileBytes = 8 * 1024 * 1024;

    ~ImpulsesPageBase() override;

    /** The name under which the device would list a file of this name (without extension) in
        the list mode: cut to the list's name length, every character other than an ASCII
        letter, a digit, "-" or a space turned into a space. */
    juce::String normaliseName (const juce::String& name) const;
    static juce::String normaliseName (const juce::String& name, int length);

    /** Queues an erase of every slot reading "Corrupted", highest first, unless steps are queued. */
    void eraseCorruptedSlots();

    LibrarianFrame& getFrame() { return mFrame; }

    // LibrarianPage
    int fillDeviceList (juce::Array<LibraryItem>& rows) override;
    void fillFileList (juce::Array<LibraryItem>& rows) override;
    void deviceListDropped (const LibrarianDrop& drop) override;
    juce::String getDeviceEraseQuestion() const override;
    juce::String getEraseTitle() const override { return "Erase impulse"; }
    void queueDeviceErase (const juce::Array<LibraryItem>& rows) override;
    juce::String getFileEraseQuestion() const override;
    ReportEntry describeStep (const TransferOperation& step, bool sent) const override;
    void listModeChosen (int mode) override { mFrame.setListMode (mode); }
    FolderChoice getFolderChoice() const override { return FolderChoice::UserImpulses; }
    /** The folder button belongs to the user banks; a page's own tick calls this first. */
    void engineTick() override { mFrame.setFolderButtonVisible (mFrame.getListMode() != 0); }
    void closePage() override;
    juce::String getTitle() const override { return "MEMORY MANAGER"; }
    bool showsTimeLeft() const override { return true; }

    // LibrarianSteps
    Outcome sendStep (TransferOperation& step) override;
    void runEnded() override { mConverter.clear(); }

    void resized() override { mFrame.setBounds (getLocalBounds()); }

    /** The files of a folder whose extension (".spk") is one of these, in any case, grouped
        by extension in the order given and sorted by name, at most a file list's worth; files
        whose names cannot be listed are told once. */
    juce::Array<juce::File> listFiles (const juce::File& folder, const juce::StringArray& extensions);

    /** A file read whole, or nothing when it is missing, unreadable or larger than the cap. */
    static std::shared_ptr<const juce::MemoryBlock> readWholeFile (const juce::File& file);

protected:
    /** A frame over the whole page, and the conversion of the page's recordings; the page sets
        its list mode and starts the timers. */
    ImpulsesPageBase (const PageContext& context, RecordingConverter::Conversion conversion);

    /** Slots of the list mode's device list. */
    virtual int getCapacity (int listMode) const = 0;
    /** Characters of a name in the list mode's device list. */
    virtual int getNameLength (int listMode) const = 0;
    /** The slot the device is told for a list position. */
    virtual int getWireSlot (int position) const { return position; }
    /** Hands a step's file to the writer; false when nothing went out. */
    virtual bool sendFile (const TransferOperation& step) = 0;
    /** Hands a recording's conversion to the writer; false when nothing went out. */
    virtual bool sendConverted (const TransferOperation& step, std::shared_ptr<const juce::MemoryBlock> data) = 0;
    /** The first free slot of the shown list was reached while rows were built; rows are
        the device rows so far, the free slot's last. */
    virtual void freeSlotReached (int /*slot*/, const juce::Array<LibraryItem>& /*rows*/) {}
    /** Something is about to be sent for a step: the page may note what its answer will be
        compared with. */
    virtual void aboutToSend() {}

    /** The reader's done flag is cleared before a transfer; the reader may be gone. */
    void clearOperationDone();
    /** The device row at a slot of the shown list reads "Corrupted". */
    bool isCorruptedSlot (int slot);
    /** Whether a device row outside the skipped rows lists a file under the name the device
        would give it in the shown list. */
    bool listsFile (const juce::Array<LibraryItem>& deviceRows, const juce::File& file, juce::Range<int> skipped = {}) const;

    /** The refusal of a file whose name the device already lists. */
    static inline const juce::String alreadyPresentRefusal { "Unauthorized operation. Impulse already present." };

    PageContext mContext;
    LibrarianFrame mFrame;

private:
    /** A recording in a user bank: converted ahead, off the message thread. */
    bool isRecording (const juce::File& file) const;
    /** The next two recordings the run sends, from the step at index firstStep on. */
    void requestConversions (int firstStep);
    Outcome sendRecording (TransferOperation& step);

    RecordingConverter mConverter;

    void queueMoves (const LibrarianDrop& drop);
    /** The refusal text of a drop of files, or empty when the names are fine. */
    juce::String checkNames (const LibrarianDrop& drop);
    void queueReplace (const LibrarianDrop& drop);
    void queueInsert (const LibrarianDrop& drop);
    void addStep (ImpulseStepKind kind, int slot, int secondSlot, const juce::File& file, TransferState state);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImpulsesPageBase)
};
