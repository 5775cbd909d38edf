#include "FolderListing.h"
#include <vector>

juce::Array<juce::File> listFilesWithExtension (const juce::File& folder, const juce::String& extension)
{
    return listFilesWithExtensions (folder, juce::StringArray (extension));
}

juce::Array<juce::File> listFilesWithExtensions (const juce::File& folder, const juce::StringArray& extensions)
{
    std::vector<juce::Array<juce::File>> groups ((size_t) extensions.size());
    if (folder.isDirectory())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            const auto index = extensions.indexOf (entry.getFile().getFileExtension(), true);
            if (index >= 0)
                groups[(size_t) index].add (entry.getFile());
        }
    }

    juce::Array<juce::File> files;
    for (auto& group : groups)
    {
        group.sort();
        files.addArray (group);
    }
    return files;
}
