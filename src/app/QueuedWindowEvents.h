#pragma once

namespace juce
{
class Component;
}

/** The toolkit reads the X server's events when its connection has data. A round trip it makes
    at another moment (giving a window the keyboard, asking where the pointer is, as a page being
    built does) reads the events that came meanwhile into the program's own queue, where they
    then wait for the next event: a key pressed while a page was built was only seen with the
    next key. These look at the events that have come and the toolkit has not handled, and have
    it handle them: the window of the component is sent a message of the program's own, whose
    arrival makes the toolkit read them all. Message thread only. */

/** Has the events waiting in the program's queue handled; cheap when none waits, as the queue
    is looked at without asking the server. */
void releaseQueuedWindowEvents (juce::Component& shownComponent);

/** True when events have come that the toolkit has not handled yet (a click made while a page
    was being built), in the program's queue or on its way from the server, which is read
    without waiting; they are then handled as soon as the message loop runs. */
bool windowEventsAreWaiting (juce::Component& shownComponent);
