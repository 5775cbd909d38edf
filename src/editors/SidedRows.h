#pragma once

#include "data/DeviceModel.h"
#include <array>
#include <vector>

/** The rows of the HR-310 and KS-640 editor pages, named by what they edit: the one table that
    tells the two pages apart. The HR-310 edits its cabinet-and-microphone rows on two sides
    (rows 1..9, side B 39 rows further on); the KS-640 edits a whole channel (rows 0..40,
    channel B 41 rows further on). A row the model lacks is -1. */
struct SidedRows
{
    DeviceModel mModel = DeviceModel::None;
    int mRowCount = 0; // entries of the page's control table

    // The rows that exist once per side, and how far side B's rows lie from side A's
    int mFirstSidedRow = 0;
    int mLastSidedRow = -1;
    int mSideShift = 0;

    // Power amp
    int mPowerAmpSwitch = -1;
    int mPowerAmpModel = -1;
    int mPowerAmpVolume = -1;
    int mPresence = -1;
    int mDepth = -1;
    int mCharacter = -1;

    // Cabinet and microphone
    int mCabinet = -1; // factory slot
    int mMicrophone = -1;
    int mUserImpulse = -1; // record of user bank 1
    int mSource = -1; // 0 factory, 1 user, 2 none
    int mDistance = -1;
    int mCentre = -1;
    int mFrontBack = -1;
    int mSelvo = -1;
    int mOverload = -1;
    int mDryWet = -1;
    int mMixingSwitch = -1;

    // Effects
    int mLowCutSwitch = -1;
    int mLowCutFrequency = -1;
    int mEqMode = -1; // device form: 0 off, 1 guitar, 2 bass
    int mEqSwitch = -1; // the store's on/off half of the mode row
    int mEqGain1 = -1; // and the four rows after it
    int mExciterSwitch = -1;
    int mExciterGain = -1;
    int mExciterFrequency = -1;
    int mCompressorSwitch = -1;
    int mThreshold = -1;
    int mRatio = -1;
    int mAttack = -1;
    int mRelease = -1;
    int mMakeUp = -1;
    int mSpatialSwitch = -1;
    int mEffectsSwitch = -1;

    // Levels and the rest
    int mInputVolume = -1;
    int mOutputVolume = -1;
    int mBalance = -1;
    int mMute = -1;
    int mPreset = -1;
    int mPresetSource = -1;
    int mPresetModified = -1;
    int mCompare = -1;

    /** Rows sent as a percentage (0..100 on the page, 0..127 on the device), side A form. */
    std::vector<int> mPercentRows;
    /** Rows that are a percentage only while mRoutingRow holds mPercentRouting. */
    std::vector<int> mRoutedPercentRows;
    int mRoutingRow = -1;
    int mPercentRouting = -1;

    /** Whether a row exists once per side. */
    bool isSidedRow (int row) const { return row >= mFirstSidedRow && row <= mLastSidedRow; }

    /** The store row of a page row on a side (0 A, 1 B). */
    int rowOnSide (int row, int side) const { return side == 1 && isSidedRow (row) ? row + mSideShift : row; }

    /** Whether a store row (of either side) reads and writes as a percentage; the routed
        rows count only while routed says so. */
    bool isPercentRow (int storeRow, bool routed) const;

    /** The rows of both models; empty rows (no model) for any other. */
    static const SidedRows& forModel (DeviceModel model);
};
