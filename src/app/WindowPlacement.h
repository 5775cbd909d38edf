#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a window (its outer bounds, frame included) goes to lie inside userArea, the part of
    its screen that windows may use: moved left and up only as far as needed, and never past the
    area's left or top edge, so that a window larger than the area keeps its title bar in
    reach. */
juce::Rectangle<int> keepInsideArea (juce::Rectangle<int> window, juce::Rectangle<int> userArea);
