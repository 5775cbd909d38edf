/*
 * Fills a temporary folder with awkward entries and can describe or remove them all without
 * following a link. It works with POSIX calls on byte strings, because some names are not valid
 * UTF-8 and would not survive a trip through text strings. populate() adds one set of entries per
 * extension, and two snapshot() results taken around the tested code show whether it changed
 * anything. The destructor deletes the tree itself before the temporary folder member is
 * destroyed.
 */
#include "HostileFolder.h"
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void writeBytes (const std::string& path, const std::string& bytes)
{
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE (fd, 0) << path;
    EXPECT_EQ (::write (fd, bytes.data(), bytes.size()), (ssize_t) bytes.size());
    ::close (fd);
}

// Deletes depth first, since rmdir takes only empty folders. lstat looks at a link itself, so a
// link is unlinked and its target left alone. A path that no longer exists is skipped.
void removeTree (const std::string& path)
{
    struct stat info = {};
    if (::lstat (path.c_str(), &info) != 0)
        return;

    if (S_ISDIR (info.st_mode))
    {
        if (auto* directory = ::opendir (path.c_str()))
        {
            // Names are gathered and the directory closed before anything is deleted, so entries
            // do not vanish under a running readdir and no descriptor stays open during the
            // recursion.
            std::vector<std::string> names;
            while (auto* entry = ::readdir (directory))
                if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
                    names.emplace_back (entry->d_name);
            ::closedir (directory);
            for (const auto& name : names)
                removeTree (path + "/" + name);
        }
        ::rmdir (path.c_str());
    }
    else
    {
        ::unlink (path.c_str());
    }
}

// Appends one line per entry and descends into real folders only. The relative prefix grows with
// the depth, as in "sub/" and then "sub/folder.spk/", so equal names in different folders stay
// distinct.
void collect (const std::string& path, const std::string& relative, std::vector<std::string>& into)
{
    auto* directory = ::opendir (path.c_str());
    if (directory == nullptr)
        return;

    std::vector<std::string> names;
    while (auto* entry = ::readdir (directory))
        if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
            names.emplace_back (entry->d_name);
    ::closedir (directory);

    for (const auto& name : names)
    {
        const auto full = path + "/" + name;
        struct stat info = {};
        ::lstat (full.c_str(), &info);

        // The mode number holds the file type as well as the permissions. The modification time
        // goes down to nanoseconds, so a rewrite within the same second can still show.
        std::string line = relative + name + " mode " + std::to_string (info.st_mode) + " size "
                           + std::to_string (info.st_size) + " time " + std::to_string (info.st_mtim.tv_sec) + "."
                           + std::to_string (info.st_mtim.tv_nsec);
        if (S_ISLNK (info.st_mode))
        {
            char target[4096] {};
            const auto length = ::readlink (full.c_str(), target, sizeof (target) - 1);
            // readlink adds no terminating null and returns -1 on failure, so the length is passed
            // on explicitly and clamped to 0, which gives an empty target.
            line += " -> " + std::string (target, (size_t) std::max ((ssize_t) 0, length));
        }
        into.push_back (line);

        if (S_ISDIR (info.st_mode))
            collect (full, relative + name + "/", into);
    }
}
} // namespace

HostileFolder::HostileFolder() = default;

HostileFolder::~HostileFolder()
{
    removeTree (getFolder().getFullPathName().toStdString());
}

void HostileFolder::populate (const juce::StringArray& extensions, const juce::String& subfolder)
{
    auto folder = subfolder.isEmpty() ? getFolder() : getFolder().getChildFile (subfolder);
    folder.createDirectory();
    const auto base = folder.getFullPathName().toStdString() + "/";

    // The fixed seed makes the 300 garbage bytes the same on every run.
    juce::Random random (36);
    std::string garbage (300, '\0');
    for (auto& c : garbage)
        c = (char) random.nextInt (256);

    for (const auto& extensionText : extensions)
    {
        const auto extension = extensionText.toStdString();
        const auto pipe = base + "pipe" + extension;
        // Fails when the pipe already exists, so an extension can be added only once to the same
        // folder.
        ASSERT_EQ (::mkfifo (pipe.c_str(), 0644), 0) << pipe;
        ASSERT_EQ (::symlink (pipe.c_str(), (base + "pipelink" + extension).c_str()), 0);
        ASSERT_EQ (::symlink ("/dev/zero", (base + "zero" + extension).c_str()), 0);
        ASSERT_EQ (::symlink ((base + "nowhere/missing" + extension).c_str(), (base + "dangling" + extension).c_str()), 0);
        // symlink does not check its target, so loopA can point at loopB before that exists.
        // Resolving either one then goes round in a circle.
        ASSERT_EQ (::symlink ((base + "loopB" + extension).c_str(), (base + "loopA" + extension).c_str()), 0);
        ASSERT_EQ (::symlink ((base + "loopA" + extension).c_str(), (base + "loopB" + extension).c_str()), 0);
        ASSERT_EQ (::mkdir ((base + "folder" + extension).c_str(), 0755), 0);

        writeBytes (base + EmptyStem + extension, {});
        writeBytes (base + GarbageStem + extension, garbage);
        writeBytes (base + "bad\xff\xfe" + "name" + extension, garbage);
        writeBytes (base + "new\nline" + extension, garbage);

        const auto sparse = base + "sparse" + extension;
        writeBytes (sparse, {});
        // Extends the empty file without writing data: it reports 300 MB but takes up next to no
        // disk space where sparse files are supported.
        ASSERT_EQ (::truncate (sparse.c_str(), (off_t) SparseSize), 0);
    }
}

std::vector<std::string> HostileFolder::snapshot() const
{
    std::vector<std::string> entries;
    collect (getFolder().getFullPathName().toStdString(), {}, entries);
    // readdir promises no order, so sorting is what makes two snapshots comparable.
    std::sort (entries.begin(), entries.end());
    return entries;
}
