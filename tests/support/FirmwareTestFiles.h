#pragma once

#include <juce_core/juce_core.h>

/** A ".fwu" image made by hand: model and version bytes masked, the rest filler; a size below
    the header's 6 bytes cuts the header short. */
void writeFwu (const juce::File& file, int model, int major, int minor, int size = 64);

/** An HR-310 or KS-640 part A named name + ".fwa" in folder, with its part B unless told not. */
void writePair (const juce::File& folder, const juce::String& name, bool withPartB = true);
