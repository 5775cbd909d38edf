/*
 * Writes test files through AtomicFile on the calling thread, and waits for the model's own queued
 * writes by running the message loop.
 */
#include "FileWrites.h"
#include "MessageLoopWaits.h"
#include "device/CentralModel.h"

bool writeNow (const FileWrite& file)
{
    return AtomicFile::writeSynced (file) == AtomicFile::Outcome::Written;
}

bool writePresetFile (const PresetBlock& block, const juce::File& file)
{
    return writeNow (FileWrite::ofText (file, block.toFileText()));
}

bool writeLog (const SerialLog& log)
{
    const auto file = log.toFileWrite();
    return file.has_value() && writeNow (*file);
}

bool filesWritten (CentralModel& model)
{
    // Shared with the callback, which may still run after the wait has given up and this function
    // has returned.
    auto done = std::make_shared<bool> (false);
    model.getFileFlusher().afterQueued ([done]
                                        { *done = true; });
    return runMessagesUntil ([done]
                             { return *done; });
}
