#pragma once

#include "PresetBlock.h"
#include <optional>

/** A number of a preset file that the block cannot hold as the file states it, or that a
    device of the model cannot take: where it goes, the number and the values allowed there. */
struct PresetValueProblem
{
    int mRow = -1; // row of the model's parameter table; -1 for a number no row receives
    juce::String mRowName; // the row's name in the table
    juce::String mPart; // "side A", "channel B"... where the model has two; empty otherwise
    juce::String mKey; // the file's key, for a number no row receives
    int mInstance = -1; // the key's instance; -1 for the header
    juce::int64 mValue = 0;
    int mMinimum = 0;
    int mMaximum = 0;

    /** "Row 2 "PwAmp Model" (channel A) holds 76, outside 0 to 7.", or for a number no row
        receives: "Key "PRS_SOLO" of instance 0 holds 300, outside -128 to 127." */
    juce::String describe() const;
};

/** Goes through the values that the block would send to a device of the model (the values
    the model's preset transfer builds from it) and returns the first one that lies outside the
    device values of its row: 0 up to the row's span in the model's table, 0 to 127 for a
    percentage. A value is judged as the file stated it (stated, from the block's loadFile),
    not as the block's byte cut it or read it as "no value"; a byte the file left out, or
    marked as having no value, sends the row's default. Then any other number of the file that
    the block could not hold is refused. Nothing for a block that fits, and for no model
    nothing but the numbers the block could not hold. */
std::optional<PresetValueProblem> findValueOutOfRange (const PresetBlock& block, DeviceModel model, const PresetFileValues& stated = {});

/** Reads a preset file as PresetBlock::loadFile does (any format), then refuses it when it
    holds a number the block cannot hold or the model's device cannot take, with a message that
    names the file, the row and the file's own number. A refused file leaves the block as it
    was. */
PresetLoadResult loadPresetFileFor (PresetBlock& block, const juce::File& file, DeviceModel model);
