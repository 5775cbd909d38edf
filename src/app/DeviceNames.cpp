#include "DeviceNames.h"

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
