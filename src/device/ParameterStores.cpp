/*
 * Keeps three arrays of atomic values, for the edit buffer, the preset and the status, with -1
 * marking a slot without a value. Parameters are stored through ParameterTransforms for the given
 * model, while the raw getters return the slot as it is. Blocks from a device are first mapped to
 * rows and then take the same transforms.
 */
#include "ParameterStores.h"
#include "data/ModelProfile.h"
#include "data/ParameterBlockMap.h"

std::atomic<int> gParameters[ParameterStoreSize];
std::atomic<int> gPresetParameters[ParameterStoreSize];
std::atomic<int> gStatusValues[ParameterStoreSize];

namespace
{
bool isValidIndex (int index) { return index >= 0 && index < ParameterStoreSize; }
} // namespace

void storeParameter (int value, int index, DeviceModel model)
{
    ParameterTransforms::store (gParameters, model, value, index);
}

void storePresetParameter (int value, int index, DeviceModel model)
{
    ParameterTransforms::store (gPresetParameters, model, value, index);
}

int getDeviceParameter (int index, DeviceModel model)
{
    return ParameterTransforms::toDeviceForm (gParameters, model, index);
}

int getRawParameter (int index)
{
    // An index out of range also gives -1, so callers cannot tell it from an empty slot.
    return isValidIndex (index) ? gParameters[index].load() : -1;
}

int getRawPresetParameter (int index)
{
    return isValidIndex (index) ? gPresetParameters[index].load() : -1;
}

int getStatusValue (int index)
{
    return isValidIndex (index) ? gStatusValues[index].load() : -1;
}

void setStatusValue (int value, int index)
{
    if (isValidIndex (index))
        gStatusValues[index] = value;
}

std::atomic<int>* getParameterArray() { return gParameters; }
std::atomic<int>* getPresetParameterArray() { return gPresetParameters; }
std::atomic<int>* getStatusArray() { return gStatusValues; }

void clearParameterStoresForOpening (DeviceModel model)
{
    for (int i = 0; i < ParameterStoreSize; ++i)
    {
        storeParameter (-1, i, model);
        storePresetParameter (-1, i, model);
        setStatusValue (-1, i);
    }
}

namespace
{
// The stores start with no value in them.
const bool gStoresStartEmpty = []
{
    // Static atomics start at zero, which would pass for a real value, so the slots are set to -1
    // during static initialisation.
    for (int i = 0; i < ParameterStoreSize; ++i)
    {
        gParameters[i] = -1;
        gPresetParameters[i] = -1;
        gStatusValues[i] = -1;
    }
    return true;
}();
} // namespace

// A target other than EditBufferBlockTarget goes to the preset store. The caller must supply at
// least as many values as the profile gives for the part.
void applyParameterBlock (DeviceModel model, int part, const int* values, int target)
{
    auto* store = target == EditBufferBlockTarget ? gParameters : gPresetParameters;
    const auto& profile = getModelProfile (model);
    // Only HR-310 and KS-640 blocks map onto rows; a KS-640 part names one of its channels.
    const bool mapped = isHRFamily (model) && (profile.mChannelCount == 1 || (part >= 0 && part < profile.mChannelCount));
    // An unmapped model or channel gets a count of 0, so nothing is stored.
    const int count = mapped ? profile.blockPartValues (part) : 0;

    for (int k = 0; k < count; ++k)
    {
        int row = 0;

        // Part 0 covers positions from 0; another part continues at HR310BlockFirstPartSize, so
        // its value k = 3 has position HR310BlockFirstPartSize + 3.
        if (model == DeviceModel::HR310)
            row = mapHR310BlockPosition (part == 0 ? k : HR310BlockFirstPartSize + k);
        else
            row = part * profile.mChannelRows + mapKS640BlockPosition (k);

        ParameterTransforms::store (store, model, values[k], row);
    }
}
