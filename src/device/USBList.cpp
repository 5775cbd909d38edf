#include "USBList.h"

USBList::USBList() : juce::Thread ("USB List")
{
}

USBList::~USBList()
{
    // Subclasses wait for their pass before this runs; a pass never checks for an exit request.
    waitForPass();
}

bool USBList::startPass()
{
    if (isThreadRunning())
        return false;

    return startThread();
}

void USBList::waitForPass()
{
    waitForThreadToExit (-1);
}
