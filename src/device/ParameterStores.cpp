#include "ParameterStores.h"
#include "ModelProfile.h"

std::atomic<int> gParameters[ParameterStoreSize];
std::atomic<int> gPresetParameters[ParameterStoreSize];
std::atomic<int> gStatusValues[ParameterStoreSize];

namespace
{
bool isValidIndex (int index) { return index >= 0 && index < ParameterStoreSize; }
} // namespace

void ParameterTransforms::store (std::atomic<int>* store, DeviceModel model, int value, int index)
{
    if (! isValidIndex (index))
        return;

    const auto& profile = getModelProfile (model);

    if (profile.isInvertedRow (index))
    {
        store[index] = (value == 0) ? 1 : 0;
        return;
    }

    if (auto* split = profile.findSplitValueRow (index))
    {
        if (value == 0)
        {
            store[split->mSwitchRow] = 0;
            store[split->mValueRow] = 0;
        }
        else if (value > 0)
        {
            store[split->mSwitchRow] = 1;
            store[split->mValueRow] = value - 1;
        }
        else
        {
            store[split->mValueRow] = value;
        }
        return;
    }

    store[index] = value;
}

int ParameterTransforms::toDeviceForm (const std::atomic<int>* store, DeviceModel model, int index)
{
    if (! isValidIndex (index))
        return -1;

    const auto& profile = getModelProfile (model);

    if (profile.isInvertedRow (index))
        return store[index] == 0 ? 1 : 0;

    // Split rows never compare equal, so a queued value for them is always sent.
    if (profile.isSplitRow (index))
        return -1;

    return store[index];
}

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
    for (int i = 0; i < ParameterStoreSize; ++i)
    {
        gParameters[i] = -1;
        gPresetParameters[i] = -1;
        gStatusValues[i] = -1;
    }
    return true;
}();
} // namespace
