/*
 * Checks how the program finds, keeps and regains its connection to a device, with simulated
 * devices behind the HID backend. Each test plugs in its devices, then fetches the supervisor
 * through model() and runs the message loop until the supervisor, reader and writer agree on a
 * device. Unplugging, silence or a new serial then disturbs the connection. The tests wait in real
 * time, so their timeouts are upper limits and a wait ends as soon as its condition holds.
 */
#include "device/Clock.h"
#include "device/MainTraitement.h"
#include "device/Win32USBList.h"
#include "device/Win32USBThread.h"
#include "device/Win32USBThreadR.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include <juce_events/juce_events.h>

namespace
{
constexpr int ThreadStopWaitMs = 3000;

/** The program's supervisor, reader and writer on the message loop and in real time, against
    simulated devices. */
class ConnectionTest : public ::testing::Test
{
protected:
    // The options and the simulated backend are in place before a test first calls model(), so the
    // supervisor starts out with them.
    void SetUp() override
    {
        MainTraitement::resetForTests();
        MainTraitement::setOptions ({ mFolder.getFolder(), true });
        HidBackend::install (mBackend);
    }

    void TearDown() override
    {
        // The threads are released first, while the supervisor and the backend they work with
        // still exist. The options and the backend are set back last, so nothing from this test
        // reaches the next.
        Win32USBThreadR::releaseAll (ThreadStopWaitMs);
        Win32USBThread::releaseAll (ThreadStopWaitMs);
        Win32USBList::deleteInstance();
        MainTraitement::resetForTests();
        MainTraitement::setOptions ({});
        HidBackend::install (nullptr);
    }

    // The backend and the test share the device, so the test can unplug, silence or alter it while
    // the program is using it.
    std::shared_ptr<SimulatedDevice> plug (DeviceModel model, int index = 0)
    {
        auto device = SimulatedDevice::create (model, index);
        mBackend->addDevice (device);
        return device;
    }

    /** Runs the message loop (and so the supervisor's timers) until the condition holds. */
    bool runUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        // The condition is checked before the clock, so one that already holds succeeds at once.
        // Between checks the loop runs in slices of 10 ms.
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return true;
    }

    /** Both threads have this device open and the reader has had a report from it. */
    bool isConnectedTo (const std::shared_ptr<SimulatedDevice>& device)
    {
        // The supervisor and either thread can be absent while a connection is being made or
        // replaced, so all three are checked for null before use.
        auto* model = MainTraitement::getInstance();
        auto* reader = Win32USBThreadR::getInstance (false);
        auto* writer = Win32USBThread::getInstance (false);

        // The serial is compared with the one the device has now, so after a change of serial the
        // old connection no longer counts.
        return model != nullptr && reader != nullptr && writer != nullptr
               && model->getSerial() == device->getInfo().mSerial
               && reader->mDeviceOpen && writer->mDeviceOpen && reader->mFirstReportTime != 0
               && reader->getSerial() == device->getInfo().mSerial;
    }

    bool connects (const std::shared_ptr<SimulatedDevice>& device, int timeoutMs)
    {
        return runUntil ([&]
                         { return isConnectedTo (device); },
                         timeoutMs);
    }

    /** Lets the connection stand for a few supervisor ticks, so its last good time is fresh. */
    void keepConnected (const std::shared_ptr<SimulatedDevice>& device)
    {
        const auto since = Clock::nowMs();
        // With a start at 10000 ms, the last good time has to pass 10200.
        EXPECT_TRUE (runUntil ([&]
                               { return model().mLastOkTime > since + 200; },
                               2000));
        EXPECT_TRUE (isConnectedTo (device));
    }

    MainTraitement& model() { return *MainTraitement::getInstance(); }

    TemporaryFolder mFolder;
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
};
} // namespace

TEST_F (ConnectionTest, FirstConnectionToTheFirstDevice)
{
    auto pello = plug (DeviceModel::Pello);
    plug (DeviceModel::HR310, 1);
    // The result is dropped: the call is made to fetch the supervisor once both devices are
    // plugged in.
    model();

    ASSERT_TRUE (connects (pello, 5000));
    EXPECT_EQ (model().mDeviceCount.load(), 2);
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::Pello);
    EXPECT_EQ (model().getDeviceName(), pello->getInfo().mName);
    EXPECT_TRUE (runUntil ([&]
                           { return model().mDeviceMode == DeviceMode::Normal; },
                           2000));
    EXPECT_FALSE (model().mReconnectRequested);
}

TEST_F (ConnectionTest, UnpluggedDeviceComesBackWhenReplugged)
{
    auto ks = plug (DeviceModel::KS640);
    model();
    ASSERT_TRUE (connects (ks, 5000));
    keepConnected (ks);
    // Kept only to compare addresses later, never to reach the reader, which may be gone by then.
    auto* firstReader = Win32USBThreadR::getInstance (false);

    ks->unplug();
    ASSERT_TRUE (runUntil ([&]
                           { return ! isConnectedTo (ks); },
                           3000));

    // Long enough for the retries to give way to searching.
    runUntil ([]
              { return false; },
              5000);
    EXPECT_FALSE (isConnectedTo (ks));
    EXPECT_EQ (model().mDeviceCount.load(), 0);
    // The serial of the lost device is kept although the device count is 0.
    EXPECT_EQ (model().getSerial(), ks->getInfo().mSerial);

    // The enabled threads keep trying and open it again; the table follows once connected.
    ks->replug();
    ASSERT_TRUE (connects (ks, 5000));
    EXPECT_NE (Win32USBThreadR::getInstance (false), firstReader);
    EXPECT_TRUE (runUntil ([&]
                           { return model().mDeviceCount == 1; },
                           2000));
}

TEST_F (ConnectionTest, SilentHR310IsReconnected)
{
    auto hr = plug (DeviceModel::HR310);
    model();
    ASSERT_TRUE (connects (hr, 5000));
    ASSERT_TRUE (runUntil ([&]
                           { return model().mDeviceMode == DeviceMode::Normal; },
                           3000));
    // A different reader address later on shows that the silent connection was given up, although
    // the device was never unplugged.
    auto* silencedReader = Win32USBThreadR::getInstance (false);

    hr->setSilent (true);
    ASSERT_TRUE (runUntil ([&]
                           { return Win32USBThreadR::getInstance (false) != silencedReader; },
                           9000));

    hr->setSilent (false);
    EXPECT_TRUE (connects (hr, 9000));
}

TEST_F (ConnectionTest, DeviceRestartingUnderANewSerialIsFollowed)
{
    auto orlo = plug (DeviceModel::Orlo);
    model();
    ASSERT_TRUE (connects (orlo, 5000));
    keepConnected (orlo);

    // A serial written into the device takes effect when it restarts.
    orlo->unplug();
    // Changed while the device is unplugged, so it comes back with a serial the supervisor has not
    // seen. This wait gets 12 seconds, the longest here.
    orlo->withState ([] (SimulatedDeviceState& state)
                     { state.mSerial = "77001234"; });
    orlo->replug();

    ASSERT_TRUE (connects (orlo, 12000));
    EXPECT_EQ (model().getSerial(), "77001234");
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::Orlo);
}
