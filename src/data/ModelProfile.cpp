/*
 * Builds a fixed profile for each device model and answers questions about its rows and firmware.
 * getModelProfile makes the whole table on its first call and hands out references into it, which
 * stay valid until the program's static objects are destroyed. A field that a make function does
 * not set keeps its default from ModelProfile, so the lookups below work on whatever rows and
 * versions that model was given.
 */
#include "ModelProfile.h"
#include "DeviceMemory.h"
#include "ParameterBlockMap.h"
#include "PresetBlock.h"
#include <algorithm>

namespace
{
constexpr int PelloReadTimeoutMs = 10000;
constexpr int HRFamilyReadTimeoutMs = 5000;
constexpr int PelloImpulseNameLength = 58;
constexpr int HRImpulseNameLength = 10;

constexpr std::array<int, 6> hr310Inverted { 11, 19, 22, 31, 32, 34 };
constexpr std::array<int, 12> ks640Inverted { 1, 17, 25, 28, 37, 38, 42, 58, 66, 69, 78, 79 };
constexpr std::array<SplitRow, 1> hr310Split { { { 13, 50 } } };
constexpr std::array<SplitRow, 2> ks640Split { { { 19, 40 }, { 60, 81 } } };

// Builds the list from a pointer and a length. The arrays passed here are constants at namespace
// scope, so the pointer stays valid as long as the profiles do.
template <typename Row, size_t Size>
RowList<Row> listOf (const std::array<Row, Size>& rows)
{
    return { rows.data(), (int) Size };
}

// Pello and Orlo differ only in the three arguments; a change to any value below reaches both.
ModelProfile makePelloFamily (DeviceModel model, const char* name, PresetProduct product)
{
    ModelProfile profile;
    profile.mModel = model;
    profile.mDisplayName = name;
    profile.mParameters = { PelloParameters.data(), PelloParameterCount };
    profile.mBlockValueCount = PelloBlockSize;
    // Both part sizes equal the whole block here and in makeKS640; only makeHR310 gives the two
    // parts constants of their own.
    profile.mFirstPartValues = PelloBlockSize;
    profile.mOtherPartValues = PelloBlockSize;
    profile.mChannelCount = 1;
    // Set-up value n is kept at row 25 + n.
    profile.mMuteRow = 26;
    // By that rule the mute row is value 1, the preset row 3, the source row 4 and the modified
    // row 5. The distance and centre rows lie below 25, outside it.
    profile.mPresetRow = 28;
    profile.mSourceRow = 29;
    profile.mModifiedRow = 30;
    profile.mDistanceRow = 14;
    profile.mCentreRow = 15;
    profile.mStatusValueCount = 4;
    profile.mPresetNameLength = 12;
    profile.mPresetImpulseNameLength = PelloImpulseNameLength;
    profile.mReadTimeoutMs = PelloReadTimeoutMs;
    profile.mCabinetListSize = PelloCabinetSlotCount;
    profile.mUserBankCount = UserBankCount;
    profile.mUserListSize = UserBankSize;
    profile.mPresetProduct = (int) product;
    return profile;
}

ModelProfile makeHR310()
{
    ModelProfile profile;
    profile.mModel = DeviceModel::HR310;
    profile.mDisplayName = "HR-310";
    profile.mParameters = { HR310Parameters.data(), HR310ParameterCount };
    profile.mBlockValueCount = HR310BlockSize;
    profile.mFirstPartValues = HR310BlockFirstPartSize;
    profile.mOtherPartValues = HR310BlockSecondPartSize;
    profile.mChannelCount = 1;
    profile.mDistanceRow = 5;
    profile.mCentreRow = 6;
    profile.mMuteRow = 33;
    profile.mPresetRow = 64;
    profile.mSourceRow = 65;
    profile.mModifiedRow = 66;
    profile.mCompareRow = 67;
    profile.mInvertedRows = listOf (hr310Inverted);
    profile.mSplitRows = listOf (hr310Split);
    // The start and the offset add up to 128, as 82 and 46 do in makeKS640, so check one when
    // changing the other.
    profile.mHighRowStart = 51;
    profile.mHighWireOffset = 77;
    profile.mStatusValueCount = 12;
    profile.mStatusVersionByte = 14;
    // Only this profile sets a version index and a temperature index.
    profile.mVersionStatusIndex = 12;
    profile.mTemperatureStatusIndex = 10;
    profile.mPresetNameLength = 13;
    profile.mPresetImpulseNameLength = HRImpulseNameLength;
    profile.mReadTimeoutMs = HRFamilyReadTimeoutMs;
    profile.mCabinetListSize = HRFamilyListSize;
    profile.mUserBankCount = 1;
    profile.mUserListSize = HRFamilyListSize;
    profile.mFirstCompatibleMajor = 2;
    profile.mPresetProduct = (int) PresetProduct::HR310;
    return profile;
}

ModelProfile makeKS640()
{
    ModelProfile profile;
    profile.mModel = DeviceModel::KS640;
    profile.mDisplayName = "KS-640";
    profile.mParameters = { KS640Parameters.data(), KS640ParameterCount };
    profile.mBlockValueCount = KS640BlockSize;
    profile.mFirstPartValues = KS640BlockSize;
    profile.mOtherPartValues = KS640BlockSize;
    profile.mChannelCount = 2;
    // Only this profile has two channels and sets the channel rows.
    profile.mChannelRows = KS640ChannelRows;
    profile.mDistanceRow = 11;
    profile.mCentreRow = 12;
    profile.mMuteRow = 39;
    profile.mPresetRow = 94;
    profile.mSourceRow = 95;
    profile.mModifiedRow = 96;
    profile.mCompareRow = 97;
    profile.mInvertedRows = listOf (ks640Inverted);
    profile.mSplitRows = listOf (ks640Split);
    profile.mHighRowStart = 82;
    profile.mHighWireOffset = 46;
    profile.mStatusValueCount = 20;
    profile.mStatusVersionByte = 20;
    profile.mPresetNameLength = 15;
    profile.mPresetImpulseNameLength = HRImpulseNameLength;
    profile.mReadTimeoutMs = HRFamilyReadTimeoutMs;
    profile.mCabinetListSize = HRFamilyListSize;
    profile.mUserBankCount = 1;
    profile.mUserListSize = HRFamilyListSize;
    profile.mFirstCompatibleMajor = 1;
    profile.mFirstCompatibleMinor = 14;
    profile.mPresetProduct = (int) PresetProduct::KS640;
    return profile;
}

} // namespace

