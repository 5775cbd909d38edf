/*
 * Runs the program's shut-down against a main component joined to a simulated HR-310 and checks
 * what it leaves: the queued command has reached the device, the writer and the central model are
 * gone, and the configuration is on disk. The fixture installs the simulated backend before it
 * builds the component, and removes it only after the component and the device link are released.
 */
#include "app/DeviceSelection.h"
#include "app/MainComponent.h"
#include "app/ShutDown.h"
#include "device/DeviceLink.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"
#include "device/QuitFlag.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/protocol/DeviceProtocol.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include <gtest/gtest.h>

namespace
{
constexpr int ConnectWaitMs = 3000;

bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is tested before the first sleep and after each one. Only the 5 ms sleeps are
    // counted, so the real wait can be longer than timeoutMs.
    for (int waited = 0; ! condition(); waited += 5)
    {
        if (waited > timeoutMs)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

bool hostSent (const SimulatedDevice& device, std::initializer_list<int> bytes)
{
    for (const auto& report : device.getHostLog())
    {
        // Matching starts at index 1 and leaves out the first byte of the report. Bytes after the
        // given ones are not compared, so a report matches by its beginning.
        int offset = 1;
        bool same = true;
        for (int byte : bytes)
            same = same && report[(size_t) offset++] == byte;
        if (same)
            return true;
    }
    return false;
}

constexpr int CommandReport = 4;
} // namespace

/** A main component over the real reader and writer, connected by hand (as the supervisor
    would) to a simulated HR-310. */
class MainComponentConnected : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        HidBackend::install (mBackend);
        mBackend->addDevice (mDevice);
        mComponent = std::make_unique<MainComponent> ([] {});
    }

    void TearDown() override
    {
        mComponent = nullptr;
        releaseDeviceLink (2000);
        HidBackend::install (nullptr);
        CentralModelFixture::TearDown();
    }

    void connect()
    {
        selectDevice (model(), { DeviceModel::HR310, mDevice->getInfo().mSerial, mDevice->getInfo().mName });
        auto* reader = DeviceReaderThread::getInstance (false);
        auto* writer = DeviceWriterThread::getInstance (false);
        reader->mEnabled = true;
        writer->mEnabled = true;
        // The first report shows that the device is really talking, which open handles alone would
        // not.
        ASSERT_TRUE (waitFor ([&]
                              { return reader->mDeviceOpen && writer->mDeviceOpen && reader->mFirstReportTime != 0; },
                              ConnectWaitMs));
        // Drops what was sent while connecting, so that a later match comes from the test's own
        // commands.
        mDevice->clearHostLog();
    }

    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
    std::shared_ptr<SimulatedDevice> mDevice = SimulatedDevice::create (DeviceModel::HR310);
    std::unique_ptr<MainComponent> mComponent;
};

TEST_F (MainComponentConnected, ShutDownSendsWhatIsPendingStopsEverythingAndSavesTheConfiguration)
{
    connect();
    model().mUpdateAlert = false; // reaches Telvo.cfg only through the final save

    // What a page in manager mode queues as it is deleted.
    const int leaveManagerMode = static_cast<int> (DeviceCommand::LeaveManagerMode);
    DeviceWriterThread::getInstance (false)->queueCommand ({ leaveManagerMode });
    // The fixture keeps ownership of the component, which is why the same pointer can be passed
    // again below.
    shutDownTelvo (mComponent.get());

    EXPECT_TRUE (hostSent (*mDevice, { CommandReport, leaveManagerMode }));
    EXPECT_TRUE (gQuitRequested);
    EXPECT_EQ (CentralModel::getInstance(), nullptr);
    EXPECT_EQ (DeviceWriterThread::getInstance (false), nullptr);

    auto config = juce::parseXML (baseFolder().getChildFile ("Telvo.cfg"));
    ASSERT_NE (config, nullptr);
    ASSERT_NE (config->getChildByName ("UpdateAlert"), nullptr);
    // The fallback of -1 tells a missing attribute from a saved false, which reads as 0.
    EXPECT_EQ (config->getChildByName ("UpdateAlert")->getIntAttribute ("value", -1), 0);

    // A second quit request finds nothing left to do.
    shutDownTelvo (mComponent.get());
    EXPECT_EQ (CentralModel::getInstance(), nullptr);
}
