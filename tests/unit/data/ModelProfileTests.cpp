#include "data/ModelProfile.h"
#include "data/ModelTables.h"
#include "data/ParameterBlockMap.h"
#include <cstring>
#include <gtest/gtest.h>

namespace
{
/** What the model tables and the editor pages say about one model. */
struct ProfileCase
{
    DeviceModel mModel;
    const char* mName;
    const ParameterRow* mTable;
    int mTableRows;
    int mBlockValues;
    int mMuteRow, mPresetRow, mSourceRow, mModifiedRow, mCompareRow, mDistanceRow, mCentreRow;
};

const ProfileCase cases[] {
    { DeviceModel::Pello, "Pello", PelloParameters.data(), 39, 25, 26, 28, 29, 30, -1, 14, 15 },
    { DeviceModel::Orlo, "Orlo", PelloParameters.data(), 39, 25, 26, 28, 29, 30, -1, 14, 15 },
    { DeviceModel::HR310, "HR-310", HR310Parameters.data(), 68, 70, 33, 64, 65, 66, 67, 5, 6 },
    { DeviceModel::KS640, "KS-640", KS640Parameters.data(), 98, 49, 39, 94, 95, 96, 97, 11, 12 },
};

/** The table row that describes a store row: on the Pello and Orlo, store row 25 + n is the
    set-up value n, described by the row among 25..33 whose id is n. */
const ParameterRow* describingRow (const ProfileCase& c, int storeRow)
{
    if (c.mModel != DeviceModel::Pello && c.mModel != DeviceModel::Orlo)
        return storeRow >= 0 && storeRow < c.mTableRows ? c.mTable + storeRow : nullptr;

    if (storeRow < 25)
        return c.mTable + storeRow;

    for (int row = 25; row <= 33; ++row)
        if (c.mTable[row].mId == storeRow - 25)
            return c.mTable + row;
    return nullptr;
}

void expectRowNamed (const ProfileCase& c, int storeRow, const char* name)
{
    const auto* row = describingRow (c, storeRow);
    ASSERT_NE (row, nullptr) << "row " << storeRow;
    EXPECT_STREQ (row->mName, name) << "row " << storeRow;
}

bool isPello (DeviceModel model) { return model == DeviceModel::Pello || model == DeviceModel::Orlo; }
} // namespace

TEST (ModelProfile, EachProfileMatchesItsModelTable)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (getModelDisplayName (c.mModel));
        const auto& profile = getModelProfile (c.mModel);

        EXPECT_EQ (profile.mModel, c.mModel);
        EXPECT_EQ (getModelDisplayName (c.mModel), c.mName);
        EXPECT_EQ (profile.mParameters.mRows, c.mTable);
        EXPECT_EQ (profile.mParameters.mCount, c.mTableRows);
        EXPECT_EQ (profile.mBlockValueCount, c.mBlockValues);
        EXPECT_EQ (profile.mMuteRow, c.mMuteRow);
        EXPECT_EQ (profile.mPresetRow, c.mPresetRow);
        EXPECT_EQ (profile.mSourceRow, c.mSourceRow);
        EXPECT_EQ (profile.mModifiedRow, c.mModifiedRow);
        EXPECT_EQ (profile.mCompareRow, c.mCompareRow);
        EXPECT_EQ (profile.mDistanceRow, c.mDistanceRow);
        EXPECT_EQ (profile.mCentreRow, c.mCentreRow);

        // The rows the pages and the reader single out are the table's rows of that name.
        expectRowNamed (c, profile.mPresetRow, "SetupPreset");
        expectRowNamed (c, profile.mSourceRow, "SetupPresetSource");
        expectRowNamed (c, profile.mModifiedRow, "SetupFlagModifPreset");
        expectRowNamed (c, profile.mMuteRow, isPello (c.mModel) ? "SetupMute" : "Mute");
        expectRowNamed (c, profile.mDistanceRow, "Distance");
        expectRowNamed (c, profile.mCentreRow, "Center");
        if (profile.mCompareRow >= 0)
            expectRowNamed (c, profile.mCompareRow, "SetupCompare");

        // Inverted rows and the switch halves of split rows are on/off rows of the table.
        for (int row : profile.mInvertedRows)
            EXPECT_STREQ (describingRow (c, row)->mUnit, "bool") << "inverted row " << row;
        for (const auto& split : profile.mSplitRows)
        {
            EXPECT_STREQ (describingRow (c, split.mSwitchRow)->mUnit, "bool") << "split row " << split.mSwitchRow;
            EXPECT_STRNE (describingRow (c, split.mValueRow)->mName, "") << "split row " << split.mValueRow;
        }
    }
}

TEST (ModelProfile, BlocksLandInsideTheTable)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (getModelDisplayName (c.mModel));
        const auto& profile = getModelProfile (c.mModel);

        // A Pello/Orlo block is the 25 preset rows; an HR-310 block comes in two parts; a
        // KS-640 block is one channel, sent once per channel.
        if (c.mModel == DeviceModel::HR310)
            EXPECT_EQ (profile.blockPartValues (0) + profile.blockPartValues (1), c.mBlockValues);
        else
            EXPECT_EQ (profile.blockPartValues (0), c.mBlockValues);

        const int parts = c.mModel == DeviceModel::HR310 ? 2 : profile.mChannelCount;
        for (int part = 0; part < parts; ++part)
        {
            for (int k = 0; k < profile.blockPartValues (part); ++k)
            {
                int row = k;
                if (c.mModel == DeviceModel::HR310)
                    row = mapHR310BlockPosition (part == 0 ? k : profile.blockPartValues (0) + k);
                else if (c.mModel == DeviceModel::KS640)
                    row = part * profile.mChannelRows + mapKS640BlockPosition (k);
                EXPECT_LT (row, c.mTableRows) << "part " << part << " position " << k;
            }
        }
    }

    // Channel B of the KS-640 repeats channel A's 41 rows; 12 set-up and 4 preset rows follow.
    const auto& ks640 = getModelProfile (DeviceModel::KS640);
    EXPECT_EQ (ks640.mChannelCount * ks640.mChannelRows + 12 + 4, KS640ParameterCount);
}

TEST (ModelProfile, NoModelHasAnEmptyProfile)
{
    const auto& profile = getModelProfile (DeviceModel::None);
    EXPECT_EQ (profile.mParameters.mCount, 0);
    EXPECT_EQ (getModelDisplayName (DeviceModel::None), "");
    EXPECT_EQ (profile.mBlockValueCount, 0);
    EXPECT_EQ (profile.mPresetRow, -1);
    EXPECT_EQ (profile.mCabinetListSize, 0);
    EXPECT_EQ (profile.blockPartValues (0), 0);
    EXPECT_FALSE (profile.isInvertedRow (11));
    EXPECT_EQ (&getModelProfile (static_cast<DeviceModel> (9)), &profile);
}
