#pragma once

#include <vector>

/** Where a value that a preset block sends comes from: the row of the model's table it goes
    to, and the block position of the byte it is read from. */
struct PresetRowSource
{
    int mRow = -1;
    int mPosition = -1;
};

using PresetRowSources = std::vector<PresetRowSource>;
