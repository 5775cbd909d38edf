#pragma once

#include "device/DeviceWriterThread.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include <memory>

/** The writer thread's object, scanned by hand or run, with its handshake in view. */
class ScannedWriter : public DeviceWriterThread
{
public:
    bool isAwaitingAcknowledge() const { return mAwaitingAck; }
};

/** A central model with one simulated device of a model selected, on a simulated HID layer. */
class WriterDeviceFixture : public CentralModelFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Replaces the device by a new one of the model and selects it as the supervisor would. */
    void selectDevice (DeviceModel model);

    /** A buffer of size bytes counting up from start. */
    static std::shared_ptr<const juce::MemoryBlock> makeData (int size, int start = 0);

    std::shared_ptr<SimulatedHidBackend> mBackend;
    std::shared_ptr<SimulatedDevice> mDevice;
};
