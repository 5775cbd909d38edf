#pragma once

#include <juce_core/juce_core.h>

/** The files directly in folder whose extension (".prs") matches, whatever its case, sorted by
    name so that the order is the same on every system. */
juce::Array<juce::File> listFilesWithExtension (const juce::File& folder, const juce::String& extension);

/** The same for several extensions in one pass over the folder: the files of the first
    extension, sorted by name, then those of the next. */
juce::Array<juce::File> listFilesWithExtensions (const juce::File& folder, const juce::StringArray& extensions);
