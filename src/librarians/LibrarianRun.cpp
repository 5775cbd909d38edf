#include "LibrarianRun.h"
#include "device/Clock.h"
#include "device/DeviceReader.h"
#include <map>

LibrarianRun::LibrarianRun (LibrarianSteps& steps, ReaderAccess reader)
    : mSteps (steps),
      mReader (std::move (reader))
{
}

LibrarianRun::Tick LibrarianRun::tick()
{
    if (mOperations.isEmpty())
    {
        mCurrentStep = 0;
        return Tick::Idle;
    }

    // A run waits for the answers of the device it started with; without it, it cannot end.
    auto* reader = mReader();
    if (mRunReader == nullptr)
        mRunReader = reader;

    if (reader == nullptr || reader != mRunReader || ! reader->mDeviceOpen)
    {
        endRun();
        return Tick::LinkLost;
    }

    if (! isStepping())
    {
        if (! mSteps.closeRun())
            return Tick::Closing;

        endRun();
        return Tick::Finished;
    }

    updateProgress();
    mSteps.runTicking();

    const auto now = Clock::nowMs();
    if (mRunStartTime == 0)
        mRunStartTime = mStepStartTime = now;

    if (! mStepReady && ! mSteps.isStepAnswered (*reader))
        return Tick::Waiting;

    if (mCurrentStep >= 1 && mOperations.getReference (mCurrentStep - 1).mDuration == 0)
    {
        mOperations.getReference (mCurrentStep - 1).mDuration = (int) (now - mStepStartTime);
        mStepStartTime = now;
    }

    reader->mOperationDone = false;
    mStepReady = false;

    auto& step = mOperations.getReference (mCurrentStep);
    const auto outcome = mSteps.sendStep (step);
    if (outcome == LibrarianSteps::Outcome::Sent || outcome == LibrarianSteps::Outcome::Paced)
    {
        mStepReady = outcome == LibrarianSteps::Outcome::Paced;
        return Tick::Stepped;
    }

    if (outcome == LibrarianSteps::Outcome::NothingSent)
        mFailedFiles.addIfNotAlreadyThere (step.mFile);

    step.mState = TransferState::Done;
    ++mCurrentStep;
    mSteps.resetStepProgress();
    mStepReady = true;
    return Tick::Stepped;
}

void LibrarianRun::updateProgress()
{
    const double progress = juce::jlimit (0.0, 1.0, (double) mSteps.getStepProgress());
    mFileProgress = progress;

    const double total = (progress + mCurrentStep) / mOperations.size();
    if (total > mTotalProgress && mTotalProgress < 1.0)
        mTotalProgress = total;
}

void LibrarianRun::endRun()
{
    mCurrentStep = 0;
    mStepReady = false;
    mOperations.clearQuick();
    mFileProgress = mTotalProgress = 0.0;
    mRunStartTime = mStepStartTime = mTimeLeft = 0;
    mTimeLeftTick = 0;
    mRunReader = nullptr;
}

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

    if (mTimeLeftTick == 0)
        mTimeLeft = (estimateRunLengthMs() + mRunStartTime - now) / 1000;
    else if (mTimeLeft > 0)
        --mTimeLeft;

    mTimeLeft = juce::jmax ((juce::int64) 0, mTimeLeft);
    mTimeLeftTick = (mTimeLeftTick + 1) % TimeLeftPeriod;
    return true;
}

bool LibrarianRun::progressEstimateAgrees (juce::int64 now) const
{
    // No progress yet: no estimate (never an infinite value turned into an integer).
    if (! mSteps.checksProgressEstimate() || mTotalProgress <= 0.0)
        return false;

    const double estimateMs = (double) (now - mRunStartTime) * (1.0 - mTotalProgress) / mTotalProgress;
    if (! (estimateMs < 1.0e15))
        return false;

    return (juce::int64) estimateMs / 1000 == mTimeLeft;
}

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
