#include "FolderSetting.h"
#include <climits>

juce::String FolderSetting::refusal (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path) || ! path.startsWithChar ('/'))
        return "it is not an absolute path";

    if (path.getNumBytesAsUTF8() >= (size_t) PATH_MAX)
        return "it is longer than " + juce::String (PATH_MAX - 1) + " bytes";

    // Only the missing folders nearest the end are looked at, at most one more than may be made.
    auto folder = juce::File (path);
    for (int missing = 0; ! folder.isDirectory(); ++missing)
    {
        if (folder.exists())
            return "it names something that is not a folder";
        if (missing >= MaxCreatedFolders)
            return "more than " + juce::String (MaxCreatedFolders) + " of its folders would have to be created";
        folder = folder.getParentDirectory();
    }

    return {};
}
