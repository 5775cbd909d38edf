/*
 * Refuses a new enumeration pass while the thread of the previous one still runs.
 */
#include "EnumerationThread.h"

EnumerationThread::EnumerationThread() : juce::Thread ("USB List")
{
}

EnumerationThread::~EnumerationThread()
{
    jassert (! isPassRunning());
}

bool EnumerationThread::startPass()
{
    if (isPassRunning())
        return false;

    return startThread();
}
