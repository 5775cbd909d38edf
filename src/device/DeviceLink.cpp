/*
 * Shuts the link down in sequence; with timeoutMs 500 the three passes together may take about
 * 1500 ms.
 */
#include "DeviceLink.h"
#include "DeviceEnumerator.h"
#include "DeviceReaderThread.h"
#include "DeviceWriterThread.h"

void releaseDeviceLink (int timeoutMs)
{
    DeviceReaderThread::releaseAll (timeoutMs);
    DeviceWriterThread::releaseAll (timeoutMs);
    DeviceEnumerator::releaseAll (timeoutMs);
}
