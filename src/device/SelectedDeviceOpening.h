#pragma once

#include "data/DeviceModel.h"
#include "hid/HidBackend.h"
#include <memory>

/** The selected device as one of the device threads opened it. */
struct OpenedDevice
{
    std::unique_ptr<HidHandle> mHandle; // null when nothing was opened
    DeviceModel mModel = DeviceModel::None; // the central model's, kept for the whole connection
    juce::String mSerial;
    juce::String mName; // the device's name, or its serial when it has none
};

/** Opens the device whose serial the central model holds, through the HID backend; each device
    thread opens its own handle. */
OpenedDevice openSelectedDevice();
