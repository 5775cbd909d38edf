/*
 * Wraps JUCE's folder chooser in one blocking call that reports a cancel as an empty File.
 */
#include "FolderDialog.h"
#include <juce_gui_basics/juce_gui_basics.h>

juce::File browseForFolder (const juce::String& title, const juce::File& current)
{
    juce::FileChooser chooser (title, current, "*.");
    return chooser.browseForDirectory() ? chooser.getResult() : juce::File();
}
