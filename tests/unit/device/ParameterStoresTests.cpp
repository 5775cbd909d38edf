/*
 * Pins down how a device value is filed in the parameter stores and read back, model by model.
 * Some rows keep the value as it comes, some swap 0 and 1, and some are split into a switch row
 * and a value row. Each fixture test calls useModel first, which empties the stores, then writes
 * through the store functions and compares the raw row with the device-side reading. The block
 * tests put one step in front: a position in a block is mapped to a row before the value is
 * stored.
 */
#include "data/ParameterBlockMap.h"
#include "device/ParameterStores.h"
#include "support/CentralModelFixture.h"

namespace
{
class ParameterStoreTest : public CentralModelFixture
{
protected:
    // The stores are globals that outlive a test, so both are filled with -1, the reading of an
    // empty row. The status values are not reset here.
    void useModel (DeviceModel modelToUse)
    {
        mModel = modelToUse;
        for (int i = 0; i < ParameterStoreSize; ++i)
        {
            gParameters[i] = -1;
            gPresetParameters[i] = -1;
        }
    }

    DeviceModel mModel = DeviceModel::None;
};
} // namespace

TEST_F (ParameterStoreTest, HR310SplitRowStoresSwitchAndValue)
{
    useModel (DeviceModel::HR310);

    // A 5 becomes switch 1 in row 50 and 5 - 1 = 4 in row 13. With 0 the switch goes off and row
    // 13 holds 0, not -1.
    storeParameter (5, 13, mModel);
    EXPECT_EQ (getRawParameter (50), 1);
    EXPECT_EQ (getRawParameter (13), 4);

    storeParameter (0, 13, mModel);
    EXPECT_EQ (getRawParameter (50), 0);
    EXPECT_EQ (getRawParameter (13), 0);

    storeParameter (7, 13, mModel);
    storeParameter (-1, 13, mModel);
    EXPECT_EQ (getRawParameter (13), -1);
    EXPECT_EQ (getRawParameter (50), 1) << "a missing value leaves the switch as it was";

    // Neither half of a split row reads back as a device value: row 50 holds 1 here and still
    // gives -1.
    EXPECT_EQ (getDeviceParameter (13, mModel), -1);
    EXPECT_EQ (getDeviceParameter (50, mModel), -1);
}

TEST_F (ParameterStoreTest, InvertedRowsPerModel)
{
    struct Case
    {
        DeviceModel model;
        int row;
        bool inverted;
    };

    // Row 1 is inverted on the KS-640 but not on the HR-310, and row 11 the other way round, so
    // the set depends on the model. KS-640 rows 42 to 79 in this list are rows 1 to 38 moved up by
    // 41 for channel B.
    const Case cases[] = {
        { DeviceModel::HR310, 11, true },
        { DeviceModel::HR310, 19, true },
        { DeviceModel::HR310, 22, true },
        { DeviceModel::HR310, 31, true },
        { DeviceModel::HR310, 32, true },
        { DeviceModel::HR310, 34, true },
        { DeviceModel::HR310, 12, false },
        { DeviceModel::HR310, 1, false },
        { DeviceModel::KS640, 1, true },
        { DeviceModel::KS640, 17, true },
        { DeviceModel::KS640, 25, true },
        { DeviceModel::KS640, 28, true },
        { DeviceModel::KS640, 37, true },
        { DeviceModel::KS640, 38, true },
        { DeviceModel::KS640, 42, true },
        { DeviceModel::KS640, 58, true },
        { DeviceModel::KS640, 66, true },
        { DeviceModel::KS640, 69, true },
        { DeviceModel::KS640, 78, true },
        { DeviceModel::KS640, 79, true },
        { DeviceModel::KS640, 11, false },
        { DeviceModel::KS640, 43, false },
    };

    for (const auto& c : cases)
    {
        useModel (c.model);
        storeParameter (0, c.row, mModel);
        EXPECT_EQ (getRawParameter (c.row), c.inverted ? 1 : 0) << "row " << c.row;
        EXPECT_EQ (getDeviceParameter (c.row, mModel), 0) << "row " << c.row;

        storeParameter (1, c.row, mModel);
        EXPECT_EQ (getRawParameter (c.row), c.inverted ? 0 : 1) << "row " << c.row;
        EXPECT_EQ (getDeviceParameter (c.row, mModel), 1) << "row " << c.row;
    }
}

TEST_F (ParameterStoreTest, KS640SplitRowsOnBothChannels)
{
    useModel (DeviceModel::KS640);

    // Row 60 is row 19 of channel B (41 + 19) and its switch is row 81 (41 + 40), so a 3 gives 1
    // and 2.
    storeParameter (3, 60, mModel);
    EXPECT_EQ (getRawParameter (81), 1);
    EXPECT_EQ (getRawParameter (60), 2);
    EXPECT_EQ (getDeviceParameter (60, mModel), -1);

    storeParameter (9, 19, mModel);
    EXPECT_EQ (getRawParameter (40), 1);
    EXPECT_EQ (getRawParameter (19), 8);
    EXPECT_EQ (getDeviceParameter (40, mModel), -1);
}

