/*
 * Keeps a summary of each day's log in memory, keyed by the full path of its file. read fills it
 * through update, which replaces a day's whole summary, so update must follow each recording for
 * holds and getNextIndex to stay current.
 */
#include "SerialLogIndex.h"

SerialLogIndex SerialLogIndex::read (const juce::File& logFolder)
{
    SerialLogIndex index;
    for (const auto& file : SerialLog::listLogs (logFolder))
        index.update (SerialLog::read (file));
    return index;
}

bool SerialLogIndex::holds (const juce::String& serial) const
{
    const auto wanted = serial.trim().toUpperCase();
    for (const auto& [path, day] : mDays)
        if (day.mSerials.contains (wanted))
            return true;

    return false;
}

int SerialLogIndex::getNextIndex (const juce::File& log) const
{
    const auto day = mDays.find (log.getFullPathName());
    // An unreadable log also gives 1, so getError has to be asked as well.
    return day != mDays.end() ? day->second.mNextIndex : 1;
}

juce::String SerialLogIndex::getError (const juce::File& log) const
{
    const auto day = mDays.find (log.getFullPathName());
    return day != mDays.end() ? day->second.mError : juce::String();
}

void SerialLogIndex::update (const SerialLog& log)
{
    mDays[log.getFile().getFullPathName()] = { log.getNextIndex(), log.getError(), log.getRecordedSerials() };
}
