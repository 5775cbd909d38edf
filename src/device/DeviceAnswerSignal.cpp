/*
 * Merges wake-ups from any thread into one queued message that calls the listeners on the message
 * thread, with an atomic flag marking that a message is waiting.
 */
#include "DeviceAnswerSignal.h"
#include <atomic>

namespace
{
std::atomic<bool> gPosted { false };

juce::ListenerList<DeviceAnswerSignal::Listener>& getListeners()
{
    static juce::ListenerList<DeviceAnswerSignal::Listener> listeners;
    return listeners;
}
} // namespace

void DeviceAnswerSignal::post()
{
    if (gPosted.exchange (true))
        return;

    // Cleared before the listeners run: an answer that comes while they run posts again.
    const bool posted = juce::MessageManager::callAsync ([]
                                                         {
        gPosted = false;
        getListeners().call ([] (Listener& listener)
                             { listener.deviceAnswered(); }); });
    // No message was queued, so nothing else would clear the flag, and later posts would return
    // early for good.
    if (! posted)
        gPosted = false;
}

void DeviceAnswerSignal::addListener (Listener* listener)
{
    getListeners().add (listener);
}

void DeviceAnswerSignal::removeListener (Listener* listener)
{
    getListeners().remove (listener);
}
