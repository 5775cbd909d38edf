/*
 * Turns gestures on two lists, a trash zone and a row of buttons into queued steps, and drives
 * those steps from a timer and from device answers. The lists only record a drop; the next engine
 * pass takes it, lets the page queue steps and starts the run, whose tick results then feed the
 * progress bars or the final report. Trash drops and the Delete key skip that path and queue right
 * after a question. All of it shares mBusy, which makes ticks return at once while a message is
 * open. Page calls and messages may end with the frame deleted, so several methods hold a
 * SafePointer and test it before touching members again.
 */
#include "LibrarianFrame.h"
#include "LibrarianTrashZone.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/EmbeddedTypefaces.h"
#include "controls/GuardedStep.h"
#include "controls/MessageService.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include <utility>

namespace
{
juce::Image loadPicture (const juce::String& name)
{
    return loadEmbeddedImage (getEmbeddedPicture (name.toRawUTF8()));
}

const juce::Colour captionColour { 0xFF1C1D20 };
const juce::Colour bankCaptionColour { 0xFFF0F0F2 };
const juce::Colour barColour { 0xFFFF9E29 };

// The list-mode buttons' pictures: the cabinets, then the four user banks.
juce::String modePictureName (int mode)
{
    // Mode 0 gives the cabinets' name and mode 2 gives "librarian_mode_bank_2"; callers append
    // "_lit" for the selected picture.
    return mode == 0 ? juce::String ("librarian_mode_cabinets") : "librarian_mode_bank_" + juce::String (mode);
}

void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& lit)
{
    // The two false flags keep the button at the bounds resized() gives it and the picture at its
    // own size. The lit picture serves both hover and press, and the empty colours add no tint.
    button.setImages (false, false, true, normal, 1.0f, {}, lit, 1.0f, {}, lit, 1.0f, {});
}

void styleCaption (juce::Label& label, juce::Colour colour)
{
    label.setFont (juce::Font (15.0f));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, colour);
}
} // namespace

