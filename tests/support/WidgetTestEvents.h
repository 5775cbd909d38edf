/*
 * Builds the mouse and wheel arguments that a test passes straight to a component's handlers, and
 * offers a parent component that counts the wheel events its children let through.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events for widget tests that call the handlers directly, without a window.

inline juce::MouseEvent makeMouseEvent (juce::Component& target,
                                        juce::Point<float> position = {},
                                        juce::ModifierKeys modifiers = {},
                                        bool wasDragged = false)
{
    // One time and one position serve both the event and its mouse-down, so it reads as a single
    // click that has not moved. A drag shows only through wasDragged.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &target,
                             &target,
                             now,
                             position,
                             now,
                             1,
                             wasDragged);
}

inline juce::MouseWheelDetails makeWheel (float deltaY, float deltaX = 0.0f)
{
    // The braces zero the remaining fields, so the reversed, smooth and inertial flags are false.
    juce::MouseWheelDetails wheel {};
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    return wheel;
}

/** A parent that records the wheel events that reach it. */
struct WheelRecordingParent : public juce::Component
{
    // Does not call the base class, which would pass the event further up.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++mWheelEvents; }

    int mWheelEvents = 0;
};
