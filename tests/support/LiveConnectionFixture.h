#pragma once

#include "device/CentralModel.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include <functional>

/** The program's supervisor, reader and writer on the message loop and in real time, against
    simulated devices. */
class LiveConnectionFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<SimulatedDevice> plug (DeviceModel model, int index = 0);

    /** Runs the message loop (and so the supervisor's timers) until the condition holds. */
    bool runUntil (const std::function<bool()>& condition, int timeoutMs);

    /** Both threads have this device open and the reader has had a report from it. */
    bool isConnectedTo (const std::shared_ptr<SimulatedDevice>& device);
    bool connects (const std::shared_ptr<SimulatedDevice>& device, int timeoutMs);

    /** Lets the connection stand for a few supervisor ticks, so its last good time is fresh. */
    void keepConnected (const std::shared_ptr<SimulatedDevice>& device);

    CentralModel& model() { return *CentralModel::getInstance(); }

    TemporaryFolder mFolder;
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
};
