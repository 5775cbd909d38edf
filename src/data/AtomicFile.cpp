#include "AtomicFile.h"
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Unbuffered: every write reports its own failure, and nothing is left to flush, so the
// stream's flush (which also syncs the file to the disk) is needed only for Durability::Now.
constexpr size_t NoBuffer = 0;
} // namespace

bool AtomicFile::write (const juce::File& target, const void* data, size_t size, Durability durability)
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

        if (durability == Durability::Now)
            out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool AtomicFile::write (const juce::File& target, const juce::MemoryBlock& data, Durability durability)
{
    return write (target, data.getData(), data.getSize(), durability);
}

bool AtomicFile::writeText (const juce::File& target, const juce::String& text, Durability durability)
{
    const auto utf8 = text.toUTF8();
    return write (target, utf8.getAddress(), utf8.sizeInBytes() - 1, durability);
}

void AtomicFile::flushFolder (const juce::File& folder)
{
    const int descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;

    ::syncfs (descriptor);
    ::close (descriptor);
}
