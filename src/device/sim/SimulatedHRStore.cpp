#include "SimulatedHRStore.h"
#include "SimulatedDeviceReports.h"

namespace
{
constexpr DeviceModel Model = DeviceModel::HR310;

struct FactoryCabinet
{
    const char* mName;
    int mLayoutCode;
    int mInstrument; // 0 guitar, 1 bass
    int mFlag;
};

// Layout codes index the cabinet layout names: 4 1x12, 5 2x12, 6 4x12, 0 2x10, 1 4x10,
// 3 8x10, 7 1x15.
constexpr FactoryCabinet FactoryCabinets[] = {
    { "Brit 4x12", 6, 0, 0 },
    { "Blues 2x12", 5, 0, 0 },
    { "Open 1x12", 4, 0, 1 },
    { "Tweed 2x10", 0, 0, 0 },
    { "Green 4x12", 6, 0, 0 },
    { "Fridge 8x10", 3, 1, 0 },
    { "Punch 4x10", 1, 1, 1 },
    { "Deep 1x15", 7, 1, 0 },
};

constexpr const char* UserImpulseNames[] = { "My Room", "Hall IR", "Desk Mic", "Old Combo" };
constexpr int UserLayoutCodes[] = { 5, 6, 13, 0 };

/** A device-form value at a row of the HR-310 table. */
void set (std::array<int, 256>& values, int row, int value)
{
    SimulatedDeviceReports::setValueOfRow (Model, values, row, value);
}

/** One side: cabinet slot, microphone, user record, source, then the microphone's place. */
void setSide (std::array<int, 256>& values, int firstRow, int slot, int microphone, int distance, int centre)
{
    set (values, firstRow + 0, slot);
    set (values, firstRow + 1, microphone);
    set (values, firstRow + 2, 0); // first user impulse
    set (values, firstRow + 3, 0); // factory cabinet
    set (values, firstRow + 4, distance);
    set (values, firstRow + 5, centre);
    set (values, firstRow + 6, 0); // front
    set (values, firstRow + 7, 0); // selvo
    set (values, firstRow + 8, 0); // overload
}
} // namespace

std::array<int, 256> SimulatedHRStore::factoryPreset (int slot)
{
    std::array<int, 256> values {};
    const int variation = slot % 5;

    setSide (values, 1, slot % GuitarCabinetCount, 6, 20 + 8 * variation, 30);
    setSide (values, 40, (slot + 1) % GuitarCabinetCount, 3, 60, 80 - 6 * variation);
    set (values, 10, 127); // all wet
    set (values, 11, 1); // low cut off (inverted)
    set (values, 12, 40);
    set (values, 13, 1); // equaliser on, guitar mode
    for (int band = 0; band < 5; ++band)
        set (values, 14 + band, 20 + ((band + variation) % 3) - 1); // around 0 dB
    set (values, 19, 1); // exciter off (inverted)
    set (values, 20, 30);
    set (values, 21, 60);
    set (values, 22, 0); // compressor on (inverted)
    set (values, 23, 51); // -12 dB
    set (values, 24, 20);
    set (values, 25, 30);
    set (values, 26, 50);
    set (values, 27, 6);
    set (values, 28, 0);
    set (values, 29, 95); // 0 dB
    set (values, 30, 95);
    set (values, 31, 0); // simulation on (inverted)
    set (values, 32, 0); // effects on (inverted)
    set (values, 33, 0);
    set (values, 34, 0); // power amp on (inverted)
    set (values, 35, 4 + variation % 4);
    set (values, 36, 12);
    set (values, 37, 64);
    set (values, 38, 70);
    set (values, 39, 1);
    set (values, 49, 64); // sides balanced
    return values;
}

void SimulatedHRStore::fillFactoryContent (SimulatedDeviceState& state)
{
    for (size_t i = 0; i < state.mPresets.size(); ++i)
        state.mPresets[i].mValues = factoryPreset ((int) i);

    state.mSelectedPreset = 0;
    state.mParameters = factoryPreset (0);
    set (state.mParameters, 64, 0);
    set (state.mParameters, 65, 0);
    set (state.mParameters, 66, 0);
    set (state.mParameters, 67, 0);

    for (auto& slot : state.mCabinetSlots)
        slot = ImpulseRecord {};

    int index = 0;
    for (const auto& cabinet : FactoryCabinets)
    {
        auto& slot = state.mCabinetSlots[(size_t) index++];
        slot.mStatus = 1;
        slot.setName (cabinet.mName);
        slot.mLayoutCode = (juce::uint8) cabinet.mLayoutCode;
        slot.mInstrument = (juce::uint8) cabinet.mInstrument;
        slot.mCabinetFlag = (juce::uint8) cabinet.mFlag;
    }

    auto& bank = state.mUserBanks[0];
    for (auto& record : bank)
        record = UserImpulseRecord {};

    for (size_t i = 0; i < std::size (UserImpulseNames); ++i)
    {
        bank[i].mStatus = 1;
        bank[i].setName (UserImpulseNames[i]);
        bank[i].mLayoutCode = (juce::uint8) UserLayoutCodes[i];
    }
}
