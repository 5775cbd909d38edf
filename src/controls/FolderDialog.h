#pragma once

#include <juce_core/juce_core.h>

/** The system's folder chooser, opened on current and filtering with "*.": the folder picked,
    or an empty file when the user cancelled. Runs a modal loop. */
juce::File browseForFolder (const juce::String& title, const juce::File& current);
