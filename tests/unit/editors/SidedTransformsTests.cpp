/*
 * Checks the conversion between the values a settings page shows and the rows and values the
 * device takes, in both directions. The table of cases goes through toDevice, which picks the row
 * for the side, scales or inverts the value and yields a DeviceWrite; the later tests give device
 * values to fromStore and page rows to storeRow. Each test builds its own SidedTransforms from the
 * SidedRows of one model, so no state carries over. Row numbers belong to a model: row 11 is the
 * low cut on HR310 but a distance on KS640.
 */
#include "device/protocol/DeviceProtocol.h"
#include "editors/SidedTransforms.h"
#include <gtest/gtest.h>

namespace
{
constexpr int SideA = 0;
constexpr int SideB = 1;

using Kind = DeviceWrite::Kind;

// A parameter write keeps 0 in the field where command() puts its DeviceCommand code.
DeviceWrite parameter (int row, int value) { return { Kind::Parameter, row, value, 0 }; }
DeviceWrite command (int row, int value, DeviceCommand code) { return { Kind::Command, row, value, (int) code }; }

struct WriteCase
{
    const char* mWhat;
    DeviceModel mModel;
    int mRow;
    // The value as the page holds it, such as 40 for 40 % or 1 for a switch that is on.
    float mValue;
    int mSide;
    DeviceWrite mExpected;
};

// Expected values are the device's documented forms: Distance 40 % is device value 51.
const WriteCase WriteCases[] = {
    { "side B distance goes to row 44 in device form", DeviceModel::HR310, 5, 40.0f, SideB, parameter (44, 51) },
    { "side A distance stays on row 5", DeviceModel::HR310, 5, 40.0f, SideA, parameter (5, 51) },
    { "side B cabinet", DeviceModel::HR310, 1, 7.0f, SideB, parameter (40, 7) },
    { "side B front/back (row 7) is not inverted", DeviceModel::HR310, 7, 1.0f, SideB, parameter (46, 1) },
    { "side B microphone", DeviceModel::HR310, 2, 3.0f, SideB, parameter (41, 3) },
    { "rows from 10 on do not depend on the side", DeviceModel::HR310, 12, 33.0f, SideB, parameter (12, 33) },
    { "balance does not depend on the side", DeviceModel::HR310, 49, 64.0f, SideB, parameter (49, 64) },
    { "low cut on is sent as 0", DeviceModel::HR310, 11, 1.0f, SideA, parameter (11, 0) },
    { "low cut off is sent as 1", DeviceModel::HR310, 11, 0.0f, SideB, parameter (11, 1) },
    { "power amp on is sent as 0", DeviceModel::HR310, 34, 1.0f, SideA, parameter (34, 0) },
    { "equaliser mode guitar is 1", DeviceModel::HR310, 13, 0.0f, SideA, parameter (13, 1) },
    { "equaliser mode bass is 2", DeviceModel::HR310, 13, 1.0f, SideB, parameter (13, 2) },
    { "equaliser off is mode 0", DeviceModel::HR310, 50, 0.0f, SideA, parameter (13, 0) },
    { "presence 50 % in device form", DeviceModel::HR310, 37, 50.0f, SideB, parameter (37, 64) },
    { "a percentage outside 0..100 is clamped", DeviceModel::HR310, 38, 140.0f, SideA, parameter (38, 127) },
    { "preset 5 is the select command only", DeviceModel::HR310, 64, 5.0f, SideB, command (64, 5, DeviceCommand::SelectPreset) },
    { "compare on is the compare command", DeviceModel::HR310, 67, 1.0f, SideA, command (67, 1, DeviceCommand::SetCompare) },
    { "KS-640 channel B presence", DeviceModel::KS640, 4, 50.0f, SideB, parameter (45, 64) },
    { "KS-640 channel A distance 100", DeviceModel::KS640, 11, 100.0f, SideA, parameter (11, 127) },
    { "KS-640 channel B amp on is inverted", DeviceModel::KS640, 1, 1.0f, SideB, parameter (42, 0) },
    { "KS-640 channel B mute", DeviceModel::KS640, 39, 1.0f, SideB, parameter (80, 1) },
    { "KS-640 equaliser off on channel B", DeviceModel::KS640, 40, 0.0f, SideB, parameter (60, 0) },
    { "KS-640 preset", DeviceModel::KS640, 94, 12.0f, SideB, command (94, 12, DeviceCommand::SelectPreset) },
    { "KS-640 channel B's own row goes as it is", DeviceModel::KS640, 42, 1.0f, SideA, parameter (42, 1) },
    { "KS-640 channel B's own presence row too", DeviceModel::KS640, 45, 50.0f, SideB, parameter (45, 50) },
};
} // namespace

