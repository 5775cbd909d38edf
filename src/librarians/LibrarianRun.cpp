/*
 * Drives a queue of steps to the device, one engine tick at a time. tick has mSteps send the
 * current step, waits for its answer and asks again until the step is complete; mCurrentStep then
 * moves on, and past the last step the closing phase runs until closeRun agrees. A normal end and
 * abandon both go through endRun, which resets the run's state for the next one. updateTimeLeft is
 * called apart from tick and works from the progress and durations that tick records.
 */
#include "LibrarianRun.h"
#include "device/Clock.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"
#include <map>
#include <utility>

LibrarianRun::LibrarianRun (LibrarianSteps& steps, const PageContext& context)
    : mSteps (steps),
      mContext (context)
{
}

// The first tick of a run adopts the link current at that moment; endRun clears mRunLink so that
// the next run adopts its own.
bool LibrarianRun::linkHolds()
{
    const auto link = LinkIdentity::current (mContext);
    if (! mRunLink.isOpen())
        mRunLink = link;
    return link.isSameLink (mRunLink);
}

LibrarianRun::Tick LibrarianRun::tick()
{
    if (mOperations.isEmpty())
    {
        mCurrentStep = 0;
        return Tick::Idle;
    }

    // A run talks only to the device it started with, over the link it started on.
    if (! linkHolds())
    {
        abandon();
        return Tick::LinkLost;
    }

    auto* reader = mRunLink.mReader;
    auto result = Tick::Waiting;

    while (isStepping())
    {
        updateProgress();
        mSteps.runTicking();

        const auto now = Clock::nowMs();
        if (mRunStartTime == 0)
            mRunStartTime = mStepStartTime = now;

        // A step may need several sends: after each answer sendStep gets the same step again, with
        // its state moved on.
        if (! mStepReady)
        {
            if (! mSteps.isStepAnswered (*reader))
            {
                if (! isAnswerOverdue (mOperations.getReference (mCurrentStep), now))
                    return result;
                abandon();
                return Tick::Unanswered;
            }
            mStepReady = true; // the answer is kept until the step goes on
            mAnswerAwaitedSince = 0;
        }

        // A paced step ends on the tick after it was sent, and the next one goes on the tick
        // after that.
        if (mPaced && result == Tick::Stepped)
            return result;

        // canSendNext holds back only a step not yet begun; one already under way continues on its
        // answers.
        auto& step = mOperations.getReference (mCurrentStep);
        if (step.mState == TransferState::New && ! mSteps.canSendNext())
            return result;

        // Cleared before sending, so that the answer to an earlier send is not taken for the
        // answer to this one.
        reader->mOperationDone = false;
        mStepReady = false;
        mAnswerAwaitedSince = 0;
        result = Tick::Stepped;

        // The old value is restored after stepDone: when a paced step completes, the next step
        // must still wait for another tick.
        const bool wasPaced = std::exchange (mPaced, false);
        // Taken before sendStep queues anything, so that the receipt is made from where this
        // step's own reports begin.
        const auto queued = mRunLink.mWriter->getQueuePosition();
        const auto outcome = mSteps.sendStep (step);
        if (outcome == LibrarianSteps::Outcome::Sent || outcome == LibrarianSteps::Outcome::Paced)
            step.mReceipt = mRunLink.mWriter->makeReceipt (queued);

        if (outcome == LibrarianSteps::Outcome::Sent)
            return result;

        if (outcome == LibrarianSteps::Outcome::NotYet)
        {
            step.mReceipt = {}; // what goes next is not out yet
            mStepReady = true;
            return Tick::Waiting;
        }

        if (outcome == LibrarianSteps::Outcome::Paced)
        {
            mPaced = mStepReady = true;
            return result;
        }

        // A step that could not send ends like a complete one and the run goes on; its file is
        // kept for takeFailedFiles.
        if (outcome == LibrarianSteps::Outcome::NothingSent)
            mFailedFiles.addIfNotAlreadyThere (step.mFile);

        stepDone (step, now);
        mPaced = wasPaced;
    }

    // What ends the run goes after everything the steps queued.
    if (! mSteps.canSendNext() || ! mSteps.closeRun())
    {
        if (isClosingOverdue (Clock::nowMs()))
        {
            abandon();
            return Tick::Unanswered;
        }
        return result == Tick::Stepped ? result : Tick::Closing;
    }

    endRun();
    return Tick::Finished;
}

// The limit counts from the first check that finds the transfer fully out, not from the send. With
// a limit of 5000 ms and that check at 20000, the step is overdue from 25001.
bool LibrarianRun::isAnswerOverdue (const TransferOperation& step, juce::int64 now)
{
    if (step.mReceipt.getFailure() != TransferOutcome::Pending)
        return true;

    // Still going out: the writer gives a transfer up when the device stops acknowledging it.
    if (! step.mReceipt.isEmpty() && ! step.mReceipt.isSent())
    {
        mAnswerAwaitedSince = 0;
        return false;
    }

    if (mAnswerAwaitedSince == 0)
        mAnswerAwaitedSince = now;
    return now - mAnswerAwaitedSince > mSteps.getAnswerLimitMs (step);
}