// Builds the children but starts no timer: the engine first runs through startTimers(), a gesture
// or a device answer. Mode 0 is the initial list mode, so the cabinet button is the one lit at
// first.
LibrarianFrame::LibrarianFrame (LibrarianPage& page, const PageContext& context)
    : mPage (page),
      mContext (context),
      mRun (page, context),
      mBackground (loadPicture ("librarian_background")),
      mActionFrame (loadPicture ("librarian_action_frame")),
      mDragHint (loadPicture ("librarian_drag_hint")),
      mTrash (loadPicture ("librarian_trash"))
{
    setSize (Width, Height);

    for (auto* list : { &mFileList, &mDeviceList })
    {
        list->setRowHeight (RowHeight);
        list->setMultipleSelectionEnabled (true);
        addAndMakeVisible (list);
    }
    mDeviceList.mIsDeviceList = true;
    // Lets keyPressed() see keys typed in the device list; the destructor takes the listener off
    // again.
    mDeviceList.addKeyListener (this);

    mLblAction.setFont (makeEmbeddedFont (EmbeddedTypeface::DisplayTypeface, 10.0f));
    mLblAction.setJustificationType (juce::Justification::centred);
    mLblAction.setMinimumHorizontalScale (0.85f);
    mLblAction.setColour (juce::Label::textColourId, juce::Colours::white);
    mLblAction.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    mLblAction.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (mLblAction);

    styleCaption (mLblFiles, captionColour);
    styleCaption (mLblEmptySlots, captionColour);
    styleCaption (mLblBank, bankCaptionColour);
    styleCaption (mLblFileProgress, captionColour);
    styleCaption (mLblTotalProgress, captionColour);
    mLblBank.setText ("BANK :", juce::dontSendNotification);
    mLblFileProgress.setText ("File Progress", juce::dontSendNotification);
    mLblTotalProgress.setText ("Total Progress", juce::dontSendNotification);
    for (auto* label : { &mLblFiles, &mLblEmptySlots, &mLblBank })
        addAndMakeVisible (label);

    // BankCount is 4, so this runs for modes 0 to 4: five buttons and five picture pairs.
    // mBankButtons holds only the four banks, which is why getListModeButton() indexes it with
    // mode minus 1.
    for (int mode = 0; mode <= BankCount; ++mode)
    {
        mModeNormal[(size_t) mode] = loadPicture (modePictureName (mode));
        mModeSelected[(size_t) mode] = loadPicture (modePictureName (mode) + "_lit");
        auto& button = getListModeButton (mode);
        // Only the bank buttons are named here; the cabinet button keeps the name given at its
        // declaration.
        if (mode > 0)
            button.setName ("UspWav button");
        button.addListener (this);
        addAndMakeVisible (button);
    }
    updateListModeButtons();

    setPictures (mFolderButton, loadPicture ("librarian_folder_button"), loadPicture ("librarian_folder_button_lit"));
    mFolderButton.setTooltip ("Select user local folder");
    setPictures (mCloseButton, loadPicture ("librarian_close_button"), loadPicture ("librarian_close_button_lit"));
    for (auto* button : { &mFolderButton, &mCloseButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    for (auto* bar : { &mFileProgressBar, &mTotalProgressBar })
    {
        bar->setColour (juce::ProgressBar::foregroundColourId, barColour);
        bar->setPercentageDisplay (false);
        // Added hidden, like the two captions below: showProgress() reveals them once a run is
        // ticking.
        addChildComponent (bar);
    }
    addChildComponent (mLblFileProgress);
    addChildComponent (mLblTotalProgress);

    resized();
    DeviceAnswerSignal::addListener (this);
}

// Precondition: no run is under way. The listener and the timers go before the members are
// destroyed, so that no answer or tick reaches a half-destroyed frame.
LibrarianFrame::~LibrarianFrame()
{
    // The page abandons its run while it still stands (pageGoingAway).
    jassert (mRun.isIdle());
    DeviceAnswerSignal::removeListener (this);
    stopTimer (EngineTimer);
    stopTimer (TimeLeftTimer);
    mDeviceList.removeKeyListener (this);
}

void LibrarianFrame::startTimers()
{
    wakeEngine();
}

// Starts only a timer that is not yet running. Starting a running one would begin its period
// again, so frequent calls could keep pushing the next tick away.
void LibrarianFrame::wakeEngine()
{
    if (! isTimerRunning (EngineTimer))
        startTimer (EngineTimer, mEngineIntervalMs);
    if (mPage.showsTimeLeft() && ! isTimerRunning (TimeLeftTimer))
        startTimer (TimeLeftTimer, TimeLeftIntervalMs);
}

// Nothing is told when abandon() reports that there was no run to give up. Otherwise the report is
// built right here, while the page can still describe its steps, and is posted so that the
// destructor calling this does not wait for the user.
void LibrarianFrame::pageGoingAway()
{
    if (! mRun.abandon())
        return;

    const auto report = makeRunReport (RunEnd::PageGoingAway);
    mContext.getMessages().postReport ("Warning", report.first, report.second);
}

void LibrarianFrame::deviceAnswered()
{
    runEngineNow();
}

// Goes through timerCallback() so that answers and ticks share one guard. Several answers during
// one question set the same flag and lead to a single wake-up in whileTicksWait().
void LibrarianFrame::runEngineNow()
{
    // Inside a question's modal loop the engine waits; it runs once the question is closed.
    if (mBusy)
    {
        mAnswerMissed = true;
        return;
    }

    timerCallback (EngineTimer);
}

// A running timer is restarted with the new period; a stopped one stays stopped and takes the
// period at the next wakeEngine().
void LibrarianFrame::setEngineInterval (int intervalMs)
{
    mEngineIntervalMs = intervalMs;
    if (isTimerRunning (EngineTimer))
        startTimer (EngineTimer, mEngineIntervalMs);
}

// The flag works in two places: resized() stretches the total bar over both lists, and
// showProgress() keeps the file bar and its caption hidden.
void LibrarianFrame::showTotalProgressOnly()
{
    mTotalProgressOnly = true;
    resized();
}

// Engine passes send the same word again and again, so an unchanged text leaves the label alone.
void LibrarianFrame::setActionText (const juce::String& text)
{
    if (mLblAction.getText() != text)
        mLblAction.setText (text, juce::dontSendNotification);
}

void LibrarianFrame::setListMode (int mode)
{
    // The chosen slots belong to the list they were chosen in: another bank's rows at the same
    // numbers are other impulses.
    if (juce::jlimit (0, BankCount, mode) != mListMode)
        mDeviceList.deselectAllRows();

    // Out-of-range modes are clamped: 9 becomes 4 and -1 becomes 0. This must be set before the
    // refreshes below, because refreshDeviceList() files its time stamp under mListMode. The lists
    // are rebuilt even when the mode stays the same.
    mListMode = juce::jlimit (0, BankCount, mode);
    updateListModeButtons();
    mLblFiles.setText (mPage.getFilesCaption (mListMode), juce::dontSendNotification);
    refreshDeviceList();
    refreshFileList();
}

void LibrarianFrame::updateListModeButtons()
{
    for (int mode = 0; mode <= BankCount; ++mode)
    {
        // The shown list's button stays lit; the others light up under the mouse.
        const auto& normal = mode == mListMode ? mModeSelected[(size_t) mode] : mModeNormal[(size_t) mode];
        setPictures (getListModeButton (mode), normal, mModeSelected[(size_t) mode]);
    }
}

// The buttons hold the pictures last handed to them, so replacing the stored pair has no effect
// until updateListModeButtons() sets them again.
void LibrarianFrame::setListModePictures (int mode, const juce::String& name)
{
    const auto index = (size_t) juce::jlimit (0, BankCount, mode);
    mModeNormal[index] = loadPicture (name);
    mModeSelected[index] = loadPicture (name + "_lit");
    updateListModeButtons();
}

void LibrarianFrame::setListModeButtonsVisible (bool visible)
{
    mLblBank.setVisible (visible);
    for (int mode = 0; mode <= BankCount; ++mode)
        getListModeButton (mode).setVisible (visible);
}

// Unlike the file list, this list keeps its selection by row number, which is why setListMode()
// clears the selection when the mode changes.
void LibrarianFrame::refreshDeviceList()
{
    juce::Array<LibraryItem> rows;
    mEmptySlotCount = mPage.fillDeviceList (rows);
    mDeviceList.setDeviceModel (mContext.getModel().mDeviceModel);
    mDeviceList.mItems = rows;
    // One stamp per list mode. refreshFromDevice() rebuilds only when the reader's time for the
    // mode is later: with a stamp of 5000, a list time of 5200 rebuilds once, and the new stamp
    // then stops later passes from repeating it.
    mRefreshTimes[(size_t) mListMode] = Clock::nowMs();
    mDeviceList.mListMode = mListMode;
    mLblEmptySlots.setText (mPage.getEmptySlotsCaption (mEmptySlotCount), juce::dontSendNotification);
    // The lit drop targets are row numbers of the previous contents, so they go with it.
    mDeviceList.mDropRows.clear();
    mDeviceList.updateContent();
    mDeviceList.repaint();
}

void LibrarianFrame::refreshFileList()
{
    // Read before the rows are replaced, while the selected row numbers still match the old
    // contents.
    juce::Array<juce::File> selected;
    for (const auto& row : mFileList.getSelectedItems())
        selected.add (row.mFile);

    juce::Array<LibraryItem> rows;
    mPage.fillFileList (rows);
    mFileList.mItems = rows;
    mFileList.updateContent();

    // The selection follows the files, not the row numbers: rows move when files come and go,
    // and a drag must send the files the user chose.
    juce::SparseSet<int> keep;
    // Each range is half-open, so { 3, 4 } selects row 3 alone. A chosen file that moved from row
    // 2 to row 3 stays selected at 3, and one that has left the list drops out of the selection.
    for (int row = 0; row < rows.size(); ++row)
        if (selected.contains (rows.getReference (row).mFile))
            keep.addRange ({ row, row + 1 });
    mFileList.setSelectedRows (keep, juce::dontSendNotification);
    mFileList.repaint();
}

// The Close button is left out on purpose of this list: it stays usable while a run has the other
// controls disabled.
void LibrarianFrame::setControlsEnabled (bool enabled)
{
    mFileList.setEnabled (enabled);
    mDeviceList.setEnabled (enabled);
    mFolderButton.setEnabled (enabled);
    for (int mode = 0; mode <= BankCount; ++mode)
        getListModeButton (mode).setEnabled (enabled);
}

// The message runs a modal loop in which ticks and answers still arrive and the frame itself may
// be deleted. The previous mBusy is put back instead of false, because a message can be opened
// from inside an engine pass whose own guard must stay set.
bool LibrarianFrame::whileTicksWait (const std::function<void()>& showMessage)
{
    juce::Component::SafePointer<LibrarianFrame> alive (this);
    const bool wasBusy = mBusy;
    mBusy = true;
    showMessage();

    if (alive == nullptr)
        return false;

    mBusy = wasBusy;
    // The flag is cleared as it is read. The engine is only woken, not run here, since the caller
    // may still be in the middle of the gesture that asked the question.
    if (std::exchange (mAnswerMissed, false))
        wakeEngine();
    return true;
}

const juce::String LibrarianFrame::unlistedFilesText ("Some files in this folder are not listed: their names are not valid "
                                                      "UTF-8 text, or hold a line break or another control character. Rename "
                                                      "them to use them here.");

void LibrarianFrame::noteUnlistedFiles (const juce::File& folder, int count)
{
    // Every list refresh lists the folder again: the user hears of it once.
    if (count <= 0 || ! mFoldersToldUnlisted.addIfNotAlreadyThere (folder))
        return;

    // Not from within the list refresh: the message waits for the next turn of the loop.
    juce::MessageManager::callAsync ([alive = juce::Component::SafePointer<LibrarianFrame> (this)]
                                     {
                                         if (alive != nullptr)
                                             alive->refuse (unlistedFilesText); });
}

bool LibrarianFrame::confirm (const juce::String& title, const juce::String& question)
{
    // Index 0 is the Yes button. Starting at -1 means that a message which sets no answer counts
    // as No.
    int answer = -1;
    const bool alive = whileTicksWait ([&]
                                       { answer = mContext.getMessages().showAlertWindow (title, question, CorvaneAlertWindow::ButtonSet::YesNo, this); });
    return alive && answer == 0;
}

// The result of whileTicksWait() is dropped here and in report(), so a caller that goes on to use
// members must hold its own SafePointer.
void LibrarianFrame::refuse (const juce::String& text)
{
    whileTicksWait ([&]
                    { mContext.getMessages().showAlertWindow ("Warning", text, CorvaneAlertWindow::ButtonSet::Ok, this); });
}

void LibrarianFrame::report (const juce::String& text, const juce::Array<ReportEntry>& entries)
{
    if (entries.isEmpty())
    {
        refuse (text);
        return;
    }

    whileTicksWait ([&]
                    { mContext.getMessages().showReport ("Warning", text, entries, this); });
}

//==============================================================================
void LibrarianFrame::timerCallback (int timerId)
{
    // A tick inside an open question's modal loop waits for the question to end.
    if (mBusy)
        return;

    // This timer only refreshes the displayed time and moves no step, so it repaints just when
    // updateTimeLeft() reports a change.
    if (timerId == TimeLeftTimer)
    {
        if (mPage.showsTimeLeft() && mRun.updateTimeLeft())
            repaint();
        return;
    }

    // The single way into runEngine(), for timer ticks and device answers alike.
    if (timerId == EngineTimer)
        runGuardedStep (*this, mBusy, [this]
                        { runEngine(); });
}

// One engine pass: take drops, update the action word, refresh the lists, let the page tick,
// advance the run, then decide whether the timers may stop. The SafePointer is tested after each
// part that can ask the user something or call the page.
void LibrarianFrame::runEngine()
{
    juce::Component::SafePointer<LibrarianFrame> alive (this);

    const bool dropTaken = takeListDrops();
    // A pass that took a drop ends here with the timer still running, so a later pass starts the
    // run's steps, or tidies up if the page queued nothing.
    if (alive == nullptr || dropTaken)
        return;

    showDragAction();
    refreshFromDevice();
    mPage.engineTick();
    if (alive == nullptr)
        return;

    if (! mRun.isIdle())
    {
        // Must come before the tick is followed: when that tick ends the run, endOfRun() enables
        // the controls again, and the opposite order would leave them disabled.
        setControlsEnabled (false);
        followRun (mRun.tick());
        if (alive == nullptr)
            return;
    }

    // The drag image fades out in a window of its own; without a window manager its pixels can
    // stay on the lists once that window has gone.
    if (mDragImageFading && ! juce::Desktop::getInstance().getAnimator().isAnimating())
    {
        mDragImageFading = false;
        if (auto* window = getTopLevelComponent())
            window->repaint();
    }

    // Nothing to run and no drag: the timer stops until a gesture, a queued run or an answer.
    const bool dragging = isDragAndDropActive() || mFileList.mDragOver || mDeviceList.mDragOver || mDragImageFading;
    // A pending drop counts as work. The lists only record it and nothing but an engine pass takes
    // it, so stopping the timer now would leave it lying there.
    if (mRun.isIdle() && ! dragging && ! mFileList.mDropPending && ! mDeviceList.mDropPending)
    {
        setActionText ({});
        stopTimer (EngineTimer);
        stopTimer (TimeLeftTimer);
    }
}

LibrarianDrop LibrarianFrame::takeDrop (CorvaneListBox& list)
{
    LibrarianDrop drop;
    drop.mRow = list.mDropRow;
    drop.mInsert = list.mInsertDrop;
    drop.mFromSelf = list.mDragMoveFromSelf;
    drop.mTargetRows = list.mDropRows;

    // A drag within one list carries that list's own selection; otherwise the rows come from the
    // other list. A drop on the file list that did not start there therefore reads the device
    // list's selection.
    auto& source = drop.mFromSelf ? list : (&list == &mDeviceList ? mFileList : mDeviceList);
    drop.mItems = source.getSelectedItems();
    mDraggedItems = drop.mItems;

    // Cleared before the page may ask anything: the drop is handled once. The target rows
    // stay lit while a question about them is open.
    list.mDropPending = false;
    list.mInsertDrop = false;
    list.mDropRow = -1;
    list.mDragMoveFromSelf = false;
    list.mDragEnterFromSelf = false;
    return drop;
}

bool LibrarianFrame::takeListDrops()
{
    juce::Component::SafePointer<LibrarianFrame> alive (this);
    bool taken = false;

    if (mFileList.mDropPending)
    {
        taken = true;
        const auto drop = takeDrop (mFileList);
        // The display keeps the drop's word while its run lasts.
        setActionText (mPage.getFileListDragAction (drop.mFromSelf));
        mFileList.mDropRows.clear();
        mDeviceList.mDropRows.clear();
        mDeviceList.repaint();

        // The drop was already consumed above, so one made during a run is discarded here, not
        // kept for later.
        if (mRun.isIdle())
        {
            mPage.fileListDropped (drop);
            if (alive == nullptr)
                return true;
            startQueued();
        }
    }

    if (mDeviceList.mDropPending)
    {
        taken = true;
        const auto drop = takeDrop (mDeviceList);
        setActionText (deviceListAction (drop.mFromSelf, drop.mInsert));

        if (mRun.isIdle())
        {
            // startQueued() starts whatever the run's operations hold, so leftovers of an earlier
            // gesture are removed before the page adds the steps of this drop.
            mRun.clearQueue();
            mPage.deviceListDropped (drop);
            if (alive == nullptr)
                return true;
            startQueued();
        }

        mDeviceList.mDropRows.clear();
        mDeviceList.repaint();
    }

    return taken;
}

void LibrarianFrame::selectRunSlots (int exceptKind)
{
    // Slots outside the shown rows are skipped: with 50 rows, only slots 0 to 49 pass. The final
    // false adds each row to the selection instead of replacing it.
    for (const auto& step : mRun.getOperations())
        if (step.mKind != exceptKind && juce::isPositiveAndBelow (step.mSlot, mDeviceList.getNumRows()))
            mDeviceList.selectRow (step.mSlot, true, false);
}

// Does nothing and returns false when no step is queued, as after a question answered with No.
bool LibrarianFrame::startQueued()
{
    if (mRun.getOperations().isEmpty())
        return false;

    mDeviceList.mInsertDrop = false;
    mDeviceList.mDropPending = false;
    // This empties the selection, so the rows a gesture acts on must be read before the call;
    // takeDrop() and eraseDeviceRows() keep them in mDraggedItems.
    mDeviceList.deselectAllRows();
    mRun.start();
    wakeEngine();

    // The first step goes out at once, not a tick later.
    juce::MessageManager::callAsync ([frame = juce::Component::SafePointer<LibrarianFrame> (this)]
                                     {
                                         if (frame != nullptr)
                                             frame->runEngineNow(); });
    return true;
}

juce::String LibrarianFrame::deviceListAction (bool fromSelf, bool insert)
{
    // The insert flag decides first: without it the word is REPLACE even for a drag within the
    // list.
    if (! insert)
        return "REPLACE";
    return fromSelf ? "MOVE" : "INSERT";
}

// The word is cleared only when there is neither a drag nor a run. During a drag outside both
// lists it is left alone, because itemDragMove() then sets it for the trash.
void LibrarianFrame::showDragAction()
{
    if (mDeviceList.mDragOver)
    {
        setActionText (deviceListAction (mDeviceList.mDragEnterFromSelf, mDeviceList.mInsertDrop));
    }
    else if (mFileList.mDragOver)
    {
        setActionText (mPage.getFileListDragAction (mFileList.mDragEnterFromSelf));
    }
    else if (! isDragAndDropActive() && mRun.isIdle())
    {
        setActionText ({});
    }
}

void LibrarianFrame::refreshFromDevice()
{
    auto* reader = mContext.getReader();
    if (reader == nullptr)
        return;

    // takeDeviceListChange() stands first so that every pass calls it. Placed after the ||, it
    // would be skipped whenever the time alone called for a refresh, and its change would cause a
    // second rebuild later.
    if (mPage.takeDeviceListChange (*reader) || reader->mListTimes[mListMode].load() > mRefreshTimes[(size_t) mListMode])
    {
        refreshDeviceList();
        refreshFileList();
    }
}

void LibrarianFrame::followRun (LibrarianRun::Tick tick)
{
    switch (tick)
    {
        case LibrarianRun::Tick::Waiting:
        case LibrarianRun::Tick::Stepped:
            // The progress bars were built on references to these two members and read them by
            // themselves, so assigning is enough.
            mFileProgress = mRun.getFileProgress();
            mTotalProgress = mRun.getTotalProgress();
            showProgress (true);
            break;

        case LibrarianRun::Tick::Finished:
            endOfRun (RunEnd::Finished);
            break;

        case LibrarianRun::Tick::LinkLost:
            endOfRun (RunEnd::LinkLost);
            break;

        case LibrarianRun::Tick::Unanswered:
            endOfRun (RunEnd::Unanswered);
            break;

        // Neither result touches the display; only the three ends above lead to endOfRun().
        case LibrarianRun::Tick::Idle:
        case LibrarianRun::Tick::Closing:
            break;
    }
}

void LibrarianFrame::showProgress (bool visible)
{
    // The element type is spelled out because a ProgressBar pointer and a Label pointer have no
    // common type the compiler would deduce.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &mTotalProgressBar, &mLblTotalProgress })
        c->setVisible (visible);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &mFileProgressBar, &mLblFileProgress })
        c->setVisible (visible && ! mTotalProgressOnly);
}

