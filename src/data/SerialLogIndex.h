#pragma once

#include "SerialLog.h"
#include <map>

/** What the serial logs under one folder hold, read once (as the serial form opens) and kept as
    the form writes them: every serial recorded, and for each day's log its next index or why it
    cannot be read. Asking it reads no file. */
class SerialLogIndex
{
public:
    /** Reads every log under logFolder. */
    static SerialLogIndex read (const juce::File& logFolder);

    /** Whether a log holds the serial, whatever the case of its digits. */
    bool holds (const juce::String& serial) const;

    /** The next index of the day of this log (1 when there is no such log). */
    int getNextIndex (const juce::File& log) const;
    /** Why this log cannot be read; empty when it can (or does not exist). */
    juce::String getError (const juce::File& log) const;

    /** Takes in a log as it is written now: what it holds from now on. */
    void update (const SerialLog& log);

private:
    struct Day
    {
        int mNextIndex = 1;
        juce::String mError;
        juce::StringArray mSerials;
    };

    std::map<juce::String, Day> mDays; // by the log's full path
};
