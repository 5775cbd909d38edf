#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lets a test put windows on the virtual display. Without a window manager the X server
    refuses some of a window's properties, and the toolkit ignores such errors only in an
    application: the scope poses as one (before the first window) and keeps the X libraries
    loaded, so leaks inside them are still told apart by name at exit. */
class DesktopWindowScope
{
public:
    DesktopWindowScope();
    ~DesktopWindowScope();

private:
    juce::JUCEApplicationBase::CreateInstanceFunction mPreviousFactory;
};
