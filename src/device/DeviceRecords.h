#pragma once

#include "data/DeviceMemory.h"
#include "data/DeviceModel.h"
#include <array>
#include <juce_core/juce_core.h>

/** The four version bytes a device reports (two of the hardware, then the firmware's major and
    minor), each 255 until reported. The central model keeps them in one atomic, so that a
    reader never pairs an old minor with a new major. */
struct DeviceVersion
{
    static constexpr juce::uint8 NotReported = 255;

    std::array<juce::uint8, 4> mBytes { NotReported, NotReported, NotReported, NotReported };

    int getFirmwareMajor() const { return mBytes[2]; }
    int getFirmwareMinor() const { return mBytes[3]; }

    /** The same bytes with this firmware version. */
    DeviceVersion withFirmware (int major, int minor) const
    {
        auto version = *this;
        version.mBytes[2] = (juce::uint8) major;
        version.mBytes[3] = (juce::uint8) minor;
        return version;
    }
};

/** One enumerated device. */
struct DeviceEntry
{
    DeviceModel mModel = DeviceModel::None;
    juce::String mSerial; // the identity; "FFFFFFFF" is a device without a serial
    juce::String mName; // indexed string 4, or the serial

    bool operator== (const DeviceEntry& other) const
    {
        return mModel == other.mModel && mSerial == other.mSerial && mName == other.mName;
    }
};

/** The serial a device without one reports. */
inline const char* const BlankSerial = "FFFFFFFF";

constexpr int MaxDevices = 100;
