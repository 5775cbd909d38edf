#pragma once

#include "ParameterImages.h"

/** The device memory lists that give a preset's instances their impulse names. */
struct DeviceMemoryLists
{
    std::array<ImpulseRecord, CabinetSlotCount> mImpulseSlots {};
    std::array<std::array<UserImpulseRecord, UserBankSize>, UserBankCount> mUserBanks {}; // bank b at b - 1
};

/** Fills a block from a parameter store of the store's model: the block is reset for that
    model and firmware, then takes every row that has a preset byte, the equaliser switch, the
    instance count, the HR-310 balance or KS-640 routing, and each instance's impulse name as
    the lists name it (empty when the store's mode or slot names nothing in them). */
void fillPresetBlock (PresetBlock& block,
                      const StoreView& store,
                      const DeviceMemoryLists& lists,
                      int firmwareMajor,
                      int firmwareMinor);
