/*
 * Drives the real pointer by running the xdotool program and waiting for it to end. A click first
 * goes through movePointerTo, which skips the move when the pointer is already in place.
 */
#include "Xdotool.h"
#include <gtest/gtest.h>

namespace
{
constexpr int XdotoolWaitMs = 10000;
}

juce::String runXdotool (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "xdotool is needed";
        return {};
    }
    // Reading returns once the output closes, so the wait below only covers the exit.
    const auto output = process.readAllProcessOutput();
    EXPECT_TRUE (process.waitForProcessToFinish (XdotoolWaitMs));
    return output;
}

void movePointerTo (juce::Point<int> screenPoint)
{
    if (juce::Desktop::getMousePosition() != screenPoint)
        runXdotool ({ "mousemove", "--sync", juce::String (screenPoint.x), juce::String (screenPoint.y) });
}

void clickAtScreen (juce::Point<int> screenPoint)
{
    movePointerTo (screenPoint);
    runXdotool ({ "click", "1" });
}
