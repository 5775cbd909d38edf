#include "DesktopOpener.h"

bool openWithDefaultHandler (const juce::File& file)
{
    juce::ChildProcess opener;
    return opener.start (juce::StringArray { "xdg-open", file.getFullPathName() }, 0);
}
