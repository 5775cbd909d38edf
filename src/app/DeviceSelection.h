#pragma once

#include "device/DeviceRecords.h"
#include <vector>

class CentralModel;

/** The index of the device with this serial in the table, or -1 when it is not there. */
int findDevice (const std::vector<DeviceEntry>& devices, const juce::String& serial);

/** The Page keys' step from the selected device: +1 the next entry, -1 the previous one,
    wrapping around. -1 when there is nothing to step to: one device or none, or the selected
    device is not in the table. */
int stepDevice (const std::vector<DeviceEntry>& devices, const juce::String& selectedSerial, int step);

/** Forgets the connected device, selects this one and asks the supervisor to connect to it. */
void selectDevice (CentralModel& model, const DeviceEntry& device);
