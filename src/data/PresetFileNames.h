#pragma once

#include "AtomicFile.h"
#include <juce_core/juce_core.h>

/** Device preset names made into preset file names. A name comes from the device, so it is
    filtered before it names a file: path separators, control characters, "..", leading dots and
    tildes are dropped, and the file always lies directly in its folder. */
namespace PresetFileNames
{
constexpr const char* Extension = ".prs";

/** The extensions of the files a preset list shows, in the list's order: the preset files and
    the two imports. */
juce::StringArray listedExtensions();

/** The name as it may stand in a file name; empty when nothing usable is left. */
juce::String toFileNamePart (const juce::String& presetName);

/** The ".prs" file of the name in folder, prefixed (e.g. a slot number and a blank) when
    given; an empty file when the name leaves nothing usable. */
juce::File presetFileFor (const juce::File& folder, const juce::String& presetName, const juce::String& prefix = {});

/** What the user is told of a preset file whose write did not go well: "Cannot write file: "
    and its path, or that the disk did not confirm it. */
juce::String describeWrite (AtomicFile::Outcome outcome, const juce::File& file);
} // namespace PresetFileNames
