#include "EnumerationThread.h"

EnumerationThread::EnumerationThread() : juce::Thread ("USB List")
{
}

EnumerationThread::~EnumerationThread()
{
    // Subclasses wait for their pass before this runs; a pass never checks for an exit request.
    waitForPass();
}

bool EnumerationThread::startPass()
{
    if (isThreadRunning())
        return false;

    return startThread();
}

void EnumerationThread::waitForPass()
{
    waitForThreadToExit (-1);
}
