#pragma once

#include <juce_core/juce_core.h>

/** One line of a report: what it is about (a file, usually by its name) and why. */
struct ReportEntry
{
    juce::String mName;
    juce::String mReason;

    bool operator== (const ReportEntry& other) const { return mName == other.mName && mReason == other.mReason; }
};
