#pragma once

#include <juce_core/juce_core.h>

/** The regular files directly in a folder whose extension matches, and how many were left out
    because their names cannot be shown and opened as text: bytes that are not UTF-8, or a line
    break or another control character. Pipes, devices, folders and dangling or looping links
    are never listed (they are not files that can be read). */
struct FolderListing
{
    juce::Array<juce::File> mFiles;
    int mUnlistedNames = 0;
};

enum class ExtensionCase
{
    Any,
    Exact
};

/** The files of the first extension sorted by name, so that the order is the same on every
    system, then those of the next. */
FolderListing listFolder (const juce::File& folder, const juce::StringArray& extensions, ExtensionCase extensionCase = ExtensionCase::Any);

/** The files directly in folder whose extension (".prs") matches, whatever its case, sorted by
    name. */
juce::Array<juce::File> listFilesWithExtension (const juce::File& folder, const juce::String& extension);

/** The same for several extensions in one pass over the folder. */
juce::Array<juce::File> listFilesWithExtensions (const juce::File& folder, const juce::StringArray& extensions);
