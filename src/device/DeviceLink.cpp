#include "DeviceLink.h"
#include "Win32USBList.h"
#include "Win32USBThread.h"
#include "Win32USBThreadR.h"

void releaseDeviceLink (int timeoutMs)
{
    Win32USBThreadR::releaseAll (timeoutMs);
    Win32USBThread::releaseAll (timeoutMs);
    Win32USBList::deleteInstance();
}
