#include "device/hid/HidApiBackend.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/protocol/HostReports.h"
#include "device/sim/SimulatedDevice.h"
#include <chrono>
#include <gtest/gtest.h>

namespace
{
using Clock = std::chrono::steady_clock;

// A device has 100 preset slots, and answers a request for their names with one report each.
constexpr int PresetNameReports = 100;
constexpr int AnswerWaitMs = 20000;

HidReport makeReport (juce::uint8 type, juce::uint8 value)
{
    HidReport report {};
    report[1] = type;
    report[2] = value;
    return report;
}

bool requestPresetNames (HidHandle& handle)
{
    const juce::uint8 request[] { (juce::uint8) DeviceCommand::RequestPresetNames };
    return handle.write (buildCommand (request, 1).data());
}

/** Reads the answer to a preset-name request, other reports (the periodic status) skipped,
    each read waiting at most timeoutMs; how many names came before a read found nothing. */
int readPresetNames (HidHandle& handle, int timeoutMs)
{
    int names = 0;
    HidReport report {};
    while (names < PresetNameReports && handle.read (report.data(), timeoutMs) == HidReadResult::Report)
        if (report[1] == (juce::uint8) InReport::PresetName)
            ++names;
    return names;
}

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}
} // namespace

TEST (SimulatedHid, EnumeratesEveryModelAndForeignDevices)
{
    SimulatedHidBackend backend;
    backend.addDevice (SimulatedDevice::create (DeviceModel::Pello));
    backend.addDevice (SimulatedDevice::create (DeviceModel::KS640, 1));

    HidDeviceInfo keyboard;
    keyboard.mPath = "foreign:1";
    keyboard.mVendorId = 0x046d;
    keyboard.mProductId = 0xc31c;
    keyboard.mProduct = "Keyboard";
    backend.addForeignDevice (keyboard);

    const auto devices = backend.enumerate();
    ASSERT_EQ (devices.size(), 3u);
    EXPECT_EQ (devices[0].mVendorId, 0x0483);
    EXPECT_EQ (devices[0].mProductId, 0x5710);
    EXPECT_EQ (devices[0].mManufacturer, "Ambrel Audio Engineering");
    EXPECT_EQ (devices[0].mProduct, "Corvane Pello");
    EXPECT_EQ (devices[1].mProduct, "Corvane KS-640");
    EXPECT_NE (devices[0].mSerial, devices[1].mSerial);
    EXPECT_FALSE (devices[1].mName.isEmpty());
    EXPECT_EQ (devices[2].mProduct, "Keyboard");
    EXPECT_EQ (backend.open ("foreign:1"), nullptr);
    EXPECT_EQ (backend.open ("sim:none"), nullptr);
}

TEST (SimulatedHid, TestsChangeOneFieldOfTheDefaultDevice)
{
    auto device = SimulatedDevice::create (DeviceModel::HR310);
    device->withState ([] (SimulatedDeviceState& state)
                       { state.mSerial = "FFFFFFFF"; });

    EXPECT_EQ (device->getInfo().mSerial, "FFFFFFFF");
    EXPECT_EQ (device->getState().mModel, DeviceModel::HR310);
    EXPECT_EQ (device->getState().mPresets[99].mName, "Preset 100");
}

TEST (SimulatedHid, TwoHandlesOnOneDeviceEachGetEveryReport)
{
    SimulatedHidBackend backend;
    auto device = SimulatedDevice::create (DeviceModel::HR310);
    backend.addDevice (device);

    auto reader = backend.open (device->getPath());
    auto writer = backend.open (device->getPath());
    ASSERT_NE (reader, nullptr);
    ASSERT_NE (writer, nullptr);

    device->injectReport (makeReport (0x20, 7));

    for (auto* handle : { reader.get(), writer.get() })
    {
        juce::uint8 buffer[HidBufferSize] {};
        ASSERT_EQ (handle->read (buffer, 100), HidReadResult::Report);
        EXPECT_EQ (buffer[0], 0);
        EXPECT_EQ (buffer[1], 0x20);
        EXPECT_EQ (buffer[2], 7);
    }

    const auto sent = makeReport (0x01, 3);
    EXPECT_TRUE (writer->write (sent.data()));
    ASSERT_EQ (device->getHostLog().size(), 1u);
    EXPECT_EQ (device->getHostLog()[0], sent);
}

