/*
 * Collects the regular files of one folder whose extension is wanted, grouped in the order of the
 * given extensions and sorted inside each group. An entry passes the extension test first, then
 * stat, then the name test, so mUnlistedNames counts only matching regular files. The two shorter
 * functions return the files and drop that count.
 */
#include "FolderListing.h"
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace
{
/** Text the toolkit hands back byte for byte, without control characters. */
bool isShowableName (const char* name)
{
    const auto length = std::strlen (name);
    if (! juce::CharPointer_UTF8::isValidString (name, (int) length))
        return false;

    const auto text = juce::String::fromUTF8 (name, (int) length);
    // A name that changes on its way through juce::String would later lead to another path or to
    // none.
    if (std::strcmp (text.toRawUTF8(), name) != 0)
        return false;

    for (auto c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

/** The extension of a raw name, with its dot: what follows the last dot, when one is there. */
juce::String rawExtension (const char* name)
{
    const char* dot = std::strrchr (name, '.');
    return dot == nullptr ? juce::String() : juce::String::fromUTF8 (dot);
}

// The result doubles as the group number, and -1 means the extension is not wanted. An extension
// given twice resolves to its first place, so no file is listed twice.
int extensionIndex (const juce::StringArray& extensions, const juce::String& extension, ExtensionCase extensionCase)
{
    return extensions.indexOf (extension, extensionCase == ExtensionCase::Any);
}
} // namespace

FolderListing listFolder (const juce::File& folder, const juce::StringArray& extensions, ExtensionCase extensionCase)
{
    FolderListing listing;
    const auto folderPath = folder.getFullPathName();
    if (folderPath.isEmpty())
        return listing;

    std::unique_ptr<DIR, int (*) (DIR*)> directory (::opendir (folderPath.toRawUTF8()), ::closedir);
    if (directory == nullptr)
        return listing;

    std::vector<juce::Array<juce::File>> groups ((size_t) extensions.size());
    // Raw bytes, so that stat is asked for the name exactly as the folder holds it, even one that
    // is not UTF-8.
    const std::string prefix = (folderPath.endsWithChar ('/') ? folderPath : folderPath + "/").toStdString();

    while (const auto* entry = ::readdir (directory.get()))
    {
        const char* name = entry->d_name;
        const auto index = extensionIndex (extensions, rawExtension (name), extensionCase);
        if (index < 0)
            continue;

        // stat follows links: only what reads as a regular file counts, nothing is opened.
        struct stat info = {};
        if (::stat ((prefix + name).c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
            continue;

        if (! isShowableName (name))
        {
            ++listing.mUnlistedNames;
            continue;
        }

        groups[(size_t) index].add (folder.getChildFile (juce::String::fromUTF8 (name)));
    }

    for (auto& group : groups)
    {
        // readdir returns entries in no fixed order.
        group.sort();
        listing.mFiles.addArray (group);
    }
    return listing;
}

juce::Array<juce::File> listFilesWithExtension (const juce::File& folder, const juce::String& extension)
{
    return listFolder (folder, juce::StringArray (extension)).mFiles;
}

juce::Array<juce::File> listFilesWithExtensions (const juce::File& folder, const juce::StringArray& extensions)
{
    return listFolder (folder, extensions).mFiles;
}
