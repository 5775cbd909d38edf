/*
 * Converts values between the device's form and the form a parameter store keeps, with the model's
 * profile choosing the rule for each row. store() flips inverted rows and spreads a split value
 * over a switch row and a value row; toDeviceForm() gives a row back as the device states it.
 */
#include "ParameterTransforms.h"
#include "ModelProfile.h"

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
            // 0 stands for off, so the values above it move down by one: 5 is kept as switch 1 and
            // value 4.
            store[split->mSwitchRow] = 1;
            store[split->mValueRow] = value - 1;
        }
        else
        {
            // A negative value leaves the switch row as it was.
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
