#pragma once

#include "LibrarianPage.h"
#include "LibrarianRun.h"
#include "controls/CorvaneListBox.h"
#include "controls/PageContext.h"
#include "device/DeviceAnswerSignal.h"
#include "device/DeviceReader.h"
#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

/** The frame every librarian page holds: the file list on the left, the device list on the
    right, the action display, the trash, the list-mode, folder and Close buttons, the progress
    bars and the time left. It turns drags, trash drops and the Delete key into the page's
    steps and runs them through its LibrarianRun; the page supplies only its lists, steps and
    the meaning of its drops. The engine runs when the device answers; its timer runs only
    during a run (to look at the steps' limits, and as the pace of the steps a page paces) or a
    drag. Message thread only. */
class LibrarianFrame : public juce::Component,
                       public juce::DragAndDropContainer,
                       private juce::MultiTimer,
                       private juce::Button::Listener,
                       public juce::DragAndDropTarget,
                       private juce::KeyListener,
                       private DeviceAnswerSignal::Listener
{
public:
    static constexpr int Width = 777;
    static constexpr int Height = 350;
    static constexpr int EngineTimer = 0;
    static constexpr int TimeLeftTimer = 1;
    static constexpr int EngineIntervalMs = 50;
    static constexpr int TimeLeftIntervalMs = 1000;
    static constexpr int RowHeight = 16;
    static constexpr int BankCount = 4;

    LibrarianFrame (LibrarianPage& page, const PageContext& context);
    ~LibrarianFrame() override;

    /** Runs the engine once the page is built: what the page queued on opening starts. */
    void startTimers();
    /** Runs the engine on its timer until no run and no drag or drop is left (a drop recorded
        by a list is taken on the next tick). */
    void wakeEngine();
    bool isEngineRunning() const { return isTimerRunning (EngineTimer); }
    /** The page is being deleted: a run under way is abandoned, nothing more is sent, and what
        was done and what was not is told once the message loop runs again. Pages call it first
        in their destructor, while their own part still stands. */
    void pageGoingAway();
    /** Runs the engine now, unless a question is open (it runs once the question is closed):
        what the run waited for has come. */
    void runEngineNow();
    /** The engine's period from now on (the preset pages tick faster than the others). */
    void setEngineInterval (int intervalMs);
    int getEngineInterval() const { return mEngineIntervalMs; }
    /** The preset pages show only the total progress, under both lists. */
    void showTotalProgressOnly();

    CorvaneListBox& getFileList() { return mFileList; }
    CorvaneListBox& getDeviceList() { return mDeviceList; }
    LibrarianRun& getRun() { return mRun; }
    const juce::Label& getActionLabel() const { return mLblAction; }
    juce::String getActionText() const { return mLblAction.getText(); }
    void setActionText (const juce::String& text);

    int getListMode() const { return mListMode; }
    /** Shows the list mode on the buttons and in the file caption, and rebuilds both lists. */
    void setListMode (int mode);
    /** The preset pages have no list-mode buttons. */
    void setListModeButtonsVisible (bool visible);
    void setFolderButtonVisible (bool visible) { mFolderButton.setVisible (visible); }
    /** A page's own pictures for a list-mode button: name, and name + "_lit" when selected. */
    void setListModePictures (int mode, const juce::String& name);
    /** Starts what a gesture or the page queued; true when something was queued. */
    bool startQueued();
    /** Selects the device rows the run's steps acted on (their slots), without scrolling;
        steps of exceptKind are left out. */
    void selectRunSlots (int exceptKind = -1);

    void refreshDeviceList();
    void refreshFileList();
    void setControlsEnabled (bool enabled);
    bool areControlsEnabled() const { return mDeviceList.isEnabled(); }
    bool areProgressBarsVisible() const { return mTotalProgressBar.isVisible(); }
    int getEmptySlotCount() const { return mEmptySlotCount; }

    /** A Yes/No question: true only for "Yes" while the frame still stands. */
    bool confirm (const juce::String& title, const juce::String& question);
    /** A refusal titled "Warning" with an Ok button. */
    void refuse (const juce::String& text);
    /** A report titled "Warning": the text over a list of the entries that the user can
        scroll, one per file by name with its reason; a plain refusal without entries. */
    void report (const juce::String& text, const juce::Array<ReportEntry>& entries);

    /** Files a folder listing of the page left out for their names: told once per folder while
        the page stands, once the list is shown. */
    void noteUnlistedFiles (const juce::File& folder, int count);
    static const juce::String unlistedFilesText;

    /** The page closes itself at the end of the run under way. */
    bool mCloseAfterRun = false;
    /** The rows the last drop, trash drop or Delete key acted on. */
    juce::Array<LibraryItem> mDraggedItems;

    // Exposed for the page's own tests and gestures.
    void timerCallback (int timerId) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;
    juce::Button& getCloseButton() { return mCloseButton; }
    juce::Button& getFolderButton() { return mFolderButton; }
    juce::ImageButton& getListModeButton (int mode) { return mode == 0 ? mCabinetButton : mBankButtons[(size_t) mode - 1]; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // DragAndDropTarget: drops outside the lists, that is on the trash.
    bool isInterestedInDragSource (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;
    void itemDragMove (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // DragAndDropContainer: the engine follows a drag for the action display and the drop.
    void dragOperationStarted (const SourceDetails&) override { wakeEngine(); }
    void dragOperationEnded (const SourceDetails&) override;

private:
    void deviceAnswered() override;
    void buttonClicked (juce::Button*) override;

    void runEngine();
    /** Acts on a drop on either list; true when one was taken (the run starts next tick). */
    bool takeListDrops();
    LibrarianDrop takeDrop (CorvaneListBox& list);
    void showDragAction();
    void refreshFromDevice();
    void followRun (LibrarianRun::Tick tick);

    /** How a run came to its end. */
    enum class RunEnd
    {
        Finished,
        LinkLost,
        Unanswered, // the device did not answer a step, or what ends the run, in time
        PageGoingAway
    };
    void endOfRun (RunEnd end);
    /** What the run that just ended or was abandoned has to tell: a heading and one entry per
        step not done, file not sent and preset not written; an empty heading for nothing. */
    std::pair<juce::String, juce::Array<ReportEntry>> makeRunReport (RunEnd end);
    /** The action display of a drag (or drop) over the device list. */
    static juce::String deviceListAction (bool fromSelf, bool insert);
    void showProgress (bool visible);
    /** The erase of the selected device rows, after its question. */
    void eraseDeviceRows();
    void eraseFiles (const juce::Array<LibraryItem>& rows);
    void updateListModeButtons();
    /** Shows a message while the engine's ticks wait; false when the frame went meanwhile. */
    bool whileTicksWait (const std::function<void()>& showMessage);

    LibrarianPage& mPage;
    PageContext mContext;
    juce::Array<juce::File> mFoldersToldUnlisted;
    LibrarianRun mRun;

    CorvaneListBox mFileList, mDeviceList;
    juce::Label mLblAction { "Action" }, mLblFiles, mLblEmptySlots, mLblBank;
    juce::ImageButton mCabinetButton { "spk button" };
    std::array<juce::ImageButton, BankCount> mBankButtons;
    juce::ImageButton mFolderButton { "UspWav Folder button" };
    juce::ImageButton mCloseButton { "Close button" };
    juce::Label mLblFileProgress, mLblTotalProgress;
    double mFileProgress = 0.0, mTotalProgress = 0.0;
    juce::ProgressBar mFileProgressBar { mFileProgress }, mTotalProgressBar { mTotalProgress };
    juce::TooltipWindow mTooltipWindow { this };

    int mListMode = 0;
    int mEmptySlotCount = 0;
    int mEngineIntervalMs = EngineIntervalMs;
    bool mTotalProgressOnly = false;
    std::array<juce::int64, ListTimeCount> mRefreshTimes {};

    juce::Image mBackground, mActionFrame, mDragHint, mTrash;
    std::array<juce::Image, BankCount + 1> mModeNormal, mModeSelected;

    /** Set while a question is open or the engine runs: a timer tick inside a modal loop
        must not handle the same drop again. */
    bool mBusy = false;
    /** The device answered while a question was open: the engine runs once it is closed. */
    bool mAnswerMissed = false;
    /** A drag has ended: once its image has faded out, the window under it paints afresh. */
    bool mDragImageFading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarianFrame)
};
