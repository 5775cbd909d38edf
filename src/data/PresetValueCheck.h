#pragma once

#include "PresetBlock.h"
#include <optional>

/** A value that a preset would send and the device cannot take: the row of the model's table
    it goes to, the value and the device values the row allows. */
struct PresetValueProblem
{
    int mRow = -1; // row of the model's parameter table
    juce::String mRowName; // the row's name in the table
    juce::String mPart; // "side A", "channel B"... where the model has two; empty otherwise
    int mValue = 0;
    int mMinimum = 0;
    int mMaximum = 0;

    /** "Row 2 "PwAmp Model" (channel A) holds 76, outside 0 to 7." */
    juce::String describe() const;
};

/** Goes through the values that the block would send to a device of the model (the values
    the model's preset transfer builds from it, in their order) and returns the first one that
    lies outside the device values of its row: 0 up to the row's span in the model's table, 0
    to 127 for a percentage. Nothing for a block every value of which fits, and for no model. */
std::optional<PresetValueProblem> findValueOutOfRange (const PresetBlock& block, DeviceModel model);

/** Reads a preset file as PresetBlock::loadFile does (any format), then refuses it when it
    holds a value the model's device cannot take, with a message that names the file and the
    row. The block has then been read and must not be sent. */
PresetLoadResult loadPresetFileFor (PresetBlock& block, const juce::File& file, DeviceModel model);
