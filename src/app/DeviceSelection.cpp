/*
 * Finds, steps through and selects devices by their serial in the device table.
 */
#include "DeviceSelection.h"
#include "device/CentralModel.h"

int findDevice (const std::vector<DeviceEntry>& devices, const juce::String& serial)
{
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].mSerial == serial)
            return (int) i;

    return -1;
}

int stepDevice (const std::vector<DeviceEntry>& devices, const juce::String& selectedSerial, int step)
{
    const int count = (int) devices.size();
    if (count < 2)
        return -1;

    const int selected = findDevice (devices, selectedSerial);
    if (selected < 0)
        return -1;

    // Adding count keeps a step back from the first entry in range: with 3 devices, 0 - 1 gives 2.
    return ((selected + step) % count + count) % count;
}

void selectDevice (CentralModel& model, const DeviceEntry& device)
{
    model.resetAndSelect (device);
    // Set last, so that the reconnect finds the new selection.
    model.mReconnectRequested = true;
}
