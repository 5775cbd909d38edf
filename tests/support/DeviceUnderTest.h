#pragma once

#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include <initializer_list>
#include <memory>
#include <vector>

/** One simulated device with a connection open that plays the host, driven report by report. */
class DeviceUnderTest
{
public:
    explicit DeviceUnderTest (DeviceModel model, DeviceMode mode = DeviceMode::Normal);

    void write (const HidReport& report);
    void command (std::initializer_list<int> bytes);

    /** Everything the device has sent since the last call, periodic status left out. */
    std::vector<HidReport> received();

    /** The type byte of each report. */
    static std::vector<int> types (const std::vector<HidReport>& reports);

    /** The device's value of a parameter store row. */
    int value (int row) const;

    DeviceModel mModel;
    std::shared_ptr<SimulatedDevice> mDevice;
    SimulatedHidBackend mBackend;
    std::unique_ptr<HidHandle> mHandle;
};
