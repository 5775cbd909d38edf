#pragma once

#include <juce_core/juce_core.h>

/** Where the product list's addresses and names may lead: only to http or https servers,
    and only to plain files directly inside the folder chosen for them. */
namespace DownloadTargets
{
/** An http or https address with a host, and no blanks or control characters in it. */
bool isAllowedAddress (const juce::String& address);

/** Letters, digits, ".", "_", "-" and spaces, not starting with "." (so never "." or ".."),
    and not empty or overlong. */
bool isPlainFileName (const juce::String& name);

/** Why name cannot be a file name of its own, or empty when it can: any letters of any
    script and any signs, but no path separator, no control character, no leading dot or
    "~" (a home folder to the toolkit), not empty and not overlong. */
juce::String safeNameProblem (const juce::String& name);

/** The file name directly in folder, or an empty File when safeNameProblem finds one. */
juce::File childOfSafeName (const juce::File& folder, const juce::String& name);

/** The text after the last "/" of an address, without its query and fragment and with its
    "%XX" escapes decoded; empty when that is not a plain file name. */
juce::String fileNameOf (const juce::String& address);

/** The file of that name directly in folder, or an empty File when the name is not plain. */
juce::File childOf (const juce::File& folder, const juce::String& name);

/** Where an installer or firmware address downloads to: the file named by its end directly in
    folder; an empty File when the address is not allowed or names no plain file. */
juce::File targetOf (const juce::File& folder, const juce::String& address);
} // namespace DownloadTargets
