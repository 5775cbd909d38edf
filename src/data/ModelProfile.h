#pragma once

#include "DeviceModel.h"
#include "ParameterTables.h"
#include <array>

/** A row whose device value packs an on/off switch and a value (device 0 = off). */
struct SplitRow
{
    int mValueRow = -1;
    int mSwitchRow = -1;
};

/** A read-only run of rows, as a profile lists them. */
template <typename Row>
struct RowList
{
    const Row* mRows = nullptr;
    int mCount = 0;

    const Row* begin() const { return mRows; }
    const Row* end() const { return mRows + mCount; }
};

/** Everything that differs between the models as a number: the parameter table, the sizes of
    the reports, the rows the pages and the reader single out, and the list sizes. Code that
    only needs such a number looks it up here instead of branching on the model. */
struct ModelProfile
{
    DeviceModel mModel = DeviceModel::None;
    const char* mDisplayName = ""; // as the user reads it: "Pello", "Orlo", "HR-310", "KS-640"
    ParameterTable mParameters;

    // Parameter blocks
    int mBlockValueCount = 0; // values a whole block carries (one channel on the KS-640)
    int mFirstPartValues = 0; // values in block part 0
    int mOtherPartValues = 0; // values in any other part
    int mChannelCount = 0; // edited channels; the KS-640 sends a channel byte with parameters
    int mChannelRows = 0; // rows per channel: channel B's rows are channel A's plus this

    // Rows of the parameter stores (-1: the model has none); the Pello and Orlo keep set-up
    // value n at row 25 + n
    int mPresetRow = -1; // the current preset; 100 when the edit buffer differs from it
    int mSourceRow = -1; // the preset the edit buffer came from
    int mModifiedRow = -1; // whether the edit buffer was changed since
    int mMuteRow = -1;
    int mCompareRow = -1;
    int mDistanceRow = -1; // the microphone positioner's two values
    int mCentreRow = -1;
    RowList<int> mInvertedRows; // sent inverted: device 0 = on
    RowList<SplitRow> mSplitRows;

    // Wire numbers: rows from mHighRowStart on travel as the row plus mHighWireOffset
    int mHighRowStart = -1;
    int mHighWireOffset = 0;

    // Report sizes
    int mStatusValueCount = 0;
    int mStatusVersionByte = -1; // where a status report carries the version word
    int mVersionStatusIndex = -1; // where the version word's bytes are kept as status values
    int mTemperatureStatusIndex = -1; // the status value that holds the unit's temperature (degrees Celsius)
    int mPresetNameLength = 0;
    int mPresetImpulseNameLength = 0;

    // Timing
    int mReadTimeoutMs = 0; // silence after which the connection counts as lost

    // Device memory lists
    int mCabinetListSize = 0;
    int mUserBankCount = 0;
    int mUserListSize = 0;

    // The first firmware the program works with
    int mFirstCompatibleMajor = 0;
    int mFirstCompatibleMinor = 0;

    // The product code of a preset file saved from this model
    int mPresetProduct = -1;

    /** Values of a block part. */
    int blockPartValues (int part) const { return part == 0 ? mFirstPartValues : mOtherPartValues; }
    bool isInvertedRow (int row) const;
    /** The split row whose value row this is, or null. */
    const SplitRow* findSplitValueRow (int row) const;
    /** Whether the row is a value or switch row of a split row. */
    bool isSplitRow (int row) const;
    bool acceptsFirmware (int major, int minor) const;
};

/** The profile of a model; an empty profile (no rows, no sizes) for None. */
const ModelProfile& getModelProfile (DeviceModel model);
