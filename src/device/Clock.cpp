/*
 * Answers time queries from replaceable functions, falling back on JUCE's clocks while those are
 * empty, which is also the state a reset restores.
 */
#include "Clock.h"

namespace
{
std::function<juce::int64()> gMonotonicSource;
std::function<juce::Time()> gCalendarSource;
} // namespace

juce::int64 Clock::nowMs()
{
    if (gMonotonicSource)
        return gMonotonicSource();

    // The cast drops the fraction: 1234.9 ms becomes 1234.
    return (juce::int64) juce::Time::getMillisecondCounterHiRes();
}

juce::Time Clock::now()
{
    if (gCalendarSource)
        return gCalendarSource();

    return juce::Time::getCurrentTime();
}

void Clock::setSourcesForTests (std::function<juce::int64()> monotonicMs, std::function<juce::Time()> calendar)
{
    gMonotonicSource = std::move (monotonicMs);
    gCalendarSource = std::move (calendar);
}

void Clock::resetForTests()
{
    setSourcesForTests ({}, {});
}
