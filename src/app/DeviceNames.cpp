/*
 * Builds the window title and Device menu texts from a device's model and name, leaving out the
 * separator when the model has no display name.
 */
#include "DeviceNames.h"
#include "DeviceSelection.h"
#include "device/CentralModel.h"

juce::String makeWindowTitle (DeviceModel model, const juce::String& deviceName)
{
    if (deviceName.isEmpty())
        return "Corvane Telvo ";

    const auto modelName = getModelDisplayName (model);
    return "Corvane " + (modelName.isEmpty() ? juce::String() : modelName + " - ") + deviceName;
}

juce::String makeSelectedDeviceTitle (const CentralModel& model)
{
    const auto devices = model.getDevices();
    const int index = findDevice (devices, model.getSerial());
    // A selected serial that is not in the table gives an empty name, which makeWindowTitle turns
    // into its fallback title.
    return index < 0 ? makeWindowTitle (DeviceModel::None, {})
                     : makeWindowTitle (devices[(size_t) index].mModel, devices[(size_t) index].mName);
}

juce::String makeDeviceMenuText (const DeviceEntry& device)
{
    const auto modelName = getModelDisplayName (device.mModel);
    return device.mName + (modelName.isEmpty() ? juce::String() : " - " + modelName);
}
