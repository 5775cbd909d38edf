#pragma once

#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include <functional>

/** Polls until the condition holds (true) or the time is up (false). */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** A central model with one simulated device on a simulated HID layer, and the program's real
    reader and writer threads, which connect() starts as the supervisor would. */
class DeviceThreadsFixture : public CentralModelFixture
{
protected:
    void TearDown() override;

    /** Plugs a new device of the model; call from SetUp. */
    void plug (DeviceModel model);

    /** Selects the device and enables both threads; false unless both have it open in time. */
    bool connect();

    std::shared_ptr<SimulatedDevice> mDevice;
    std::shared_ptr<SimulatedHidBackend> mBackend;
    DeviceReaderThread* mReader = nullptr;
    DeviceWriterThread* mWriter = nullptr;
};
