/*
 * Generates repeatable Pello-family factory content from fixed tables and arithmetic on slot
 * numbers, with no randomness. fill writes the cabinet slots, then the user banks, then the
 * presets, and last the edit buffer, which repeats preset 0. presetValues picks its cabinet and
 * user records through presentFactorySlot and presentEntry, so presets refer to filled, named
 * entries wherever a bank has one. isPresent and userName serve both fill and presentEntry, which
 * keeps records and presets in agreement.
 */
#include "SimulatedPelloContent.h"
#include "SimulatedDeviceReports.h"

namespace SimulatedPelloContent
{
namespace
{
    constexpr int Guitar = 0;
    constexpr int Bass = 1;

    struct Cabinet
    {
        const char* mName;
        int mLayoutCode;
        int mInstrument;
        bool mFlag;
    };

    // Layout codes: 0 2x10, 1 4x10, 2 6x10, 3 8x10, 4 1x12, 5 2x12, 6 4x12, 7 1x15, 8 ERR,
    // 9 1x18, 10 MIX, 11 4x6, 12 2x15; 14 lies past the table.
    constexpr Cabinet cabinets[] {
        { "Brit 4x12", 6, Guitar, false },
        { "Blue 2x12", 5, Guitar, false },
        { "Tweed 1x12", 4, Guitar, false },
        { "Green 4x12", 6, Guitar, true },
        { "Jazz 2x10", 0, Guitar, false },
        { "Black 4x10", 1, Guitar, false },
        { "Open 1x12", 4, Guitar, true },
        { "Vintage212", 5, Guitar, false },
        { "Heavy 4x12", 6, Guitar, false },
        { "Studio Mix", 10, Guitar, false },
        { "Boutique", 5, Guitar, false },
        { "Tiny 4x6", 11, Guitar, false },
        { "Modern 412", 6, Guitar, true },
        { "Alnico 112", 4, Guitar, false },
        { "Deep 2x12", 5, Guitar, false },
        { "Amber 1x15", 7, Guitar, false },
        { "Room Mix", 10, Guitar, false },
        { "Crunch 212", 5, Guitar, false },
        { "Bass 8x10", 3, Bass, false },
        { "Bass 4x10", 1, Bass, false },
        { "Bass 1x15", 7, Bass, false },
        { "Bass 2x15", 12, Bass, false },
        { "Sub 1x18", 9, Bass, false },
        { "Flip 1x15", 7, Bass, true },
        { "Bass 6x10", 2, Bass, false },
        { "Bass 2x10", 0, Bass, false },
        { "Punch 410", 1, Bass, false },
        { "Prototype", 14, Guitar, false },
        { "Low 1x18", 9, Bass, false },
    };

    constexpr int cabinetCount = (int) std::size (cabinets);

    const char* const sources[] { "Vintage 4x12", "Open back 2x12", "Closed 1x12", "Bass 8x10", "Bass 1x15", "Tweed combo", "Studio room", "Concert hall" };
    const char* const placings[] { "close on the cap", "edge of the cone", "off axis", "one metre back", "from the back", "blended with room" };

    // Bank 1 entries 0..47; bank 2 entries 0..19 less 5 and 11; bank 3 entries 0..4 and 127,
    // with a present record that has no name at 10; bank 4 empty.
    bool isPresent (int bank, int entry)
    {
        switch (bank)
        {
            case 0:
                return entry < 48;
            case 1:
                return entry < 20 && entry != 5 && entry != 11;
            case 2:
                return entry < 5 || entry == 10 || entry == 127;
            default:
                return false;
        }
    }

    juce::String userName (int bank, int entry)
    {
        if (bank == 2 && entry == 10)
            return {};

        // One name fills all 58 characters.
        if (bank == 0 && entry == 7)
            return "Vintage 4x12 close on the cap, second take, 3 dB brighter!";

        // Bank index 1, entry 0 takes source 3 and placing 1: "Bass 8x10 edge of the cone 01". The
        // pair repeats every 24 entries, so the number is what keeps names within a bank apart.
        const auto* source = sources[(bank * 3 + entry) % (int) std::size (sources)];
        const auto* placing = placings[(entry + bank) % (int) std::size (placings)];
        return juce::String (source) + " " + placing + " " + juce::String (entry + 1).paddedLeft ('0', 2);
    }

    int presentFactorySlot (int index)
    {
        // Slot 27 is the one whose layout code lies past the table: presets skip it.
        const int usable = cabinetCount - 1;
        // Index 55 gives 55 % 28 = 27, which moves up to slot 28; lower results stay as they are.
        const int slot = index % usable;
        return slot >= 27 ? slot + 1 : slot;
    }

