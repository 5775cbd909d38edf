/*
 * Builds a PresetBlock from the device's parameter store, read through a StoreView.
 * fillPresetBlock() resets the block for the model and then calls that model's filler, which sets
 * the instance count, copies the rows through the model's id map and finds the name of the impulse
 * in use in the device's memory lists. The reset has to come first because it clears every byte
 * that the fillers write. For DeviceModel::None the block is left as the reset made it.
 */
#include "PresetFill.h"
#include "ModelProfile.h"
#include "ParameterBlockMap.h"
#include "PresetIdMaps.h"
#include <algorithm>

namespace
{
constexpr int PelloRows = (int) PelloPresetIdMap.size();
constexpr int PelloModeRow = 7, PelloCabinetRow = 8;

constexpr int HR310SharedRows = 40;
constexpr int HR310SideBOffset = 39;
constexpr int HR310SideBRows[] = { 2, 4, 5, 6, 7, 8, 9 };
constexpr int HR310EqModeRow = 13, HR310EqSwitchRow = 50;
constexpr int HR310BalanceRow = 49;
constexpr int HR310CabinetRow = 1, HR310WaveRow = 3, HR310ModeRow = 4;

constexpr int KS640CabinetRow = 7, KS640WaveRow = 9, KS640ModeRow = 10, KS640EqSwitchRow = 40;
constexpr int KS640RoutingRow = 84;

constexpr int FactorySource = 0;
// On the HR-310 and KS-640 every mode other than 0 looks in this one bank, whereas on the Pello
// and Orlo the mode itself is the bank number.
constexpr int HRUserBank = 1;

/** The name of a cabinet slot; empty for a slot outside the model's list. */
juce::String cabinetName (const ModelProfile& profile, const DeviceMemoryLists& lists, int slot)
{
    // Limited by the model's list and by the array, so a profile with a longer list cannot lead
    // past the last slot.
    if (slot < 0 || slot >= juce::jmin (profile.mCabinetListSize, CabinetSlotCount))
        return {};
    return lists.mImpulseSlots[(size_t) slot].getName().substring (0, ImageNameLength);
}

/** The name of a user record; empty for a bank or record outside the model's lists. */
juce::String userName (const ModelProfile& profile, const DeviceMemoryLists& lists, int bank, int record)
{
    if (bank < 1 || bank > juce::jmin (profile.mUserBankCount, UserBankCount) || record < 0 || record >= juce::jmin (profile.mUserListSize, UserBankSize))
        return {};
    // Banks count from 1 and records from 0: bank 1, record 0 is the first entry of mUserBanks[0].
    return lists.mUserBanks[(size_t) bank - 1][(size_t) record].getName().substring (0, profile.mPresetImpulseNameLength);
}

// InstanceCount has a maximum of 1, so the normalised setter stores the count itself: 2 becomes
// 2.5 and truncates to 2.
void setInstanceCount (PresetBlock& block, int count) { block.setNormalisedValue (PresetId::InstanceCount, (float) count); }

void fillPello (PresetBlock& block, const StoreView& store, const DeviceMemoryLists& lists)
{
    const auto& profile = getModelProfile (store.mModel);
    setInstanceCount (block, 1);
    for (int row = 0; row < PelloRows; ++row)
        block.setValue (0, PelloPresetIdMap[(size_t) row], (float) store.raw (row));

    // Mode 0 plays a cabinet slot; 1 to 4 the record of that user bank named by the wave row of
    // the bank. Anything else (the preview modes among them) names nothing.
    const int mode = store.raw (PelloModeRow);
    // For example, mode 2 takes the record number from row 8 + 2 = 10 and looks it up in user bank
    // 2.
    juce::String name;
    if (mode == FactorySource)
        name = cabinetName (profile, lists, store.raw (PelloCabinetRow));
    else
        name = userName (profile, lists, mode, store.raw (PelloCabinetRow + mode));

    // An empty name is written too: the field becomes zeros instead of 0xFF and reads back as
    // empty text.
    block.setInstanceName (0, mode, name);
}

void fillHR310 (PresetBlock& block, const StoreView& store, const DeviceMemoryLists& lists)
{
    const auto& profile = getModelProfile (store.mModel);
    setInstanceCount (block, 2);
    // Written as a plain byte, which keeps a -1 as 0xFF; setNormalisedValue() would turn it into
    // 0.
    block.setByte (PresetBlock::getPosition (0, PresetId::HR310Mix, PresetCurrentLayout), (juce::uint8) (store.raw (HR310BalanceRow) & 0xFF));

    for (int instance = 0; instance < 2; ++instance)
    {
        // Instance 1 repeats the shared chain; only side B's own rows differ.
        auto rowFor = [instance] (int row)
        {
            // For instance 1, row 4 is read from row 43, while row 10, which is not in the list,
            // is read from row 10 for both instances.
            const bool sideB = instance == 1 && std::find (std::begin (HR310SideBRows), std::end (HR310SideBRows), row) != std::end (HR310SideBRows);
            return sideB ? row + HR310SideBOffset : row;
        };

        for (int row = 0; row < HR310SharedRows; ++row)
        {
            // The equaliser switch is in row 50, outside the 40 rows of this loop, so it is
            // fetched when row 13 comes up. Both instances receive the same switch.
            if (row == HR310EqModeRow)
                block.setValue (instance, PresetId::EqBypass, (float) store.raw (HR310EqSwitchRow));
            block.setValue (instance, HR310PresetIdMap[(size_t) row], (float) store.raw (rowFor (row)));
        }

        // Side B's impulse is described by rows at the same distance: the cabinet slot in 40, the
        // record in 42 and the mode in 43.
        const int sideOffset = instance == 0 ? 0 : HR310SideBOffset;
        const int mode = store.raw (HR310ModeRow + sideOffset);
        const auto name = mode == FactorySource
                              ? cabinetName (profile, lists, store.raw (HR310CabinetRow + sideOffset))
                              : userName (profile, lists, HRUserBank, store.raw (HR310WaveRow + sideOffset));
        block.setInstanceName (instance, mode, name);
    }
}

void fillKS640 (PresetBlock& block, const StoreView& store, const DeviceMemoryLists& lists)
{
    const auto& profile = getModelProfile (store.mModel);
    setInstanceCount (block, 2);
    // Truncated as the block stores it: a routing the device never sent becomes 0.
    block.setNormalisedValue (PresetId::Routing, (float) store.raw (KS640RoutingRow));

    for (int channel = 0; channel < 2; ++channel)
    {
        // Channel 1 follows directly on the rows of channel 0: with 41 rows to a channel, its mode
        // is in row 41 + 10 = 51.
        const int offset = channel * profile.mChannelRows;
        // The cabinet slot is not copied as a value; it is used below to find the name when the
        // mode is 0.
        for (int row = 0; row < profile.mChannelRows; ++row)
            if (row != KS640CabinetRow)
                block.setValue (channel, KS640PresetIdMap[(size_t) row], (float) store.raw (offset + row));

        // Comes after the loop, so this row has the last word on the EqBypass byte.
        block.setValue (channel, PresetId::EqBypass, (float) store.raw (offset + KS640EqSwitchRow));

        const int mode = store.raw (offset + KS640ModeRow);
        const auto name = mode == FactorySource
                              ? cabinetName (profile, lists, store.raw (offset + KS640CabinetRow))
                              : userName (profile, lists, HRUserBank, store.raw (offset + KS640WaveRow));
        block.setInstanceName (channel, mode, name);
    }
}
} // namespace

void fillPresetBlock (PresetBlock& block, const StoreView& store, const DeviceMemoryLists& lists, int firmwareMajor, int firmwareMinor)
{
    block.reset (store.mModel, firmwareMajor, firmwareMinor);

    switch (store.mModel)
    {
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            fillPello (block, store, lists);
            break;
        case DeviceModel::HR310:
            fillHR310 (block, store, lists);
            break;
        case DeviceModel::KS640:
            fillKS640 (block, store, lists);
            break;
        case DeviceModel::None:
            break;
    }
}
