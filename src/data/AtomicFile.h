#pragma once

#include <juce_core/juce_core.h>

/** Writes a whole file through a temporary file in the same folder, renamed over the target
    only when everything was written: a failed write leaves the old file as it was. */
namespace AtomicFile
{
/** When the written data must be on the disk: before the write returns, or once a run of
    writes ends with flushFolder (many files written in a row pay for one flush). */
enum class Durability
{
    Now,
    AtRunEnd
};

bool write (const juce::File& target, const void* data, size_t size, Durability durability = Durability::Now);
bool write (const juce::File& target, const juce::MemoryBlock& data, Durability durability = Durability::Now);
bool writeText (const juce::File& target, const juce::String& text, Durability durability = Durability::Now);

/** Puts what was written into the folder's file system on the disk: one flush for a run of
    AtRunEnd writes. */
void flushFolder (const juce::File& folder);
} // namespace AtomicFile
