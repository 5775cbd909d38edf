/*
 * Runs the real reader and writer threads against a simulated device. plug() installs the backend,
 * then connect() copies the device's identity into the model and enables the threads, so plug()
 * has to come first. TearDown() stops the threads before it removes the backend and the model.
 */
#include "DeviceThreadsFixture.h"
#include "device/Clock.h"
#include "device/DeviceLink.h"

namespace
{
constexpr int OpenWaitMs = 2000;
constexpr int ThreadStopWaitMs = 3000;
} // namespace

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // Tested before the clock, so a condition that already holds succeeds even with a timeout of
    // 0.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}

void DeviceThreadsFixture::TearDown()
{
    // The clock may only be swapped while no device thread runs.
    releaseDeviceLink (ThreadStopWaitMs);
    Clock::resetForTests();
    HidBackend::install (nullptr);
    CentralModelFixture::TearDown();
}

void DeviceThreadsFixture::plug (DeviceModel deviceModel)
{
    mDevice = SimulatedDevice::create (deviceModel);
    mBackend = std::make_shared<SimulatedHidBackend>();
    mBackend->addDevice (mDevice);
    HidBackend::install (mBackend);
}

bool DeviceThreadsFixture::connect()
{
    auto& central = model();
    const auto info = mDevice->getInfo();
    central.setSerial (info.mSerial);
    central.setDeviceName (info.mName);
    central.mDeviceModel = mDevice->getState().mModel;

    mReader = DeviceReaderThread::getInstance (false);
    mWriter = DeviceWriterThread::getInstance (false);
    if (mReader == nullptr || mWriter == nullptr)
        return false;

    // Reached with both threads at hand, so neither is enabled alone.
    mReader->mEnabled = true;
    mWriter->mEnabled = true;
    // Each thread reports its own opening, hence the wait for both flags.
    return waitUntil ([this]
                      { return mReader->mDeviceOpen && mWriter->mDeviceOpen; },
                      OpenWaitMs);
}
