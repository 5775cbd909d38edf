#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Real pointer and key events, as a user's, through the X server. Message thread only. */

/** Runs xdotool with the arguments and returns what it printed; a test without it fails. */
juce::String runXdotool (const juce::StringArray& arguments);

/** Moves the pointer there, unless it is there already (a move that moves nothing would wait
    for a motion that never comes). */
void movePointerTo (juce::Point<int> screenPoint);

/** Moves the pointer there and clicks the left button. */
void clickAtScreen (juce::Point<int> screenPoint);
