#pragma once

#include <juce_events/juce_events.h>

/** A timer on the message thread that records the longest time between two of its callbacks:
    how long the message thread was kept from its loop (a sleep, a wait, a long piece of work).
    Its period is short, so a gap well above it is the message thread's doing. */
class MessageThreadGaps : private juce::Timer
{
public:
    static constexpr int PeriodMs = 5;

    MessageThreadGaps();
    ~MessageThreadGaps() override;

    /** The longest gap since the start or the last call, in milliseconds, and a new start. */
    double takeLongestGapMs();

    /** How many times the timer has fired. */
    int getCallCount() const { return mCallCount; }

private:
    void timerCallback() override;
    void noteCall();

    double mLastCallMs = 0.0;
    double mLongestGapMs = 0.0;
    int mCallCount = 0;
};
