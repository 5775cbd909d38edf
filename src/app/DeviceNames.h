#pragma once

#include "device/DeviceRecords.h"
#include <juce_core/juce_core.h>

class CentralModel;

/** The main window's title for the selected device: "Corvane " + model + " - " + name, or
    "Corvane Telvo " while no name is known. */
juce::String makeWindowTitle (DeviceModel model, const juce::String& deviceName);

/** The title for the selected device, with its model and name taken from one copy of the
    device table (read apart, they could belong to two devices while the selection moves);
    "Corvane Telvo " while the selected device is not in the table. */
juce::String makeSelectedDeviceTitle (const CentralModel& model);

/** A Device menu item: the device's name + " - " + its model. */
juce::String makeDeviceMenuText (const DeviceEntry& device);
