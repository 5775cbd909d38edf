#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the input to one box at a time, whatever its kind: an alert, a question or a report
    with a modal loop of its own, or a box without one (an update prompt). Boxes open in the
    order they were asked for: one asked for while another is open, or while others wait, waits
    for its turn. The pop-up menus that are open (the menu bar's, a combo box's) are dismissed
    before a box takes the input. Message thread only.

    A question's caller waits where it asks, the message loop turning as it does in a modal
    loop, and gets the user's answer. Whichever loop turns when a box's turn comes opens that
    box, so a question asked later never opens before one asked earlier, nor before a message
    that was waiting already. A message, a report or a box without a loop is only queued when it
    cannot open at once, and its call returns. */
class AlertQueue
{
public:
    /** A question: shows the box and runs its modal loop in its turn; returns the loop's result,
        or 0 (as for a modal loop ended by quitting) when the program quit first. */
    static int runModal (juce::Component& box);

    /** A message: open() shows it (through runModal or showWithoutLoop) and returns once it is
        closed. It runs now when no box is open or waiting, else in its turn, once the boxes
        asked for before it are closed. A message with the same identity (when not empty) open
        or waiting already is not repeated. */
    static void showMessage (std::function<void()> open, const juce::String& identity = {});

    /** A box without a modal loop of its own (it leaves its modal state by itself): made visible
        and modal in its turn, which is at once when no box is open or waiting; it keeps the
        input until it leaves its modal state. A box deleted before its turn is skipped. */
    static void showWithoutLoop (juce::Component& box);

    /** A box is open: it has the input, or is about to take it. */
    static bool isAlertOpen();

    /** Boxes waiting for their turn: messages, questions and boxes without a loop. */
    static int getQueuedCount();
};
