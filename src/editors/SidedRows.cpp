/*
 * Builds one constant row table for each two-sided model and answers from it which store rows
 * carry percentages. The tables are filled once, on the first request, and handed out by
 * reference, so pages and transforms can keep that reference for good. Sided and percentage rows
 * are entered in side A's numbers and side B's follow by adding the shift, so the sided range, the
 * shift and the percentage lists must change together.
 */
#include "SidedRows.h"
#include <algorithm>

namespace
{
bool contains (const std::vector<int>& rows, int row)
{
    return std::find (rows.begin(), rows.end(), row) != rows.end();
}

SidedRows makeHR310()
{
    SidedRows rows;
    rows.mModel = DeviceModel::HR310;
    rows.mRowCount = 68;
    rows.mFirstSidedRow = 1;
    rows.mLastSidedRow = 9;
    // Side B's rows become 40..48, which fit between the character row 39 and the balance row 49.
    rows.mSideShift = 39;

    rows.mPowerAmpSwitch = 34;
    rows.mPowerAmpModel = 35;
    rows.mPowerAmpVolume = 36;
    rows.mPresence = 37;
    rows.mDepth = 38;
    rows.mCharacter = 39;

    rows.mCabinet = 1;
    rows.mMicrophone = 2;
    rows.mUserImpulse = 3;
    rows.mSource = 4;
    rows.mDistance = 5;
    rows.mCentre = 6;
    rows.mFrontBack = 7;
    rows.mSelvo = 8;
    rows.mOverload = 9;
    rows.mDryWet = 10;
    rows.mMixingSwitch = 31;

    rows.mLowCutSwitch = 11;
    rows.mLowCutFrequency = 12;
    rows.mEqMode = 13;
    rows.mEqSwitch = 50;
    rows.mEqGain1 = 14;
    rows.mExciterSwitch = 19;
    rows.mExciterGain = 20;
    rows.mExciterFrequency = 21;
    rows.mCompressorSwitch = 22;
    rows.mThreshold = 23;
    rows.mRatio = 24;
    rows.mAttack = 25;
    rows.mRelease = 26;
    rows.mMakeUp = 27;
    rows.mSpatialSwitch = 28;
    rows.mEffectsSwitch = 32;

    rows.mInputVolume = 29;
    rows.mOutputVolume = 30;
    rows.mBalance = 49;
    rows.mMute = 33;
    rows.mPreset = 64;
    rows.mPresetSource = 65;
    rows.mPresetModified = 66;
    rows.mCompare = 67;

    // 5 and 6 are sided, so they also cover 44 and 45; 37 and 38 exist once.
    rows.mPercentRows = { 5, 6, 37, 38 };
    return rows;
}

SidedRows makeKS640()
{
    SidedRows rows;
    rows.mModel = DeviceModel::KS640;
    rows.mRowCount = 98;
    rows.mFirstSidedRow = 0;
    rows.mLastSidedRow = 40;
    // Channel B's rows become 41..81, right after channel A's, so the routing row 84 is shared by
    // both.
    rows.mSideShift = 41;

    rows.mPowerAmpSwitch = 1;
    rows.mPowerAmpModel = 2;
    rows.mPowerAmpVolume = 3;
    rows.mPresence = 4;
    rows.mDepth = 5;
    rows.mCharacter = 6;

    rows.mCabinet = 7;
    rows.mMicrophone = 8;
    rows.mUserImpulse = 9;
    rows.mSource = 10;
    rows.mDistance = 11;
    rows.mCentre = 12;
    rows.mFrontBack = 13;
    rows.mSelvo = 14;
    rows.mOverload = 15;
    rows.mDryWet = 16;
    rows.mMixingSwitch = 37;

    rows.mLowCutSwitch = 17;
    rows.mLowCutFrequency = 18;
    rows.mEqMode = 19;
    rows.mEqSwitch = 40;
    rows.mEqGain1 = 20;
    rows.mExciterSwitch = 25;
    rows.mExciterGain = 26;
    rows.mExciterFrequency = 27;
    rows.mCompressorSwitch = 28;
    rows.mThreshold = 29;
    rows.mRatio = 30;
    rows.mAttack = 31;
    rows.mRelease = 32;
    rows.mMakeUp = 33;
    rows.mEffectsSwitch = 38;

    rows.mInputVolume = 34;
    rows.mOutputVolume = 35;
    rows.mMute = 39;
    rows.mPreset = 94;
    rows.mPresetSource = 95;
    rows.mPresetModified = 96;
    rows.mCompare = 97;

    rows.mPercentRows = { 4, 5, 11, 12 };
    // Also covers 77 on channel B. The caller decides whether the routing applies, since
    // isPercentRow never reads the routing row.
    rows.mRoutedPercentRows = { 36 };
    rows.mRoutingRow = 84;
    rows.mPercentRouting = 2;
    return rows;
}
} // namespace

bool SidedRows::isPercentRow (int storeRow, bool routed) const
{
    const int sideARow = storeRow - mSideShift;
    // KS-640 row 45 less 41 gives 4, sided and listed, so it is a percentage. HR-310 row 76 less
    // 39 gives 37, listed but not sided, so it is not.
    const bool onSideB = mSideShift > 0 && isSidedRow (sideARow);

    auto listed = [&] (const std::vector<int>& rows)
    {
        return contains (rows, storeRow) || (onSideB && contains (rows, sideARow));
    };

    return listed (mPercentRows) || (routed && listed (mRoutedPercentRows));
}

const SidedRows& SidedRows::forModel (DeviceModel model)
{
    static const SidedRows hr310 = makeHR310();
    static const SidedRows ks640 = makeKS640();
    // Its sided range 0..-1 and its lists are empty, so isSidedRow and isPercentRow answer false
    // for every row.
    static const SidedRows none;

    switch (model)
    {
        case DeviceModel::HR310:
            return hr310;
        case DeviceModel::KS640:
            return ks640;
        case DeviceModel::None:
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            break;
    }
    return none;
}
