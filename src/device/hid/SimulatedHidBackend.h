#pragma once

#include "HidBackend.h"
#include <atomic>
#include <mutex>

class SimulatedDevice;

/** HID devices that live in the program: the devices of `--simulate` and of the tests.
    Besides the simulated devices it can list plain foreign devices, which enumerate but
    cannot be opened. */
class SimulatedHidBackend : public HidBackend
{
public:
    void addDevice (std::shared_ptr<SimulatedDevice> device);
    void removeDevice (const std::shared_ptr<SimulatedDevice>& device);
    void addForeignDevice (const HidDeviceInfo& info);
    std::vector<std::shared_ptr<SimulatedDevice>> getDevices() const;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidHandle> open (const juce::String& path) override;

    /** Every opening of a handle blocks this long first, as a device that is slow to open. */
    void setOpenDelayMs (int delayMs) { mOpenDelayMs = delayMs; }

private:
    std::atomic<int> mOpenDelayMs { 0 };
    mutable std::mutex mLock;
    std::vector<std::shared_ptr<SimulatedDevice>> mDevices;
    std::vector<HidDeviceInfo> mForeignDevices;
};
