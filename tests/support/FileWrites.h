#pragma once

#include "data/AtomicFile.h"
#include "data/PresetBlock.h"
#include "data/SerialLog.h"

class CentralModel;

/** Files a test sets up, written at once on the test's thread, as the flusher writes them. */
bool writeNow (const FileWrite& file);
bool writePresetFile (const PresetBlock& block, const juce::File& file);
/** False for an unreadable log, which is never rewritten. */
bool writeLog (const SerialLog& log);

/** Runs the message loop until every file the model's flusher was given so far is written and
    its answer given; false past the deadline. */
bool filesWritten (CentralModel& model);
