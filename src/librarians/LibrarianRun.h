#pragma once

#include "LibrarianSteps.h"
#include "TransferOperation.h"
#include "controls/LinkIdentity.h"

/** The step queue of a librarian page and the run that sends it. A step the device answers
    ends when its answer is seen and the next one goes out in the same turn; a step the page
    paces ends on the next tick. Every wait for the device has a limit: a step whose transfer
    the writer gave up, a step not answered within its page's limit once it went out whole, or
    an end of the run the device does not answer, stops the run. The run also belongs to the
    link it started on: once that link is gone (unplugged, restarted, another device chosen),
    nothing more is sent and the run is abandoned. It holds no window: the page feeds it and
    shows what it reports, and tests drive it against the simulated devices. Message thread
    only. */
class LibrarianRun
{
public:
    /** What one engine tick did. */
    enum class Tick
    {
        Idle, // no run
        Waiting, // the device has not answered the step sent last
        Stepped, // a step was sent or ended
        Closing, // every step is done; the page's closing condition is not met yet
        Finished, // the run ended this tick
        LinkLost, // the device link went away: the run was abandoned
        Unanswered // the device did not answer in time: the run was abandoned
    };

    /** How long the device may take to answer what ends a run (its own limit per wait). */
    static constexpr int ClosingAnswerLimitMs = 10000;

    /** The first estimate is shown this long after the start of a run. */
    static constexpr juce::int64 TimeLeftDelayMs = 5000;
    /** The estimate is recomputed every this many seconds and counted down in between. */
    static constexpr int TimeLeftPeriod = 6;

    LibrarianRun (LibrarianSteps& steps, const PageContext& context);

    void add (const TransferOperation& step) { mOperations.add (step); }
    /** Empties the queue: a gesture starts afresh. */
    void clearQueue()
    {
        mOperations.clearQuick();
        mStepReady = false;
    }
    /** Lets the queued steps start on the next tick. */
    void start() { mStepReady = mOperations.size() > 0; }

    bool isIdle() const { return mOperations.isEmpty() && mCurrentStep == 0; }
    /** Steps are queued and not all done yet. */
    bool isStepping() const { return mCurrentStep < mOperations.size(); }
    bool isClosing() const { return ! mOperations.isEmpty() && mCurrentStep >= mOperations.size(); }

    /** The engine: sends what the device's answers allow, and ends or abandons the run. */
    Tick tick();

    /** Ends a run under way at once, sending nothing more (its page is going away); true when
        there was one. Its steps stay readable through getAbandonedSteps. */
    bool abandon();
    /** The steps of the last abandoned run, as they were left. */
    const juce::Array<TransferOperation>& getAbandonedSteps() const { return mAbandoned; }

    /** The time-left timer (every second): true when the shown estimate changed. */
    bool updateTimeLeft();

    const juce::Array<TransferOperation>& getOperations() const { return mOperations; }
    int getCurrentStep() const { return mCurrentStep; }
    bool isStepReady() const { return mStepReady; }
    double getFileProgress() const { return mFileProgress; }
    double getTotalProgress() const { return mTotalProgress; }
    juce::int64 getRunStartTime() const { return mRunStartTime; }
    /** Seconds left, 0 while no estimate is shown. */
    juce::int64 getTimeLeft() const { return mTimeLeft; }
    /** Whether the page shows the estimate. */
    bool showsTimeLeft() const { return mRunStartTime != 0 && mTimeLeft != 0; }
    /** The estimated length of the whole run in milliseconds: measured steps as measured, the
        others at their kind's mean (or default while none of the kind is measured). */
    juce::int64 estimateRunLengthMs() const;

    /** The files of the steps that could not send, since the last call. */
    juce::Array<juce::File> takeFailedFiles();

    /** The "2min 5s left" text of an estimate in seconds. */
    static juce::String formatTimeLeft (juce::int64 seconds);

private:
    void endRun();
    bool linkHolds();
    /** The step sent last waits longer for its answer than it may, or its transfer was given up. */
    bool isAnswerOverdue (const TransferOperation& step, juce::int64 now);
    /** What ends the run has waited for the device longer than it may. */
    bool isClosingOverdue (juce::int64 now);
    /** The current step is over: the next one may go. */
    void stepDone (TransferOperation& step, juce::int64 now);
    void updateProgress();
    /** The progress-based estimate equals the shown time left, for the pages that check it. */
    bool progressEstimateAgrees (juce::int64 now) const;

    LibrarianSteps& mSteps;
    PageContext mContext;
    LinkIdentity mRunLink; // the link the run started on

    juce::Array<TransferOperation> mOperations, mAbandoned;
    int mCurrentStep = 0;
    bool mStepReady = false;
    bool mPaced = false; // the step sent last is one the page paces
    double mFileProgress = 0.0, mTotalProgress = 0.0;
    juce::int64 mRunStartTime = 0, mStepStartTime = 0;
    juce::int64 mAnswerAwaitedSince = 0; // the step sent last went out whole; 0 while it has not
    juce::int64 mClosingAwaitedSince = 0; // what ends the run waits for the device; 0 while not
    juce::int64 mTimeLeft = 0;
    int mTimeLeftTick = 0;
    juce::Array<juce::File> mFailedFiles;
};
