/*
 * Puts the test in the host's place opposite one simulated device. Reports go out and answers come
 * back through the handle the constructor opens, while value() goes round the link and reads the
 * device's state directly.
 */
#include "DeviceUnderTest.h"
#include "device/protocol/HostReports.h"
#include "device/protocol/WireNumbers.h"
#include <gtest/gtest.h>

DeviceUnderTest::DeviceUnderTest (DeviceModel model, DeviceMode mode)
    : mModel (model), mDevice (SimulatedDevice::create (model))
{
    // Set before the handle opens, so the device is already in this mode when the link begins.
    mDevice->withState ([mode] (SimulatedDeviceState& state)
                        { state.mMode = mode; });
    mBackend.addDevice (mDevice);
    mHandle = mBackend.open (mDevice->getPath());
}

void DeviceUnderTest::write (const HidReport& report)
{
    EXPECT_TRUE (mHandle->write (report.data()));
}

void DeviceUnderTest::command (std::initializer_list<int> bytes)
{
    std::vector<juce::uint8> command;
    // Each int keeps only its low 8 bits: 0x1F0 would go out as 0xF0.
    for (int byte : bytes)
        command.push_back ((juce::uint8) byte);
    write (buildCommand (command.data(), (int) command.size()));
}

std::vector<HidReport> DeviceUnderTest::received()
{
    std::vector<HidReport> reports;
    HidReport report {};
    // A timeout of 0 means no waiting: the first read that gives no report ends the drain.
    while (mHandle->read (report.data(), 0) == HidReadResult::Report)
        if (report[1] != (int) InReport::Status)
            reports.push_back (report);
    return reports;
}

std::vector<int> DeviceUnderTest::types (const std::vector<HidReport>& reports)
{
    std::vector<int> result;
    for (const auto& report : reports)
        result.push_back (report[1]);
    return result;
}

int DeviceUnderTest::value (int row) const
{
    const auto state = mDevice->getState();
    return state.mParameters[(size_t) WireNumbers::pendingNumberForIndex (state.mModel, row)];
}