TEST (SimulatedHid, TimeoutWhilePluggedGoneAfterUnplug)
{
    SimulatedHidBackend backend;
    auto device = SimulatedDevice::create (DeviceModel::Orlo);
    backend.addDevice (device);

    auto handle = backend.open (device->getPath());
    ASSERT_NE (handle, nullptr);

    juce::uint8 buffer[HidBufferSize] {};
    EXPECT_EQ (handle->read (buffer, 20), HidReadResult::Timeout);

    device->unplug();
    EXPECT_EQ (handle->read (buffer, 20), HidReadResult::Gone);
    const auto report = makeReport (0x01, 1);
    EXPECT_FALSE (handle->write (report.data()));
    EXPECT_TRUE (backend.enumerate().empty());
    EXPECT_EQ (backend.open (device->getPath()), nullptr);

    // After a replug, old handles stay gone and new ones work.
    device->replug();
    EXPECT_EQ (handle->read (buffer, 20), HidReadResult::Gone);
    auto fresh = backend.open (device->getPath());
    ASSERT_NE (fresh, nullptr);
    EXPECT_TRUE (fresh->write (report.data()));
    EXPECT_EQ (backend.enumerate().size(), 1u);
}

TEST (SimulatedHid, UnplugWakesABlockedRead)
{
    SimulatedHidBackend backend;
    auto device = SimulatedDevice::create (DeviceModel::Pello);
    backend.addDevice (device);
    auto handle = backend.open (device->getPath());

    std::thread unplugger ([device]
                           {
        juce::Thread::sleep (30);
        device->unplug(); });

    juce::uint8 buffer[HidBufferSize] {};
    EXPECT_EQ (handle->read (buffer, 10000), HidReadResult::Gone);
    unplugger.join();
}

TEST (SimulatedHid, LatencyAndFailingWrites)
{
    SimulatedHidBackend backend;
    auto device = SimulatedDevice::create (DeviceModel::KS640);
    backend.addDevice (device);
    auto handle = backend.open (device->getPath());

    device->setFailingWrites (true);
    const auto report = makeReport (0x01, 1);
    EXPECT_FALSE (handle->write (report.data()));
    device->setFailingWrites (false);
    EXPECT_TRUE (handle->write (report.data()));
}

// Paced, the link is held to one report per 1 ms frame each way, so its checks are lower
// bounds from the frame arithmetic, whatever the machine's speed.
TEST (SimulatedHid, FramePacingHoldsTheLinkToOneReportPerFrameEachWay)
{
    SimulatedHidBackend backend;
    auto device = SimulatedDevice::create (DeviceModel::Pello);
    backend.addDevice (device);
    auto reader = backend.open (device->getPath());
    auto writer = backend.open (device->getPath());

    // Unpaced, as by default, an answer is queued whole by the time the request's write
    // returns: reads that wait for nothing find every report of it.
    ASSERT_TRUE (requestPresetNames (*writer));
    EXPECT_EQ (readPresetNames (*reader, 0), PresetNameReports);

    // N writes, each in a frame of its own: the first completes at a frame boundary still
    // ahead, each further one a frame later.
    device->setFramePacing (true);
    constexpr int Writes = 30;
    device->clearHostLog();
    const auto writesStart = Clock::now();
    for (int i = 0; i < Writes; ++i)
        ASSERT_TRUE (writer->write (buildAcknowledge().data()));
    EXPECT_GE (millisecondsSince (writesStart), Writes - 1);
    EXPECT_EQ ((int) device->getHostLog().size(), Writes);

    // An answer of K reports reaches the reader a frame apart: the last one at least K - 1
    // frames after the request.
    const auto answerStart = Clock::now();
    ASSERT_TRUE (requestPresetNames (*writer));
    EXPECT_EQ (readPresetNames (*reader, AnswerWaitMs), PresetNameReports);
    EXPECT_GE (millisecondsSince (answerStart), PresetNameReports - 1);

    // Off again, the link hands a whole answer at once as before.
    device->setFramePacing (false);
    ASSERT_TRUE (requestPresetNames (*writer));
    EXPECT_EQ (readPresetNames (*reader, 0), PresetNameReports);
}

TEST (HidApi, EnumeratesWhateverIsPresentWithoutFailing)
{
    HidApiBackend backend;

    // A machine may have any HID devices, or none: the call must simply work.
    for (const auto& device : backend.enumerate())
        EXPECT_TRUE (device.mPath.isNotEmpty());

    EXPECT_EQ (backend.open ("/dev/hidraw-that-does-not-exist"), nullptr);
}