bool LibrarianRun::isClosingOverdue (juce::int64 now)
{
    // A flush of the disk is no silence of the device.
    if (! mSteps.isClosingOnDevice())
    {
        mClosingAwaitedSince = 0;
        return false;
    }

    if (mClosingAwaitedSince == 0)
        mClosingAwaitedSince = now;
    return now - mClosingAwaitedSince > ClosingAnswerLimitMs;
}

// A duration already set is kept. The new start time makes the next step's measurement begin where
// this one ended.
void LibrarianRun::stepDone (TransferOperation& step, juce::int64 now)
{
    step.mState = TransferState::Done;
    if (step.mDuration == 0)
        step.mDuration = (int) (now - mStepStartTime);
    mStepStartTime = now;
    ++mCurrentStep;
    mSteps.resetStepProgress();
    mStepReady = true;
}

bool LibrarianRun::abandon()
{
    if (mOperations.isEmpty())
        return false;

    // Copied before endRun empties the queue, since getAbandonedSteps is read afterwards.
    mAbandoned = mOperations;
    endRun();
    return true;
}

void LibrarianRun::updateProgress()
{
    const double progress = juce::jlimit (0.0, 1.0, (double) mSteps.getStepProgress());
    mFileProgress = progress;

    // With 10 steps, the fourth under way (mCurrentStep 3) and half done, the total is 3.5 / 10 =
    // 0.35. It only rises during a run, even if a step's own progress falls back.
    const double total = (progress + mCurrentStep) / mOperations.size();
    if (total > mTotalProgress && mTotalProgress < 1.0)
        mTotalProgress = total;
}

void LibrarianRun::endRun()
{
    mCurrentStep = 0;
    mStepReady = mPaced = false;
    mOperations.clearQuick();
    mFileProgress = mTotalProgress = 0.0;
    mRunStartTime = mStepStartTime = mTimeLeft = 0;
    mAnswerAwaitedSince = mClosingAwaitedSince = 0;
    mTimeLeftTick = 0;
    mRunLink = {};
    // Called last, when the run's state is already reset.
    mSteps.runEnded();
}

// A kind starts at its default and switches to the running mean once a step of it is measured.
// With a default of 4000, two steps measured at 1000 and 2000 and two unmeasured after them, the
// total is 3000 + 2 * 1500 = 6000 ms.
juce::int64 LibrarianRun::estimateRunLengthMs() const
{
    struct KindTimes
    {
        juce::int64 mDefault = 0, mSum = 0;
        int mCount = 0;
    };
    std::map<int, KindTimes> kinds;
    juce::int64 total = 0;

    for (const auto& step : mOperations)
    {
        auto found = kinds.find (step.mKind);
        if (found == kinds.end())
            found = kinds.emplace (step.mKind, KindTimes { mSteps.getDefaultDuration (step.mKind) }).first;

        auto& kind = found->second;
        if (step.mDuration > 0)
        {
            kind.mSum += step.mDuration;
            ++kind.mCount;
            kind.mDefault = kind.mSum / kind.mCount;
            total += step.mDuration;
        }
        else
        {
            total += kind.mDefault;
        }
    }

    return total;
}

bool LibrarianRun::updateTimeLeft()
{
    if (mOperations.isEmpty() || mTotalProgress == 1.0)
    {
        const bool shown = mRunStartTime != 0 || mTimeLeft != 0;
        mRunStartTime = mTimeLeft = 0;
        return shown || mTotalProgress == 1.0;
    }

    const auto now = Clock::nowMs();
    if (mRunStartTime == 0 || now <= mRunStartTime + TimeLeftDelayMs)
        return false;

    if (progressEstimateAgrees (now))
        return false;

    // An estimated length of 60000 ms, 10 s into the run, gives 50; the next five calls count down
    // to 45, and the sixth computes it anew.
    if (mTimeLeftTick == 0)
        mTimeLeft = (estimateRunLengthMs() + mRunStartTime - now) / 1000;
    else if (mTimeLeft > 0)
        --mTimeLeft;

    // A run that outlasts its estimate would otherwise give a negative time.
    mTimeLeft = juce::jmax ((juce::int64) 0, mTimeLeft);
    mTimeLeftTick = (mTimeLeftTick + 1) % TimeLeftPeriod;
    return true;
}

bool LibrarianRun::progressEstimateAgrees (juce::int64 now) const
{
    // No progress yet: no estimate (never an infinite value turned into an integer).
    if (! mSteps.checksProgressEstimate() || mTotalProgress <= 0.0)
        return false;

    // 20 s elapsed at a progress of 0.25 gives 20000 * 0.75 / 0.25 = 60000 ms; if 60 is shown, the
    // display holds still.
    const double estimateMs = (double) (now - mRunStartTime) * (1.0 - mTotalProgress) / mTotalProgress;
    if (! (estimateMs < 1.0e15))
        return false;

    return (juce::int64) estimateMs / 1000 == mTimeLeft;
}

// endRun leaves this list alone, so the page can still collect it after the run.
juce::Array<juce::File> LibrarianRun::takeFailedFiles()
{
    auto files = mFailedFiles;
    mFailedFiles.clear();
    return files;
}

juce::String LibrarianRun::formatTimeLeft (juce::int64 seconds)
{
    return juce::String (seconds / 60) + "min " + juce::String (seconds % 60) + "s left";
}