    /** The index-th named record of a bank, wrapping; 0 for a bank without one. */
    int presentEntry (int bank, int index)
    {
        std::vector<int> named;
        for (int entry = 0; entry < UserBankSize; ++entry)
            if (isPresent (bank, entry) && userName (bank, entry).isNotEmpty())
                named.push_back (entry);

        // Bank index 2 has six named entries, 0 to 4 and 127, so index 5 gives 127 and index 6
        // wraps to 0. The empty test also keeps the remainder from dividing by zero.
        return named.empty() ? 0 : named[(size_t) (index % (int) named.size())];
    }
} // namespace

juce::String cabinetName (int slot)
{
    return slot >= 0 && slot < cabinetCount ? juce::String (cabinets[slot].mName) : juce::String();
}

std::array<int, 25> presetValues (int slot)
{
    // Clamping keeps s from 0 up, so the remainders below cannot be negative and factorySlot stays
    // inside the table.
    const int s = juce::jlimit (0, PresetSlotCount - 1, slot);
    std::array<int, 25> v {};

    // Steps of 5 share no factor with the 28 usable slots, so 28 presets in a row reach each slot
    // once.
    const int factorySlot = presentFactorySlot (s * 5);
    // Every sixth preset plays from a user bank: 5 gives 1, 11 gives 2, 17 gives 3, and 23 gives 1
    // again. The empty fourth bank is not chosen.
    const int source = s % 6 == 5 ? 1 + (s / 6) % 3 : 0;

    v[0] = s % 5 == 4 ? 0 : 1; // power amp on
    v[1] = s % 8; // power amp model
    v[2] = (s * 7) % 31; // volume, 0..30 dB
    v[3] = (20 + s * 13) % 128; // presence
    v[4] = (40 + s * 29) % 128; // depth
    v[5] = (s / 2) % 2; // pentode
    v[6] = s % 11 == 10 ? 0 : 1; // simulation on
    v[7] = source;
    v[8] = factorySlot;
    // All four entry rows are filled whatever the source; the empty bank gets 0.
    for (int bank = 0; bank < UserBankCount; ++bank)
        v[(size_t) (9 + bank)] = presentEntry (bank, s);
    v[13] = (s * 3) % 8; // microphone
    v[14] = (s * 17) % 128; // distance
    v[15] = (s * 23) % 128; // center
    v[16] = s % 7 == 3 ? 1 : 0; // back of the cabinet
    v[17] = s % 3 == 0 ? 0 : 1; // equaliser on
    // Follows the factory cabinet even when v[7] selects a user bank.
    v[18] = cabinets[factorySlot].mInstrument == Bass ? 1 : 0; // equaliser mode follows the cabinet
    // 20 stands for 0 dB: preset 1, band 0 gives 14 + 3 = 17, which is -3 dB.
    for (int band = 0; band < 5; ++band)
        v[(size_t) (19 + band)] = 14 + (s * (band + 3)) % 13; // -6..+6 dB
    v[24] = 95 - s % 12; // 0..-11 dB

    return v;
}

void fill (SimulatedDeviceState& state)
{
    for (int slot = 0; slot < PelloCabinetSlotCount; ++slot)
    {
        auto& record = state.mCabinetSlots[(size_t) slot];
        record = ImpulseRecord {};
        // Slots past the 29 table entries stay cleared, which also removes what was there before.
        if (slot >= cabinetCount)
            continue;

        const auto& cabinet = cabinets[slot];
        record.mStatus = 1;
        record.setName (cabinet.mName);
        record.mLayoutCode = (juce::uint8) cabinet.mLayoutCode;
        record.mInstrument = (juce::uint8) cabinet.mInstrument;
        record.mCabinetFlag = cabinet.mFlag ? 1 : 0;
    }

    for (int bank = 0; bank < UserBankCount; ++bank)
        for (int entry = 0; entry < UserBankSize; ++entry)
        {
            auto& record = state.mUserBanks[(size_t) bank][(size_t) entry];
            record = UserImpulseRecord {};
            if (! isPresent (bank, entry))
                continue;

            record.mStatus = 1;
            // Entry 10 of bank index 2 gets status 1 with an empty name here.
            record.setName (userName (bank, entry));
        }

    for (int slot = 0; slot < PresetSlotCount; ++slot)
    {
        // Only the values change; names set earlier stay.
        auto& preset = state.mPresets[(size_t) slot];
        const auto values = presetValues (slot);
        for (int row = 0; row < (int) values.size(); ++row)
            SimulatedDeviceReports::setValueOfRow (state.mModel, preset.mValues, row, values[(size_t) row]);
    }

    // The edit buffer holds preset 0; the output level at 0 dB (its range starts at -95).
    const auto edit = presetValues (0);
    for (int row = 0; row < (int) edit.size(); ++row)
        SimulatedDeviceReports::setValueOfRow (state.mModel, state.mParameters, row, edit[(size_t) row]);
    // Row 25 lies past the 25 preset rows 0 to 24, so presets do not set it.
    SimulatedDeviceReports::setValueOfRow (state.mModel, state.mParameters, 25, 95);
}
} // namespace SimulatedPelloContent