bool ModelProfile::isInvertedRow (int row) const
{
    return std::find (mInvertedRows.begin(), mInvertedRows.end(), row) != mInvertedRows.end();
}

// Matches the value row alone: the switch row of a pair gives null here, although isSplitRow
// accepts it. The pointer refers to the list's own entry, so it must not be deleted.
const SplitRow* ModelProfile::findSplitValueRow (int row) const
{
    for (const auto& split : mSplitRows)
        if (split.mValueRow == row)
            return &split;
    return nullptr;
}

bool ModelProfile::isSplitRow (int row) const
{
    return std::any_of (mSplitRows.begin(), mSplitRows.end(), [row] (const SplitRow& split)
                        { return split.mValueRow == row || split.mSwitchRow == row; });
}

// A higher major passes whatever its minor. The KS-640 starts at major 1, minor 14: 1 and 13 is
// refused, 1 and 14 passes, and so does 2 and 0.
bool ModelProfile::acceptsFirmware (int major, int minor) const
{
    return major > mFirstCompatibleMajor || (major == mFirstCompatibleMajor && minor >= mFirstCompatibleMinor);
}

// The table is a local static, so it is built once, even when several threads make the first call
// together. Lookup is by position and mModel is not compared, so a new model needs its entry at
// the place of its enum value.
const ModelProfile& getModelProfile (DeviceModel model)
{
    // Index = DeviceModel.
    static const std::array<ModelProfile, 5> profiles {
        ModelProfile {},
        makeHR310(),
        makeKS640(),
        makePelloFamily (DeviceModel::Pello, "Pello", PresetProduct::Pello),
        makePelloFamily (DeviceModel::Orlo, "Orlo", PresetProduct::Orlo),
    };

    // A value past the end gets the default profile of entry 0 instead of a read outside the
    // array.
    const auto index = (size_t) model;
    return index < profiles.size() ? profiles[index] : profiles[0];
}