// The display is put back to rest before anything is reported, since the report blocks in a
// message and the frame may not outlive it.
void LibrarianFrame::endOfRun (RunEnd end)
{
    juce::Component::SafePointer<LibrarianFrame> alive (this);

    setControlsEnabled (true);
    showProgress (false);
    mFileProgress = mTotalProgress = 0.0;
    setActionText ({});
    repaint();

    // Read and cleared before the report opens, so the wish to close cannot carry over to a later
    // run. Only a finished run closes the page; after a lost link or a missing answer it stays
    // open.
    const bool closeNow = mCloseAfterRun && end == RunEnd::Finished;
    mCloseAfterRun = false;

    const auto run = makeRunReport (end);
    if (run.first.isNotEmpty())
    {
        report (run.first, run.second);
        if (alive == nullptr)
            return;
    }

    // Comes last because the page, and this frame with it, may be gone when closePage() returns.
    if (closeNow)
        mPage.closePage();
}

std::pair<juce::String, juce::Array<ReportEntry>> LibrarianFrame::makeRunReport (RunEnd end)
{
    juce::Array<ReportEntry> entries;
    juce::String heading;

    if (end != RunEnd::Finished)
    {
        // A step whose reports went out, or still may (its link is not closed yet), may be on
        // the device: it is told apart from what certainly was not written.
        const auto& steps = mRun.getAbandonedSteps();
        int done = 0, unconfirmed = 0;
        for (const auto& step : steps)
        {
            if (step.mState == TransferState::Done)
            {
                ++done;
                continue;
            }

            // An empty name means the page has no entry to give. A step that may have gone out is
            // then described as plainly not done, and if that is nameless too, the step counts in
            // the total but is not listed.
            auto entry = step.mReceipt.mayHaveGoneOut() ? mPage.describeStep (step, true) : ReportEntry {};
            if (entry.mName.isNotEmpty())
                ++unconfirmed;
            else
                entry = mPage.describeStep (step, false);

            if (entry.mName.isNotEmpty())
                entries.add (entry);
        }

        // With a lost link, five steps, two done and one unconfirmed, this reads "The link to the
        // device was lost and the run stopped: 2 of 5 steps were done, 1 was sent but not
        // confirmed, and nothing more was sent. Not done or not confirmed:". Only the steps' own
        // entries decide on the closing words, as the files are added further down.
        heading = juce::String (end == RunEnd::LinkLost     ? "The link to the device was lost and the run stopped"
                                : end == RunEnd::Unanswered ? "The device did not answer in time and the run stopped"
                                                            : "The run stopped before its end")
                  + ": " + juce::String (done) + " of " + juce::String (steps.size()) + " steps were done"
                  + (unconfirmed == 0 ? juce::String() : ", " + juce::String (unconfirmed) + (unconfirmed == 1 ? " was" : " were") + " sent but not confirmed")
                  + ", and nothing more was sent."
                  + (entries.isEmpty() ? "" : unconfirmed == 0 ? " Not done:"
                                                               : " Not done or not confirmed:");
    }

    // Every file the run could not read, send or write, by name.
    for (const auto& file : mRun.takeFailedFiles())
        if (file != juce::File())
            entries.add ({ file.getFileName(), "Not sent: missing, unreadable or refused by its conversion (" + file.getFullPathName() + ")." });
    entries.addArray (mPage.takeRunReport());

    // Reached with an empty heading only by a finished run. One entry gives "This file was not
    // saved or sent:", three give "These 3 files were not saved or sent:", and none leaves the
    // heading empty, so endOfRun() shows no message.
    if (heading.isEmpty() && ! entries.isEmpty())
        heading = entries.size() == 1 ? juce::String ("This file was not saved or sent:")
                                      : "These " + juce::String (entries.size()) + " files were not saved or sent:";
    return { heading, entries };
}

