#pragma once

#include <functional>
#include <juce_core/juce_core.h>

/** The program's one monotonic millisecond clock and its calendar source.

    Every timing decision reads these, so tests can replace them and step time by hand.
*/
struct Clock
{
    /** Milliseconds on a monotonic clock. */
    static juce::int64 nowMs();

    /** The calendar date and time. */
    static juce::Time now();

    /** Replaces the sources; an empty function restores the real one. Only while no device
        thread runs: the threads call the sources without a lock. */
    static void setSourcesForTests (std::function<juce::int64()> monotonicMs,
                                    std::function<juce::Time()> calendar);
    static void resetForTests();
};
