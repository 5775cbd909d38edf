#pragma once

#include <juce_core/juce_core.h>

/** The KS-640 routing pictures for the current input and output modes (set-up rows 83 and
    84), in drawing order: the input picture, the two fixed overlays, the output picture. The
    set-up page and the editor page both show them. */
juce::StringArray getRoutingPictures (int inputMode, int outputMode);
