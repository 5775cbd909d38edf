/*
 * Turns a device model into the text shown for it; None, or a value outside the enum, gives an
 * empty string.
 */
#include "DeviceModel.h"

juce::String getModelDisplayName (DeviceModel model)
{
    switch (model)
    {
        case DeviceModel::Pello:
            return "Pello";
        case DeviceModel::Orlo:
            return "Orlo";
        case DeviceModel::HR310:
            return "HR-310";
        case DeviceModel::KS640:
            return "KS-640";
        case DeviceModel::None:
            break;
    }

    return {};
}
