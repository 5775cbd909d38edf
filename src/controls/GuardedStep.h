#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/** Runs step with busy set: the guard of a timer whose steps may open a modal loop, in which
    the timer keeps firing and must not run them again (it looks at busy first). busy is
    cleared afterwards, unless step deleted owner, to which it belongs. */
void runGuardedStep (juce::Component& owner, bool& busy, const std::function<void()>& step);