//==============================================================================
bool LibrarianFrame::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    // Returning false passes the key on to others. The comparison with a bare key code holds only
    // without modifiers, so Shift+Delete is passed on as well.
    if (originatingComponent != &mDeviceList || key != juce::KeyPress::deleteKey)
        return false;

    // Never during a run or a question: the list is then disabled or busy.
    if (mBusy || ! mRun.isIdle() || ! mDeviceList.isEnabled())
        return true;

    mRun.clearQueue();
    eraseDeviceRows();
    return true;
}

void LibrarianFrame::eraseDeviceRows()
{
    // A false answer can also mean that the frame is gone, so nothing may be touched before
    // returning.
    if (! confirm (mPage.getEraseTitle(), mPage.getDeviceEraseQuestion()))
        return;

    // Taken after the answer and kept as a copy, because startQueued() clears the selection.
    mDraggedItems = mDeviceList.getSelectedItems();
    mPage.queueDeviceErase (mDraggedItems);
    startQueued();
}

void LibrarianFrame::eraseFiles (const juce::Array<LibraryItem>& rows)
{
    juce::StringArray failed;
    // A file that has already disappeared is not a failure, and existsAsFile() keeps folders from
    // being deleted. Failures are collected so that one message names them together.
    for (const auto& row : rows)
        if (row.mFile.existsAsFile() && ! row.mFile.deleteFile())
            failed.add (row.mFile.getFullPathName());

    // Done before the message, so the list is already right behind it and no member is needed once
    // it closes.
    refreshFileList();

    if (! failed.isEmpty())
        refuse ("Cannot delete file: " + failed.joinIntoString (", "));
}

