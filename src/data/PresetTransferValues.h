#pragma once

#include "PresetBlock.h"
#include "PresetRowSource.h"
#include <vector>

/** A value a preset transfer sends, in the device's form, with the row of the model's table it
    goes to. */
struct PresetSentValue
{
    int mRow = -1;
    int mValue = 0;
};

/** What a model's preset transfer builds from a block: every value it sends, in its order, and
    the bytes of the block its rows are read from, in the order it reads them. */
struct PresetTransferValues
{
    std::vector<PresetSentValue> mValues;
    PresetRowSources mSources;

    /** The values the block gives their rows, which the device then holds: the impulse rows
        are left out, as they travel as 0 while the block names its impulse instead. */
    std::vector<PresetSentValue> valuesFromBlock() const;
};

/** The transfer of a block to a device of the model; nothing for no model. */
PresetTransferValues getPresetTransferValues (const PresetBlock& block, DeviceModel model);
