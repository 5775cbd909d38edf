/*
 * Connects the program to simulated devices and waits for the result on the message loop. SetUp
 * gives the model a temporary folder and the simulated backend, plug adds a device to that
 * backend, and the waiting methods then run the loop until model, reader and writer agree on the
 * device. TearDown undoes this in an order that matters.
 */
#include "LiveConnectionFixture.h"
#include "device/Clock.h"
#include "device/DeviceLink.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include <juce_events/juce_events.h>

namespace
{
constexpr int ThreadStopWaitMs = 3000;
} // namespace

void LiveConnectionFixture::SetUp()
{
    CentralModel::resetForTests();
    CentralModel::setOptions ({ mFolder.getFolder(), true });
    HidBackend::install (mBackend);
}

void LiveConnectionFixture::TearDown()
{
    // The link is released first, while the model and the simulated backend it works with are
    // still in place.
    releaseDeviceLink (ThreadStopWaitMs);
    CentralModel::resetForTests();
    CentralModel::setOptions ({});
    HidBackend::install (nullptr);
}

std::shared_ptr<SimulatedDevice> LiveConnectionFixture::plug (DeviceModel deviceModel, int index)
{
    auto device = SimulatedDevice::create (deviceModel, index);
    mBackend->addDevice (device);
    return device;
}

bool LiveConnectionFixture::runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        // The condition is tested before the deadline, so even a timeout of 0 tests it once.
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

bool LiveConnectionFixture::isConnectedTo (const std::shared_ptr<SimulatedDevice>& device)
{
    auto* central = CentralModel::getInstance();
    auto* reader = DeviceReaderThread::getInstance (false);
    auto* writer = DeviceWriterThread::getInstance (false);

    // Model and reader must both name this device's serial: with two devices plugged, a link to
    // the other one does not count.
    return central != nullptr && reader != nullptr && writer != nullptr
           && central->getSerial() == device->getInfo().mSerial
           && reader->mDeviceOpen && writer->mDeviceOpen && reader->mFirstReportTime != 0
           && reader->getSerial() == device->getInfo().mSerial;
}

bool LiveConnectionFixture::connects (const std::shared_ptr<SimulatedDevice>& device, int timeoutMs)
{
    return runUntil ([&]
                     { return isConnectedTo (device); },
                     timeoutMs);
}

void LiveConnectionFixture::keepConnected (const std::shared_ptr<SimulatedDevice>& device)
{
    // With since at 5000, a last good time of 5201 or later ends the wait, so one noted before the
    // call cannot.
    const auto since = Clock::nowMs();
    EXPECT_TRUE (runUntil ([&]
                           { return model().mLastOkTime > since + 200; },
                           30000));
    EXPECT_TRUE (isConnectedTo (device));
}
