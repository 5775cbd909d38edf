#pragma once

#include <functional>
#include <juce_core/juce_core.h>

/** Writes a whole file through a temporary file in the same folder, renamed over the target
    only when everything was written: a failed write leaves the old file as it was. Nothing
    waits for the disk here: a file that must be kept is handed to flushWritten (through
    FileFlusher, off the message thread) once written. */
namespace AtomicFile
{
bool write (const juce::File& target, const void* data, size_t size);
bool write (const juce::File& target, const juce::MemoryBlock& data);
bool writeText (const juce::File& target, const juce::String& text);

/** Puts these written files on the disk, then their folders (which hold the renames): each
    is synced on its own, never the whole file system. Returns the files that could not be
    confirmed, a file whose folder failed included; empty when all were. It waits for the
    disk: never on the message thread. */
juce::Array<juce::File> flushWritten (const juce::Array<juce::File>& files);

/** Tests only: replaces the sync of one file or folder (true: it is on the disk); null gives
    the real one back. */
void setSyncForTests (std::function<bool (const juce::File&)> sync);
} // namespace AtomicFile
