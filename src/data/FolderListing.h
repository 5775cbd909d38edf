#pragma once

#include <juce_core/juce_core.h>

/** The files directly in folder whose extension (".prs") matches, whatever its case, sorted by
    name so that the order is the same on every system. */
juce::Array<juce::File> listFilesWithExtension (const juce::File& folder, const juce::String& extension);
