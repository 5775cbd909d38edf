#pragma once

#include <juce_events/juce_events.h>

/** Wakes the message thread when the reader has taken an answer of the device (a done flag, a
    preset block, the names, a list) or a link opened or closed, so a librarian run sends its
    next step in the same turn instead of at its next tick. Posts from any thread are merged:
    at most one waits in the message queue. Listeners are added, removed and called on the
    message thread. */
class DeviceAnswerSignal
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void deviceAnswered() = 0;
    };

    /** Any thread; does nothing without a message loop. */
    static void post();

    static void addListener (Listener* listener);
    static void removeListener (Listener* listener);
};
