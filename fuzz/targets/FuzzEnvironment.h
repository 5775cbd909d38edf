#pragma once

#include "data/AtomicFile.h"
#include <juce_core/juce_core.h>

/** What every harness runs in: a scratch folder of the process, outside which no folder can be
    created; messages that go nowhere instead of modal windows; and the check of a property. */
namespace FuzzEnvironment
{
/** The process's scratch folder under the temporary folder, made on first use (which also
    sets up the rest of the environment) and deleted when the process exits normally. */
const juce::File& scratchFolder();

/** An empty folder of that name in the scratch folder. */
juce::File freshFolder (const juce::String& name);

/** Creates or replaces file with exactly these bytes (an empty input gives an empty file);
    false when the folder cannot hold a file of that name. */
bool writeFile (const juce::File& file, const void* data, size_t size);

/** Writes a file as the program does (through a temporary file, without waiting for the
    disk, which a harness has no need of); false when it could not be written. */
bool writeWhole (const FileWrite& file);

/** The input written as "input" with that extension into a fresh folder of that name. */
juce::File inputFile (const juce::String& folderName, const juce::String& extension, const void* data, size_t size);

/** A property of the reader that must hold: otherwise prints it and aborts, which libFuzzer
    records as a finding and the corpus test as a failure. */
void check (bool condition, const char* property);
} // namespace FuzzEnvironment
