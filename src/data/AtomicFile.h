#pragma once

#include <juce_core/juce_core.h>

/** Writes a whole file through a temporary file in the same folder, renamed over the target
    only when everything was written: a failed write leaves the old file as it was. */
namespace AtomicFile
{
bool write (const juce::File& target, const void* data, size_t size);
bool write (const juce::File& target, const juce::MemoryBlock& data);
bool writeText (const juce::File& target, const juce::String& text);
} // namespace AtomicFile
