#pragma once

#include "SimulatedPreviewPlace.h"
#include "data/DeviceModel.h"
#include "device/DeviceRecords.h"
#include <array>
#include <juce_core/juce_core.h>

/** One preset stored in a simulated device. */
struct SimulatedPreset
{
    juce::String mName;
    std::array<int, 256> mValues {};
};

/** What a simulated device holds: its identity, mode, firmware, edit buffer, presets and
    impulse memories. Tests change any field through SimulatedDevice::withState. */
struct SimulatedDeviceState
{
    DeviceModel mModel = DeviceModel::None;
    DeviceMode mMode = DeviceMode::Normal;
    int mFirmwareMajor = 0;
    int mFirmwareMinor = 0;

    juce::String mManufacturer;
    juce::String mProduct;
    juce::String mSerial;
    juce::String mName; // indexed string 4; empty when the device has none
    int mVendorId = 0;
    int mProductId = 0;

    std::array<int, 256> mParameters {}; // edit buffer, in device form, by wire number
    int mTemperature = 38; // degrees Celsius, in the status reports of the models that measure it
    std::array<SimulatedPreset, 100> mPresets;
    juce::String mEditBufferName; // the name the host gave the edit buffer (preset name slot 100)
    int mSelectedPreset = 0;
    bool mManagerMode = false;

    std::array<ImpulseRecord, CabinetSlotCount> mCabinetSlots {};
    std::array<std::array<UserImpulseRecord, UserBankSize>, UserBankCount> mUserBanks {};
    SimulatedPreview mPreview; // Pello/Orlo: what the preview place plays

    /** A sane device of the model: a serial, a name, firmware the program accepts, named
        presets and a few impulses in memory. */
    static SimulatedDeviceState makeDefault (DeviceModel model, int index = 0);
};

/** The product string a model enumerates with. */
juce::String simulatedProductString (DeviceModel model);
