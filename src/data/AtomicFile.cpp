#include "AtomicFile.h"

bool AtomicFile::write (const juce::File& target, const void* data, size_t size)
{
    if (! target.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        if (size > 0 && ! out.write (data, size))
            return false;

        out.flush();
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
