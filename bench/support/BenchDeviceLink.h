#pragma once

#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include <juce_core/juce_core.h>

class DeviceWriterThread;

/** A central model in a temporary folder with the program's reader and writer threads on one
    simulated device, torn down at the end. */
class BenchDeviceLink
{
public:
    static constexpr int ThreadStopWaitMs = 3000;
    static constexpr int OpenWaitMs = 5000;

    /** The link to device; isOpen() says whether both threads opened it in time, polled with
        wait (which may run the message loop). */
    BenchDeviceLink (std::shared_ptr<SimulatedDevice> device,
                     const std::function<bool (const std::function<bool()>&, int)>& wait);
    ~BenchDeviceLink();

    bool isOpen() const { return mOpen; }
    SimulatedDevice& getDevice() { return *mDevice; }
    DeviceWriterThread& getWriter() { return *mWriter; }

private:
    juce::File mFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("telvo-bench", "", false);
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
    std::shared_ptr<SimulatedDevice> mDevice;
    DeviceWriterThread* mWriter = nullptr;
    bool mOpen = false;
};
