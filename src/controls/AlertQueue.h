#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/** Opens the program's alerts one at a time: an alert opens only while no other alert is open,
    and the pop-up menus that are open (the menu bar's, a combo box's) are dismissed before it
    takes the input. Message thread only.

    A box whose answer its caller needs (a question) waits where it is asked: the message loop
    turns, as it does in a modal loop, until the open alert is closed, and then the question
    opens; the caller gets the user's answer. A box with nothing to answer (a message) asked for
    while an alert is open is queued instead, and opens once no alert's loop runs any more,
    in the order the messages came. */
class AlertQueue
{
public:
    /** Shows the box and runs its modal loop once no other alert is open; returns the loop's
        result, or 0 (as for a modal loop ended by quitting) when the program quit first. */
    static int runModal (juce::Component& box);

    /** A message: open() shows it and returns once it is closed. It runs now when no alert is
        open, else once the open ones and the messages queued before it are closed. A message
        with the same identity (when not empty) open or queued already is not repeated. */
    static void showMessage (std::function<void()> open, const juce::String& identity = {});

    /** An alert is open: its loop runs and nobody has closed it. */
    static bool isAlertOpen();

    /** Messages waiting for their turn. */
    static int getQueuedCount();
};
