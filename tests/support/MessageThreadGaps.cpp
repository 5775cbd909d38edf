#include "MessageThreadGaps.h"

MessageThreadGaps::MessageThreadGaps()
{
    mLastCallMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (PeriodMs);
}

MessageThreadGaps::~MessageThreadGaps()
{
    stopTimer();
}

double MessageThreadGaps::takeLongestGapMs()
{
    // The time since the last callback counts too: a thread stuck right now shows.
    noteCall();
    return std::exchange (mLongestGapMs, 0.0);
}

void MessageThreadGaps::timerCallback()
{
    ++mCallCount;
    noteCall();
}

void MessageThreadGaps::noteCall()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    mLongestGapMs = juce::jmax (mLongestGapMs, now - mLastCallMs);
    mLastCallMs = now;
}
