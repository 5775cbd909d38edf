#include "DeviceNames.h"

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

juce::String makeWindowTitle (DeviceModel model, const juce::String& deviceName)
{
    if (deviceName.isEmpty())
        return "Corvane Telvo ";

    const auto modelName = getModelDisplayName (model);
    return "Corvane " + (modelName.isEmpty() ? juce::String() : modelName + " - ") + deviceName;
}

juce::String makeDeviceMenuText (const DeviceEntry& device)
{
    const auto modelName = getModelDisplayName (device.mModel);
    return device.mName + (modelName.isEmpty() ? juce::String() : " - " + modelName);
}
