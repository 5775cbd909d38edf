#pragma once

#include "data/DeviceModel.h"
#include "device/protocol/DeviceProtocol.h"
#include <juce_core/juce_core.h>
#include <optional>

/** The firmware loader of a simulated device: it checks each firmware transfer it receives
    and says which version the device restarts with once the firmware is whole.

    The Pello and Orlo read model and version from the masked header of their image, as the
    firmware files carry them. The HR-310 and KS-640 images are opaque to the program; the
    simulated loader reads its version from the first two bytes of part A (major, minor) and
    wants part A before part B, both non-empty. */
class SimulatedFirmwareLoader
{
public:
    enum class Verdict
    {
        Incomplete, // part A taken, part B expected
        Complete, // the firmware is whole: restart with getNewVersion()
        Refused // not a firmware for this device: the loader stays as it is
    };

    explicit SimulatedFirmwareLoader (DeviceModel model) : mModel (model) {}

    Verdict take (TransferKind kind, const juce::MemoryBlock& data);

    int getNewMajor() const { return mMajor; }
    int getNewMinor() const { return mMinor; }

private:
    DeviceModel mModel;
    bool mPartATaken = false;
    int mMajor = 0;
    int mMinor = 0;
};
