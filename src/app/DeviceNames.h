#pragma once

#include "device/DeviceRecords.h"
#include <juce_core/juce_core.h>

/** The main window's title for the selected device: "Corvane " + model + " - " + name, or
    "Corvane Telvo " while no name is known. */
juce::String makeWindowTitle (DeviceModel model, const juce::String& deviceName);

/** A Device menu item: the device's name + " - " + its model. */
juce::String makeDeviceMenuText (const DeviceEntry& device);
