#pragma once

#include "device/DeviceWriterThread.h"
#include "support/LiveConnectionFixture.h"

/** A live connection to one simulated device, ready for impulse transfers. */
class ImpulseTransferFixture : public LiveConnectionFixture
{
protected:
    // Deadlines a loaded machine never reaches: they end only a stuck link or transfer.
    static constexpr int ConnectMs = 60000;
    static constexpr int TransferMs = 90000;
    static constexpr int QuietMs = 300;

    /** Plugs a device of the model, connects and waits until the writer is idle; the host log
        is then cleared. */
    void connect (DeviceModel deviceModel);

    /** The device has received count transfers in all and the writer is idle again. */
    bool deviceReceives (size_t count);

    /** No transfer report reaches the device for a while. */
    void expectNothingSent();

    std::shared_ptr<SimulatedDevice> mDevice;
    DeviceWriterThread* mWriter = nullptr;
};
