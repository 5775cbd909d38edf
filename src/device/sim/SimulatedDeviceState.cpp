/*
 * Builds the state a simulated device starts with: identity strings, a firmware version per model,
 * presets and impulse memories. Plain content is written first whatever the model; then the HR310
 * or Pello-family filler overwrites much of it with factory content. That order matters, since a
 * filler run earlier would lose its work to the plain loops.
 */
#include "SimulatedDeviceState.h"
#include "SimulatedHRStore.h"
#include "SimulatedPelloContent.h"
#include "device/hid/HidBackend.h"

juce::String simulatedProductString (DeviceModel model)
{
    if (model == DeviceModel::None)
        return "Unknown device";

    return "Corvane " + getModelDisplayName (model);
}

SimulatedDeviceState SimulatedDeviceState::makeDefault (DeviceModel model, int index)
{
    SimulatedDeviceState state;
    state.mModel = model;
    state.mMode = DeviceMode::Normal;
    state.mManufacturer = "Ambrel Audio Engineering";
    state.mProduct = simulatedProductString (model);
    state.mVendorId = CorvaneVendorId;
    state.mProductId = CorvaneProductId;

    const int modelNumber = static_cast<int> (model);
    // Two digits of model number, then six of 1001 + index, so index 0 ends in 001001 and index 1
    // in 001002; devices of one model differ only by index.
    state.mSerial = juce::String::formatted ("%02d%06d", modelNumber, 1001 + index);
    // Keeps what follows the first space of the product: "Corvane X" gives "Sim X", and index 1
    // gives "Sim X 2".
    state.mName = "Sim " + state.mProduct.fromFirstOccurrenceOf (" ", false, false)
                  + (index > 0 ? " " + juce::String (index + 1) : juce::String());

    // Versions the program accepts without asking for an update.
    switch (model)
    {
        case DeviceModel::HR310:
            state.mFirmwareMajor = 2;
            state.mFirmwareMinor = 3;
            break;
        case DeviceModel::KS640:
            state.mFirmwareMajor = 1;
            state.mFirmwareMinor = 20;
            break;
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            state.mFirmwareMajor = 2;
            state.mFirmwareMinor = 1;
            break;
        case DeviceModel::None:
            break;
    }

    for (size_t i = 0; i < state.mPresets.size(); ++i)
    {
        state.mPresets[i].mName = "Preset " + juce::String ((int) i + 1);
        state.mPresets[i].mValues.fill (0);
    }

    // A few cabinets and user impulses in memory, the rest empty.
    for (size_t i = 0; i < state.mCabinetSlots.size(); ++i)
    {
        auto& slot = state.mCabinetSlots[i];
        slot = ImpulseRecord {};
        if (i < 8)
        {
            slot.mStatus = 1;
            slot.setName ("Cab " + juce::String ((int) i + 1));
            // With i below 8 this is i itself, so the eight slots carry codes 0 to 7.
            slot.mLayoutCode = (juce::uint8) (i % 8);
        }
    }

    for (auto& bank : state.mUserBanks)
        for (auto& record : bank)
            record = UserImpulseRecord {};

    for (int i = 0; i < 4; ++i)
    {
        auto& record = state.mUserBanks[0][(size_t) i];
        record.mStatus = 1;
        record.setName ("User " + juce::String (i + 1));
    }

    if (model == DeviceModel::HR310)
        SimulatedHRStore::fillFactoryContent (state);
    else if (isPelloFamily (model))
        SimulatedPelloContent::fill (state);

    return state;
}