TEST (SidedTransforms, PageValuesReachTheDeviceInItsForm)
{
    for (const auto& each : WriteCases)
    {
        const SidedTransforms transforms (SidedRows::forModel (each.mModel));
        // On HR310, side B adds 39 to rows such as 1, 5 and 7 (5 + 39 = 44); on KS640 it adds 41
        // (4 + 41 = 45). Percentages scale by 127 / 100 and round: 40 gives 50.8, sent as 51.
        const auto write = transforms.toDevice (each.mRow, each.mValue, each.mSide);
        EXPECT_EQ (write, each.mExpected) << each.mWhat << ": got row " << write.mRow << " value " << write.mValue;
    }
}

TEST (SidedTransforms, KS640SecondOutputIsAPercentageOnlyWhileRouted)
{
    const SidedTransforms transforms (SidedRows::forModel (DeviceModel::KS640));
    // The last argument says whether the output is routed. With it, 50 is a percentage and becomes
    // 64; without it, 50 goes out unscaled.
    EXPECT_EQ (transforms.toDevice (36, 50.0f, SideA, true), parameter (36, 64));
    EXPECT_EQ (transforms.toDevice (36, 50.0f, SideA, false), parameter (36, 50));
    // Row 77 is channel B's counterpart of row 36 (36 + 41). The result is a whole percentage: 64
    // * 100 / 127 is about 50.39 and reads back as 50.
    EXPECT_FLOAT_EQ (transforms.fromStore (77, 64, true), 50.0f);
    EXPECT_FLOAT_EQ (transforms.fromStore (77, 64, false), 64.0f);
}

TEST (SidedTransforms, StoredPercentagesReadBackOnEitherSide)
{
    const SidedTransforms transforms (SidedRows::forModel (DeviceModel::HR310));
    EXPECT_EQ (transforms.storeRow (5, SideB), 44);
    // Row 9 is the last one that moves for side B; row 10 keeps its number.
    EXPECT_EQ (transforms.storeRow (9, SideB), 48);
    EXPECT_EQ (transforms.storeRow (10, SideB), 10);

    // fromStore takes no side, because the row already carries it: 44 and 45 are side B's copies
    // of 5 and 6.
    for (int row : { 5, 6, 37, 38, 44, 45 })
        EXPECT_FLOAT_EQ (transforms.fromStore (row, 51), 40.0f) << row;

    // Not percentages: selvo (0..127 with its own display), balance.
    EXPECT_FLOAT_EQ (transforms.fromStore (8, 51), 51.0f);
    EXPECT_FLOAT_EQ (transforms.fromStore (49, 51), 51.0f);
}

TEST (SidedTransforms, OutOfRangeStoredPercentagesStayInsideTheTable)
{
    const SidedTransforms transforms (SidedRows::forModel (DeviceModel::HR310));
    // The two ends differ: a negative value comes back unchanged, while anything above 127 reads
    // as 100.
    EXPECT_FLOAT_EQ (transforms.fromStore (44, -1), -1.0f);
    EXPECT_FLOAT_EQ (transforms.fromStore (44, 127), 100.0f);
    EXPECT_FLOAT_EQ (transforms.fromStore (44, 100000), 100.0f);
    EXPECT_FLOAT_EQ (transforms.fromStore (5, -7), -7.0f);
}
