/*
 * Waits by running the message loop in short slices, so that messages are delivered while a
 * condition is pending.
 */
#include "MessageLoopWaits.h"
#include <juce_events/juce_events.h>
#include <memory>

namespace
{
constexpr int SliceMs = 5;
}

bool runMessagesUntil (const std::function<bool()>& condition, int deadlineMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (SliceMs);
    }
    return true;
}

bool runPendingMessages()
{
    // Shared with the callback, because after a timeout the marker may still be queued and would
    // write to a local that is gone.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered]
                                     { *delivered = true; });
    return runMessagesUntil ([delivered]
                             { return *delivered; });
}
