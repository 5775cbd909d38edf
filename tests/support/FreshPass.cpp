/*
 * Starts device enumeration passes and runs the message loop until they report their end.
 */
#include "FreshPass.h"
#include "MessageLoopWaits.h"
#include "device/DeviceEnumerator.h"
#include <memory>

std::vector<DeviceEntry> runFreshPassToItsEnd()
{
    // Both results are shared with the callback, so a pass that ends after the deadline writes to
    // live memory. The table then returned is still the empty one.
    auto published = std::make_shared<std::vector<DeviceEntry>>();
    auto ended = std::make_shared<bool> (false);
    DeviceEnumerator::startFreshPass ([published, ended] (const std::vector<DeviceEntry>& devices)
                                      {
                                          *published = devices;
                                          *ended = true; });
    runMessagesUntil ([ended]
                      { return *ended; });
    return *published;
}

bool finishFreshPasses()
{
    return runMessagesUntil ([]
                             { return DeviceEnumerator::getFreshPassesUnderWay() == 0; });
}
