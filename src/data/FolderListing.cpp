#include "FolderListing.h"

juce::Array<juce::File> listFilesWithExtension (const juce::File& folder, const juce::String& extension)
{
    juce::Array<juce::File> files;
    if (! folder.isDirectory())
        return files;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileExtension().equalsIgnoreCase (extension))
            files.add (entry.getFile());

    files.sort();
    return files;
}