void LibrarianFrame::dragOperationEnded (const SourceDetails&)
{
    // The flag keeps the woken engine ticking until the animator has stopped; that pass then
    // repaints the window and clears it.
    mDragImageFading = true;
    wakeEngine();
}

bool LibrarianFrame::isInterestedInDragSource (const SourceDetails&)
{
    // Every source is accepted here; itemDropped() does the sorting by position and source.
    return true;
}

bool LibrarianFrame::shouldDrawDragImageWhenOver()
{
    return true;
}

void LibrarianFrame::itemDragMove (const SourceDetails& details)
{
    setActionText (LibrarianTrashZone::contains (details.localPosition.toInt()) ? "ERASE" : juce::String());
}

void LibrarianFrame::itemDropped (const SourceDetails& details)
{
    setActionText ({});

    // A drop beside the trash, during a message or during a run ends here without any effect on
    // files or slots.
    if (! LibrarianTrashZone::contains (details.localPosition.toInt()) || mBusy || ! mRun.isIdle())
        return;

    mRun.clearQueue();
    mDeviceList.mDropRows.clear();
    mDeviceList.repaint();

    if (details.sourceComponent.get() == &mDeviceList)
    {
        eraseDeviceRows();
        return;
    }

    // The source is held weakly: if it has been deleted, get() returns null, which matches neither
    // list.
    if (details.sourceComponent.get() != &mFileList)
        return;

    // Copied before the question, so the files erased are those selected at the moment of the
    // drop, even if the list changes while the question is open. A true answer also means that the
    // frame still stands.
    const auto rows = mFileList.getSelectedItems();
    if (confirm (mPage.getFileEraseTitle(), mPage.getFileEraseQuestion()))
        eraseFiles (rows);
}