TEST_F (ParameterStoreTest, ClearingForOpeningLeavesInvertedRowsOn)
{
    useModel (DeviceModel::HR310);
    clearParameterStoresForOpening (mModel);

    // Opening puts 0 in an inverted row, which reads as device value 1, while a plain row gets -1.
    EXPECT_EQ (getRawParameter (19), 0);
    EXPECT_EQ (getDeviceParameter (19, mModel), 1);
    EXPECT_EQ (getRawParameter (1), -1);
    EXPECT_EQ (getRawPresetParameter (19), 0);
    EXPECT_EQ (getStatusValue (3), -1);
}

TEST_F (ParameterStoreTest, PelloAndOrloStoreEveryIndexUnchanged)
{
    for (auto m : { DeviceModel::Pello, DeviceModel::Orlo })
    {
        useModel (m);
        for (int i = 0; i < ParameterStoreSize; ++i)
        {
            // Multiples of 7 store 0, so zero and nonzero values are both tried. Index 13 must
            // keep its 13 here, as these models do not split it.
            storeParameter (i % 7 == 0 ? 0 : i, i, mModel);
            EXPECT_EQ (getRawParameter (i), i % 7 == 0 ? 0 : i);
            EXPECT_EQ (getDeviceParameter (i, mModel), getRawParameter (i));
        }
    }
}

TEST_F (ParameterStoreTest, IndicesOutsideTheStoreAreIgnored)
{
    useModel (DeviceModel::Pello);
    storeParameter (5, -1, mModel);
    storeParameter (5, 256, mModel);
    storePresetParameter (5, 1000, mModel);
    setStatusValue (5, -3);

    // Reads outside the store answer -1, the same as an empty row, so a caller cannot tell the two
    // apart.
    EXPECT_EQ (getRawParameter (-1), -1);
    EXPECT_EQ (getRawParameter (256), -1);
    EXPECT_EQ (getRawPresetParameter (1000), -1);
    EXPECT_EQ (getStatusValue (-3), -1);
    EXPECT_EQ (getDeviceParameter (999, mModel), -1);
}

TEST (ParameterBlockMap, PositionsLandInTheirRows)
{
    struct Case
    {
        int position;
        int hr310Row;
        int ks640Row;
    };

    // Row 0 is also the result for positions such as 9 and 200 on both models, and for 19 on the
    // HR-310 alone.
    const Case cases[] = {
        { 0, 0, 0 },
        { 9, 0, 0 },
        { 10, 1, 7 },
        { 13, 2, 8 },
        { 19, 0, 16 },
        { 20, 20, 19 },
        { 33, 8, 32 },
        { 40, 17, 39 },
        { 41, 18, 1 },
        { 46, 36, 6 },
        { 47, 37, 17 },
        { 48, 38, 18 },
        { 49, 39, 0 },
        { 59, 47, 0 },
        { 60, 0, 0 },
        { 200, 0, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (mapHR310BlockPosition (c.position), c.hr310Row) << "position " << c.position;
        EXPECT_EQ (mapKS640BlockPosition (c.position), c.ks640Row) << "position " << c.position;
    }
}

TEST_F (ParameterStoreTest, BlocksGoToTheirStoreAndChannel)
{
    useModel (DeviceModel::KS640);

    int values[KS640BlockSize];
    // Each value is its position plus 10, so an expected number tells which position it came from.
    for (int k = 0; k < KS640BlockSize; ++k)
        values[k] = 10 + k;

    applyParameterBlock (DeviceModel::KS640, 1, values, EditBufferBlockTarget);
    EXPECT_EQ (getRawParameter (41 + 7), 20); // position 10: cabinet of channel B
    EXPECT_EQ (getRawParameter (41 + 14), 27); // position 17: selvo
    EXPECT_EQ (getRawParameter (7), -1) << "channel A untouched";
    // Position 41 maps to row 1, which is row 42 on channel B and inverted, so the nonzero 51 ends
    // as 0.
    EXPECT_EQ (getRawParameter (41 + 1), 0) << "inverted power-amp switch: device 51 -> off";

    // Part 0 is channel A, so position 10 lands in row 7 without the offset of 41.
    applyParameterBlock (DeviceModel::KS640, 0, values, 3);
    EXPECT_EQ (getRawPresetParameter (7), 20);
    EXPECT_EQ (getRawParameter (7), -1) << "another target fills the preset store";

    // The second HR-310 part only ever reaches row 0.
    useModel (DeviceModel::HR310);
    int second[HR310BlockSecondPartSize] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    applyParameterBlock (DeviceModel::HR310, 1, second, EditBufferBlockTarget);
    // The nine values overwrite each other in row 0, so the last one remains.
    EXPECT_EQ (getRawParameter (0), 9);
    for (int row = 1; row < ParameterStoreSize; ++row)
        ASSERT_EQ (getRawParameter (row), -1) << "row " << row;
}
