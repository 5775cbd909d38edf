#pragma once

#include <functional>
#include <juce_core/juce_core.h>
#include <vector>

/** A whole file to be put in place: where, what, and whether its missing folders are made. */
struct FileWrite
{
    juce::File mTarget;
    juce::MemoryBlock mData;
    bool mCreateFolders = false;

    /** The text as UTF-8, without a terminating zero. */
    static FileWrite ofText (const juce::File& target, const juce::String& text, bool createFolders = false);
};

/** Writes a whole file through a temporary file in the same folder, renamed over the target
    only when everything was written: a failed write leaves the old file as it was. */
namespace AtomicFile
{
enum class Outcome
{
    Written, // on the disk
    NotConfirmed, // in place, but the disk did not confirm it: a crash may still lose it
    NotWritten // not written: the old file stays as it was
};

/** Writes and renames at once, without waiting for the disk: only for files that are read
    back and deleted by their own writer (the 48 kHz images of a transfer). */
bool write (const juce::File& target, const juce::MemoryBlock& data);

/** Puts the files on the disk in the order given: each one's temporary file is written and
    synced, then renamed over its target; then each folder that holds a rename (and the parent
    of each folder made on the way) is synced, once. Each file's outcome, in the same order.
    Waits for the disk: never on the message thread (FileFlusher). */
std::vector<Outcome> writeSynced (const std::vector<FileWrite>& files);
Outcome writeSynced (const FileWrite& file);

/** Puts a temporary file written whole in place as writeSynced does: synced, renamed over its
    target, then the folder synced. Waits for the disk. */
Outcome replaceSynced (const juce::TemporaryFile& temporary);

/** Tests only: replaces the sync of a temporary file (given with the target it stands for) or
    of a folder (given as both); true means it is on the disk. Null gives the real one back. A
    replaced sync is let go only once no call of it is under way any more: whatever it holds
    may go once this returns. */
void setSyncForTests (std::function<bool (const juce::File& path, const juce::File& target)> sync);
} // namespace AtomicFile
