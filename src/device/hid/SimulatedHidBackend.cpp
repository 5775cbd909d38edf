/*
 * Serves in-process devices through the HidBackend interface. open finds a device by path, takes a
 * connection number from it and wraps both in a handle, whose reads and writes go to that device
 * under that number. The device lists are shared state under mLock; the handles never take that
 * lock and keep their device alive by shared ownership.
 */
#include "SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include <chrono>
#include <thread>

namespace
{
class SimulatedHidHandle : public HidHandle
{
public:
    SimulatedHidHandle (std::shared_ptr<SimulatedDevice> device, int connection)
        : mDevice (std::move (device)), mConnection (connection)
    {
    }

    ~SimulatedHidHandle() override { close(); }

    HidReadResult read (juce::uint8* buffer, int timeoutMs) override
    {
        if (mDevice == nullptr)
            return HidReadResult::Gone;
        return mDevice->readReport (mConnection, buffer, timeoutMs);
    }

    bool write (const juce::uint8* buffer) override
    {
        return mDevice != nullptr && mDevice->writeReport (mConnection, buffer);
    }

    void close() override
    {
        if (mDevice != nullptr)
            mDevice->closeConnection (mConnection);
        // Dropping the pointer makes a second close do nothing, so the destructor can follow an
        // explicit close; later reads answer Gone and writes false.
        mDevice = nullptr;
    }

private:
    std::shared_ptr<SimulatedDevice> mDevice;
    int mConnection;
};
} // namespace

void SimulatedHidBackend::addDevice (std::shared_ptr<SimulatedDevice> device)
{
    std::lock_guard<std::mutex> lock (mLock);
    mDevices.push_back (std::move (device));
}

void SimulatedHidBackend::removeDevice (const std::shared_ptr<SimulatedDevice>& device)
{
    std::lock_guard<std::mutex> lock (mLock);
    // Erases each entry that is this same object. A handle still open on it shares ownership, so
    // the device outlives its removal.
    mDevices.erase (std::remove (mDevices.begin(), mDevices.end(), device), mDevices.end());
}

void SimulatedHidBackend::addForeignDevice (const HidDeviceInfo& info)
{
    std::lock_guard<std::mutex> lock (mLock);
    mForeignDevices.push_back (info);
}

std::vector<std::shared_ptr<SimulatedDevice>> SimulatedHidBackend::getDevices() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mDevices;
}

std::vector<HidDeviceInfo> SimulatedHidBackend::enumerate()
{
    std::vector<HidDeviceInfo> result;
    std::lock_guard<std::mutex> lock (mLock);

    // Unplugged devices stay in mDevices and are only skipped here, so they are listed again once
    // isPlugged says so.
    for (auto& device : mDevices)
        if (device->isPlugged())
            result.push_back (device->getInfo());

    for (auto& info : mForeignDevices)
        result.push_back (info);

    return result;
}

std::unique_ptr<HidHandle> SimulatedHidBackend::open (const juce::String& path)
{
    // Outside the lock: a slow opening holds up no enumeration.
    if (const int delayMs = mOpenDelayMs; delayMs > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (delayMs));

    std::lock_guard<std::mutex> lock (mLock);

    for (auto& device : mDevices)
    {
        if (device->getPath() == path)
        {
            // A connection number of 0 is a refusal, so no handle may be built around it.
            const int connection = device->openConnection();
            if (connection == 0)
                return nullptr;
            return std::make_unique<SimulatedHidHandle> (device, connection);
        }
    }

    return nullptr;
}