void LibrarianFrame::buttonClicked (juce::Button* button)
{
    if (button == &mCloseButton)
    {
        mPage.closePage();
        return;
    }

    if (button == &mFolderButton)
    {
        juce::Component::SafePointer<LibrarianFrame> alive (this);
        // The frame may be gone when this returns, hence the test. Both lists are rebuilt whatever
        // was chosen, as no result is looked at.
        mContext.getModel().chooseFolder (mPage.getFolderChoice());
        if (alive != nullptr)
        {
            refreshDeviceList();
            refreshFileList();
        }
        return;
    }

    // Only tells the page which button was pressed; the lit button and the lists change when
    // setListMode() is called.
    for (int mode = 0; mode <= BankCount; ++mode)
        if (button == &getListModeButton (mode))
            mPage.listModeChosen (mode);
}

//==============================================================================
void LibrarianFrame::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImageAt (mBackground, 0, 0);
    g.drawImageAt (mActionFrame, 592, 90);
    // The whole picture is scaled into a 60 by 60 square, and the trash into 64 by 64, whereas the
    // two images above are drawn at their own size.
    g.drawImage (mDragHint, 612, 128, 60, 60, 0, 0, mDragHint.getWidth(), mDragHint.getHeight());
    g.drawImage (mTrash, 610, 208, 64, 64, 0, 0, mTrash.getWidth(), mTrash.getHeight());

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Futura", 18.0f, juce::Font::bold | juce::Font::italic));
    // The second 60 is the text's baseline, not its top edge.
    g.drawSingleLineText (mPage.getTitle(), 60, 60);

    if (mPage.showsTimeLeft() && mRun.showsTimeLeft())
    {
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font ("Futura", 13.0f, juce::Font::plain));
        g.drawSingleLineText (LibrarianRun::formatTimeLeft (mRun.getTimeLeft()), 640, 307);
    }
}

