#pragma once

#include <juce_core/juce_core.h>

/** One record of a cabinet impulse list: a device memory slot or a local ".spk" file. */
struct ImpulseRecord
{
    juce::uint8 mStatus; // 0 empty slot, 0xFF no record, else present
    juce::uint8 mName[10]; // zero padded
    juce::uint8 mListEntry[49]; // rest of a Pello/Orlo list entry, not interpreted
    juce::uint8 mFileHeader[2]; // local files: header bytes 0 and 1
    juce::uint8 mLayoutCode; // index of the cabinet layout names
    juce::uint8 mCabinetFlag;
    juce::uint8 mInstrument; // 0 guitar, else bass
    juce::uint8 mDeviceTail[9]; // HR-310/KS-640 device records: 0, 0, 1..7
    juce::uint8 mUnused[211];

    juce::String getName() const;
    void setName (const juce::String& name);
};

/** One record of a user impulse bank. */
struct UserImpulseRecord
{
    juce::uint8 mStatus;
    juce::uint8 mName[58]; // Pello/Orlo 58 characters, HR-310/KS-640 10
    juce::uint8 mReserved[3];
    juce::uint8 mLayoutCode; // HR-310/KS-640 only
    juce::uint8 mTail[3];

    juce::String getName() const;
    void setName (const juce::String& name);
};

static_assert (sizeof (ImpulseRecord) == 285, "ImpulseRecord is a 285-byte record");
static_assert (sizeof (UserImpulseRecord) == 66, "UserImpulseRecord is a 66-byte record");

/** The sizes of the device's memory lists and of the local lists that mirror them. */
constexpr int PresetSlotCount = 100;
constexpr int PresetNameCount = 101;
constexpr int CabinetSlotCount = 50;
constexpr int UserBankCount = 4;
constexpr int UserBankSize = 128;
constexpr int PelloCabinetSlotCount = 32;
constexpr int HRFamilyListSize = 50;
constexpr int MaxLocalImpulses = 500;
constexpr int MaxUserImpulseFiles = 5000;
