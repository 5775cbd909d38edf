/*
 * Plugs simulated devices into a live connection and checks which one the model ends up connected
 * to through start-up, unplugging, silence and a changed serial. Each test plugs its devices
 * before it calls model(), then waits for conditions with deadlines in milliseconds, since the
 * connection is made while the test runs. Where a reconnection could be mistaken for the old
 * connection, a count of created readers taken beforehand shows that a new one was made.
 */
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceEnumerator.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/LiveConnectionFixture.h"
#include <juce_events/juce_events.h>

using ConnectionTest = LiveConnectionFixture;

TEST_F (ConnectionTest, FirstConnectionToTheFirstDevice)
{
    auto pello = plug (DeviceModel::Pello);
    plug (DeviceModel::HR310, 1);
    model();

    ASSERT_TRUE (connects (pello, 5000));
    // Counts both plugged devices, though only the first is connected.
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
    const auto readersBefore = DeviceReaderThread::getCreatedCount();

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
    // The serial outlives the connection: with no device counted, the model still holds that of
    // the unplugged one.
    EXPECT_EQ (model().getSerial(), ks->getInfo().mSerial);

    // The enabled threads keep trying and open it again; the table follows once connected.
    ks->replug();
    ASSERT_TRUE (connects (ks, 5000));
    EXPECT_GT (DeviceReaderThread::getCreatedCount(), readersBefore);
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
    // Taken once the device is in Normal mode, so readers created before that do not count: from
    // 3, only 4 or more ends the wait below.
    const auto readersBefore = DeviceReaderThread::getCreatedCount();

    hr->setSilent (true);
    ASSERT_TRUE (runUntil ([&]
                           { return DeviceReaderThread::getCreatedCount() > readersBefore; },
                           9000));

    // Ends only after a new reader exists, so the replacement happens while the device is still
    // silent.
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
    // Changed between unplug and replug, so the device returns already carrying the new serial.
    orlo->withState ([] (SimulatedDeviceState& state)
                     { state.mSerial = "77001234"; });
    orlo->replug();

    ASSERT_TRUE (connects (orlo, 12000));
    EXPECT_EQ (model().getSerial(), "77001234");
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::Orlo);
}