// All positions are fixed pixels for the 777 by 350 frame and do not follow its actual size. It is
// also called directly when showTotalProgressOnly() changes the layout.
void LibrarianFrame::resized()
{
    mLblBank.setBounds (245, 41, 150, 24);
    mCabinetButton.setBounds (298, 48, 56, 13);
    // Buttons 56 wide stand 70 apart, leaving gaps of 14: bank 1 starts at 368 and bank 3 at 508.
    for (int bank = 1; bank <= BankCount; ++bank)
        mBankButtons[(size_t) bank - 1].setBounds (368 + 70 * (bank - 1), 48, 56, 13);
    mCloseButton.setBounds (700, 48, 30, 13);
    mLblFiles.setBounds (60, 64, 225, 24);
    mLblEmptySlots.setBounds (340, 64, 225, 24);
    mFolderButton.setBounds (260, 72, 20, 11);
    mFileList.setBounds (60, 86, 225, 200);
    mDeviceList.setBounds (340, 86, 225, 200);
    mLblAction.setBounds (597, 93, 90, 12);
    mLblFileProgress.setBounds (60, 290, 150, 24);
    mFileProgressBar.setBounds (60, 316, 315, 20);
    if (mTotalProgressOnly)
    {
        mLblTotalProgress.setBounds (60, 290, 150, 24);
        // Starts where the file bar otherwise stands and ends at 60 + 663 = 723, the same right
        // edge as the normal layout's 408 + 315.
        mTotalProgressBar.setBounds (60, 316, 663, 20);
    }
    else
    {
        mLblTotalProgress.setBounds (408, 290, 150, 24);
        mTotalProgressBar.setBounds (408, 316, 315, 20);
    }
}
