#pragma once

#include "LibrarianFrame.h"
#include "data/PresetBlock.h"
#include <memory>

/** What the two preset pages share: the device's 100 preset slots on the right, the preset
    files of the preset folder on the left, the gestures and their steps, the questions, the
    end-of-run selection and the report of the presets that could not be written. The model's
    page supplies how each step talks to the device and how a run ends. Message thread only. */
class PresetsPage : public juce::Component,
                    public LibrarianPage
{
public:
    /** At most this many files go into the device in one drop. */
    static constexpr int MaxDroppedFiles = 100;

    explicit PresetsPage (const PageContext& context);
    ~PresetsPage() override;

    LibrarianFrame& getFrame() { return mFrame; }

    // LibrarianPage
    int fillDeviceList (juce::Array<LibraryItem>& rows) override;
    void fillFileList (juce::Array<LibraryItem>& rows) override;
    void deviceListDropped (const LibrarianDrop& drop) override;
    void fileListDropped (const LibrarianDrop& drop) override;
    juce::String getFileListDragAction (bool fromFileList) const override;
    bool takeDeviceListChange (DeviceReader& reader) override;
    juce::Array<ReportEntry> takeRunReport() override;
    ReportEntry describeStep (const TransferOperation& step, bool sent) const override;
    juce::String getDeviceEraseQuestion() const override;
    juce::String getEraseTitle() const override { return "Reset preset"; }
    void queueDeviceErase (const juce::Array<LibraryItem>& rows) override;
    juce::String getFileEraseQuestion() const override;
    juce::String getFileEraseTitle() const override { return "Erase preset"; }
    void listModeChosen (int) override {}
    FolderChoice getFolderChoice() const override { return FolderChoice::Presets; }
    void closePage() override;
    juce::String getEmptySlotsCaption (int) const override { return "Corvane"; }
    juce::String getFilesCaption (int) const override;
    juce::String getTitle() const override { return "PRESETS MANAGER"; }
    bool showsTimeLeft() const override { return false; }

    // LibrarianSteps
    /** Resets, moves, copies and saves alike on both families; loads and the end of the
        factory loads by the model's page. */
    Outcome sendStep (TransferOperation& step) override;
    bool isStepAnswered (DeviceReader& reader) override;
    float getStepProgress() override { return 0.0f; }
    /** Ends the run once the device has closed it and the files it queued are written (off
        the message thread, while the device answers); the file list then shows them. */
    bool closeRun() final;
    /** The files of a run that ends early are still written, and then listed; what the disk
        did not take is told on its own. */
    void runEnded() override;
    bool isClosingOnDevice() const override { return ! mClosedOnDevice; }
    int getDefaultDuration (int) const override { return 0; }

    void resized() override;

protected:
    /** Sends and awaits what ends the run on the device; true once it is over there. */
    virtual bool closeOnDevice() = 0;
    /** What a reset, move or copy sent: one the device answers, or one the page paces. */
    virtual Outcome getCommandOutcome() const = 0;
    /** Writes the preset the device has just sent for mCurrentSlot to its file; a preset that
        cannot be written is noted for the report. */
    virtual bool saveReceivedPreset() = 0;
    /** Reads the step's file and sends it into the step's slot. */
    virtual Outcome loadPreset (TransferOperation& step) = 0;
    /** The end of the factory loads of a backup run. */
    virtual Outcome endFactoryLoads (TransferOperation&) { return Outcome::Complete; }

    /** Asks the device for the preset of the step's slot (a Save's first state). */
    Outcome requestPreset (TransferOperation& step);
    /** The file a preset named as the device names slot is saved to, in folder; an empty
        file when the name makes none. */
    juce::File presetFileOf (int slot, const juce::File& folder, const juce::String& prefix = {}) const;
    /** Notes a preset that could not be written, for the report at the end of the run. */
    void noteUnsaved (int slot, const juce::File& file);
    /** Has mPresetBlock written to the file (and its folder made, when asked), off the message
        thread; the run ends once its files are written, and reports those the disk did not
        take. */
    void writePresetFile (const juce::File& file, bool makeFolder = false);
    /** Reads a load step's file into mPresetBlock and checks it against the connected model's
        table; a file that cannot be read, or holds a value the device cannot take, is noted
        for the report and false returned: nothing of it may be sent. */
    bool readPresetFile (const juce::File& file);
    /** The names of the device's dump or name request have arrived since the last call. */
    bool takeNamesArrived();

    PageContext mContext;
    LibrarianFrame mFrame;
    PresetBlock mPresetBlock;
    int mCurrentSlot = 0;

private:
    /** The writes of one run: what the disk did not take (message thread). */
    struct RunWrites
    {
        juce::Array<ReportEntry> mProblems;
    };

    juce::Array<ReportEntry> mProblems;
    std::shared_ptr<RunWrites> mRunWrites; // null until the run writes a file
    bool mNamesArrived = false;
    bool mClosedOnDevice = false;
    bool mWritesAwaited = false; // the closing run waits for its writes
    bool mWritesDone = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsPage)
};
