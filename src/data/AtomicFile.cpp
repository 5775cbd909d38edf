#include "AtomicFile.h"
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace
{
std::mutex gSyncLock;
std::function<bool (const juce::File&)> gTestSync;

/** fsync of one file or folder, opened read-only (a folder's sync holds its renames). Never
    blocks in the opening, should something else stand there by now. */
bool syncPath (const juce::File& path)
{
    std::function<bool (const juce::File&)> testSync;
    {
        std::lock_guard<std::mutex> lock (gSyncLock);
        testSync = gTestSync;
    }
    if (testSync != nullptr)
        return testSync (path);

    const int descriptor = ::open (path.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;

    const bool synced = ::fsync (descriptor) == 0;
    ::close (descriptor);
    return synced;
}

// Unbuffered: every write reports its own failure, and nothing is left to flush (the stream's
// flush would also sync the file to the disk, which flushWritten does off the message thread).
constexpr size_t NoBuffer = 0;
} // namespace

bool AtomicFile::write (const juce::File& target, const void* data, size_t size)
{
    if (! target.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile(), NoBuffer);
        if (! out.openedOk())
            return false;

        if (size > 0 && ! out.write (data, size))
            return false;

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool AtomicFile::write (const juce::File& target, const juce::MemoryBlock& data)
{
    return write (target, data.getData(), data.getSize());
}

bool AtomicFile::writeText (const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    return write (target, utf8.getAddress(), utf8.sizeInBytes() - 1);
}

juce::Array<juce::File> AtomicFile::flushWritten (const juce::Array<juce::File>& files)
{
    juce::Array<juce::File> failed, folders;

    for (const auto& file : files)
    {
        folders.addIfNotAlreadyThere (file.getParentDirectory());
        if (! syncPath (file))
            failed.addIfNotAlreadyThere (file);
    }

    for (const auto& folder : folders)
        if (! syncPath (folder))
            for (const auto& file : files)
                if (file.getParentDirectory() == folder)
                    failed.addIfNotAlreadyThere (file);

    return failed;
}

void AtomicFile::setSyncForTests (std::function<bool (const juce::File&)> sync)
{
    std::lock_guard<std::mutex> lock (gSyncLock);
    gTestSync = std::move (sync);
}
