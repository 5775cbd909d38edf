#pragma once

#include "data/DeviceModel.h"
#include <juce_core/juce_core.h>
#include <vector>

/** Preset files of every format (".prs" as XML and as the older binary layout 3, ".preset",
    ".pks") that each hold one number a device of a model cannot take or a block cannot hold:
    300, 999 and -5 in a few rows of both instances (the binary layout holds bytes: 200 there).
    Each comes with the line that names its row, or its key where no row of the model receives
    it, as the refusal should give it, written from the model tables, not from the program. */
namespace OutOfRangePresetFiles
{
struct File
{
    juce::String mName; // with its format's extension
    juce::MemoryBlock mContent;
    juce::String mProblem; // "Row 14 "Distance" holds 300, outside 0 to 127."

    juce::File writeInto (const juce::File& folder) const;
};

/** Every such file for a page of the model. */
std::vector<File> forModel (DeviceModel model);
} // namespace OutOfRangePresetFiles
