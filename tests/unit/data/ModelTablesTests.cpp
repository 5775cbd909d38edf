/*
 * Pins the constant tables of the device models to values written out a second time here:
 * parameter rows, percent conversions, control curves, and the names and pictures of microphones,
 * power amps and cabinets. Parameter tables are reached through the model profile, so a wrong link
 * between model and table fails as well. Curves are checked by formula where they are regular and
 * by listed entries elsewhere. Comparisons of doubles are exact, which is why expected decimals
 * are parsed from text. The lookup functions are also tried outside their ranges, where they must
 * stay within the tables.
 */
#include "data/ModelProfile.h"
#include "data/ModelTables.h"
#include "data/ParameterBlockMap.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
// The table is returned as a small value with a row pointer and a count; the tests compare that
// pointer to see which array a model uses.
ParameterTable parameterTableOf (DeviceModel model)
{
    return getModelProfile (model).mParameters;
}

// Parsing yields the double nearest to the written decimal, as the compiler does for a literal in
// a table, so both can be compared with EXPECT_EQ. It expects a point as the decimal sign, as in
// the default C locale.
double decimal (const char* text)
{
    return std::strtod (text, nullptr);
}

// The double nearest to tenths / 10, written out as decimal text first.
double tenths (int value)
{
    char text[32];
    // 117 becomes "11.7". Only values from 0 up work: -5 would be printed as "0.-5", because the
    // remainder keeps its sign.
    std::snprintf (text, sizeof (text), "%d.%d", value / 10, value % 10);
    return decimal (text);
}

// Compares what a row says but not its mId, which callers check themselves. The derived mSpan and
// mNormalisedDefault are left out too, so an expected row may carry zeros there.
void expectSameRow (const ParameterRow& actual, const ParameterRow& expected, int row)
{
    EXPECT_STREQ (actual.mName, expected.mName) << "row " << row;
    EXPECT_EQ (actual.mDefault, expected.mDefault) << "row " << row;
    EXPECT_EQ (actual.mMinimum, expected.mMinimum) << "row " << row;
    EXPECT_EQ (actual.mMaximum, expected.mMaximum) << "row " << row;
    EXPECT_EQ (actual.mInterval, expected.mInterval) << "row " << row;
    EXPECT_STREQ (actual.mUnit, expected.mUnit) << "row " << row;
}
} // namespace

TEST (ModelTables, EachModelHasItsTable)
{
    EXPECT_EQ (parameterTableOf (DeviceModel::Pello).mCount, 39);
    // The Orlo has no table of its own: the pointer must be that of the Pello's array, not an
    // equal copy.
    EXPECT_EQ (parameterTableOf (DeviceModel::Orlo).mRows, PelloParameters.data());
    EXPECT_EQ (parameterTableOf (DeviceModel::HR310).mCount, 68);
    EXPECT_EQ (parameterTableOf (DeviceModel::HR310).mRows, HR310Parameters.data());
    EXPECT_EQ (parameterTableOf (DeviceModel::KS640).mCount, 98);
    EXPECT_EQ (parameterTableOf (DeviceModel::KS640).mRows, KS640Parameters.data());
    EXPECT_EQ (parameterTableOf (DeviceModel::None).mCount, 0);

    const auto table = parameterTableOf (DeviceModel::HR310);
    // Just before the first row, just past the last and far outside: each must yield a harmless
    // empty row instead of reading beyond the array.
    for (int index : { -1, 68, 1000 })
    {
        EXPECT_FALSE (table.contains (index));
        EXPECT_STREQ (table.row (index).mName, "") << index;
        EXPECT_EQ (table.row (index).mMaximum, 0.0) << index;
    }
    EXPECT_STREQ (table.row (67).mName, "SetupCompare");
    // Even a table without rows answers with the empty row, so callers need no check of their own
    // before reading one.
    EXPECT_STREQ (parameterTableOf (DeviceModel::None).row (0).mName, "");
}

// A row's mId is not always its index. It equals the index in the parameter rows, then starts
// again at 0 for the set-up rows and once more for the preset rows of the HR-310 and KS-640.
TEST (ModelTables, DeviceNumbersFollowTheRows)
{
    for (int row = 0; row <= 24; ++row)
        EXPECT_EQ (PelloParameters[(size_t) row].mId, row);
    for (int row = 0; row <= 50; ++row)
        EXPECT_EQ (HR310Parameters[(size_t) row].mId, row);
    for (int row = 51; row <= 63; ++row)
        EXPECT_EQ (HR310Parameters[(size_t) row].mId, row - 51) << "set-up row " << row;
    for (int row = 82; row <= 93; ++row)
        EXPECT_EQ (KS640Parameters[(size_t) row].mId, row - 82) << "set-up row " << row;

    // The Pello's set-up numbers have gaps: 2 and 6 to 9 do not occur. Row 27 therefore has number
    // 3, not 27 - 25 = 2, and code must look the number up instead of subtracting.
    const int pelloSetupIds[] = { 0, 1, 3, 4, 5, 10, 11, 12, 13 };
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ (PelloParameters[(size_t) (25 + k)].mId, pelloSetupIds[k]);

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (HR310Parameters[(size_t) (64 + k)].mId, k);
        EXPECT_EQ (KS640Parameters[(size_t) (94 + k)].mId, k);
        // The four preset rows are the same on both models, only at different places: 64 to 67 on
        // the HR-310 and 94 to 97 on the KS-640.
        expectSameRow (KS640Parameters[(size_t) (94 + k)], HR310Parameters[(size_t) (64 + k)], 94 + k);
    }
}

TEST (ModelTables, KS640ChannelBRepeatsChannelA)
{
    // The loop below uses 41 as a plain number, so a changed channel size has to stop the test
    // here.
    ASSERT_EQ (KS640ChannelRows, 41);
    for (int k = 0; k < 41; ++k)
    {
        const auto& a = KS640Parameters[(size_t) k];
        const auto& b = KS640Parameters[(size_t) (41 + k)];
        EXPECT_EQ (a.mId, k);
        // Channel B starts counting at 0 again: row 51 is 41 + 10 and carries number 10, so the
        // number alone does not tell the channel.
        EXPECT_EQ (b.mId, k) << "channel B row " << 41 + k;
        expectSameRow (b, a, 41 + k);
    }
}

TEST (ModelTables, RowsAreWellFormed)
{
    const std::set<std::string> units { "bool", "index", "dB", "%", "Hz", "kHz", "ms", ":1", "" };
    // The Orlo is left out because it shares the Pello's table.
    for (auto model : { DeviceModel::Pello, DeviceModel::HR310, DeviceModel::KS640 })
    {
        const auto table = parameterTableOf (model);
        for (int i = 0; i < table.mCount; ++i)
        {
            const auto& row = table.row (i);
            const bool empty = std::strlen (row.mName) == 0;
            EXPECT_EQ (units.count (row.mUnit), 1u) << row.mName << " '" << row.mUnit << "'";
            // Name and unit are empty together or not at all, so either one marks an unused row.
            EXPECT_EQ (empty, std::strlen (row.mUnit) == 0) << "row " << i;
            EXPECT_LE (row.mMinimum, row.mMaximum) << row.mName;
            EXPECT_EQ (row.mSpan, row.mMaximum - row.mMinimum) << row.mName;
            // This holds even for rows whose default lies below the minimum. "Simu Mode" has
            // default 0 in a range of 1 to 5, which unclamped would give (0 - 1) / 4 = -0.25.
            EXPECT_GE (row.mNormalisedDefault, 0.0f) << row.mName;
            EXPECT_LE (row.mNormalisedDefault, 1.0f) << row.mName;
            // Rows in use need a step above zero, while an unused row has none.
            EXPECT_EQ (row.mInterval > 0.0, ! empty) << "row " << i;
            if (std::strcmp (row.mUnit, "bool") == 0)
            {
                EXPECT_TRUE (row.mMinimum == 0.0 && row.mMaximum == 1.0 && row.mInterval == 1.0) << row.mName;
            }
        }
    }
    // The last five of the Pello's 39 rows are unused and must look like a default-constructed
    // row.
    for (int row = 34; row <= 38; ++row)
        expectSameRow (PelloParameters[(size_t) row], ParameterRow {}, row);
}

TEST (ModelTables, RowsAsTranscribedIncludingTheirOddities)
{
    struct Case
    {
        DeviceModel model;
        int row;
        int id;
        const char* name;
        double defaultValue, minimum, maximum, interval;
        const char* unit;
    };

    // A sample of rows copied by hand, chosen for values that a tidy-up would be tempted to
    // correct. A failure here means that table data changed, not merely its layout.
    const Case cases[] = {
        // Default below the minimum, kept as it is.
        { DeviceModel::Pello, 7, 7, "Simu Mode", 0, 1, 5, 1, "index" },
        { DeviceModel::HR310, 43, 43, "Simu Mode", 0, 1, 5, 1, "index" },
        { DeviceModel::KS640, 51, 10, "Simu Mode", 0, 1, 5, 1, "index" },
        // Fine-stepped cabinet index.
        { DeviceModel::Pello, 8, 8, "Cabinet", 1, 0, 1001, 0.001, "index" },
        { DeviceModel::KS640, 48, 7, "Cabinet", 1, 0, 1001, 0.001, "index" },
        // Wave0/1 start at 0, Wave2/3 at 1.
        { DeviceModel::Pello, 10, 10, "Wave1", 1, 0, 127, 1, "index" },
        { DeviceModel::Pello, 11, 11, "Wave2", 1, 1, 127, 1, "index" },
        { DeviceModel::Pello, 12, 12, "Wave3", 1, 1, 127, 1, "index" },
        // Set-up rows carry their set-up numbers; odd units kept.
        { DeviceModel::Pello, 25, 0, "SetupLevel", 0, -95, 12, 1, "dB" },
        { DeviceModel::Pello, 27, 3, "SetupPreset", 0, 0, 99, 1, "index" },
        { DeviceModel::Pello, 30, 10, "SetupSpdifFreq", 0, 0, 1, 1, "dB" },
        { DeviceModel::Pello, 33, 13, "SetupMidiChannel", 16, 0, 16, 1, "index" },
        { DeviceModel::Pello, 24, 24, "OutVolume", 0, -95, 0, 1, "dB" },
        { DeviceModel::HR310, 0, 0, "", 0, 0, 0, 0, "" },
        { DeviceModel::HR310, 10, 10, "Dry/wet", 100, 0, 127, 1, "%" },
        { DeviceModel::HR310, 12, 12, "LowCut Freq", 78, 0, 127, 1, "Hz" },
        { DeviceModel::HR310, 13, 13, "EQ Mode", 0, 0, 2, 1, "index" },
        { DeviceModel::HR310, 21, 21, "Exc Freq", 0, 0, 127, 1, "kHz" },
        { DeviceModel::HR310, 22, 22, "Comp OnOff", 0, 0, 1, 1, "bool" },
        { DeviceModel::HR310, 23, 23, "Comp Threshold", -12, -63, 0, 1, "dB" },
        { DeviceModel::HR310, 24, 24, "Comp Ratio", 5, 0, 127, 1, ":1" },
        { DeviceModel::HR310, 27, 27, "Comp MakeUp", 0, 0, 63, 1, "dB" },
        // The second "Comp OnOff" is the effects switch, on by default.
        { DeviceModel::HR310, 32, 32, "Comp OnOff", 1, 0, 1, 1, "bool" },
        { DeviceModel::HR310, 49, 49, "Balance", 100, 0, 127, 1, "%" },
        { DeviceModel::HR310, 50, 50, "EQ", 0, 0, 1, 1, "bool" },
        { DeviceModel::HR310, 53, 2, "SetupSync", 0, 0, 3, 1, "dB" },
        { DeviceModel::HR310, 59, 8, "SetupFan", 1, 0, 2, 1, "index" },
        { DeviceModel::HR310, 61, 10, "SetupFiltreInverse OnOff", 0, 0, 1, 1, "bool" },
        { DeviceModel::HR310, 63, 12, "SetupGain", 0, 0, 1, 1, "index" },
        { DeviceModel::HR310, 67, 3, "SetupCompare", 0, 0, 1, 1, "bool" },
        { DeviceModel::KS640, 0, 0, "", 0, 0, 0, 0, "" },
        { DeviceModel::KS640, 41, 0, "", 0, 0, 0, 0, "" },
        // Two "Output Vol" rows per channel: left level and right level or balance.
        { DeviceModel::KS640, 35, 35, "Output Vol", 0, -95, 12, 1, "dB" },
        { DeviceModel::KS640, 36, 36, "Output Vol", 0, -95, 12, 1, "dB" },
        { DeviceModel::KS640, 77, 36, "Output Vol", 0, -95, 12, 1, "dB" },
        { DeviceModel::KS640, 38, 38, "Comp OnOff", 1, 0, 1, 1, "bool" },
        { DeviceModel::KS640, 79, 38, "Comp OnOff", 1, 0, 1, 1, "bool" },
        { DeviceModel::KS640, 81, 40, "EQ", 0, 0, 1, 1, "bool" },
        { DeviceModel::KS640, 82, 0, "SetupInput", 0, 0, 3, 1, "index" },
        { DeviceModel::KS640, 83, 1, "SetupRootingIn", 0, 0, 2, 1, "index" },
        { DeviceModel::KS640, 86, 4, "SetupRate", 0, 0, 3, 1, "dB" },
        { DeviceModel::KS640, 91, 9, "SetupAutoGain", 3, 0, 3, 1, "index" },
        { DeviceModel::KS640, 93, 11, "SetupGain", 0, 0, 1, 1, "index" },
        { DeviceModel::KS640, 96, 2, "SetupFlagModifPreset", 0, 0, 1, 1, "bool" },
    };

    for (const auto& c : cases)
    {
        const auto& row = parameterTableOf (c.model).row (c.row);
        EXPECT_EQ (row.mId, c.id) << c.name << " at " << c.row;
        // The 0.0f and the 0.0 fill the derived fields, the normalised default and the span, which
        // expectSameRow does not look at.
        expectSameRow (row, ParameterRow { c.id, c.name, 0.0f, c.defaultValue, c.minimum, c.maximum, 0.0, c.interval, c.unit }, c.row);
    }
}

TEST (ModelTables, PercentTablesBothWaysForEveryValue)
{
    for (int v = 0; v < 128; ++v)
    {
        // Adding 0.5 before the floor rounds halves up. There are 128 device values for 101
        // percentages, so some share one: 63 gives 49.6 and 64 gives 50.4, and both read as 50.
        const double expected = std::floor (v * 100.0 / 127.0 + 0.5);
        EXPECT_EQ (DeviceValueToPercent[(size_t) v], expected) << v;
        EXPECT_EQ (deviceValueToPercent (v), (int) expected) << v;
    }
    for (int p = 0; p <= 100; ++p)
    {
        // The way back picks one device value per percentage: 50 gives 63.5 and so 64. A stored 63
        // shown as 50 % thus returns as 64, and the two conversions are not exact inverses.
        const double expected = std::floor (p * 127.0 / 100.0 + 0.5);
        EXPECT_EQ (PercentToDeviceValue[(size_t) p], expected) << p;
        EXPECT_EQ (percentToDeviceValue (p), (int) expected) << p;
    }

    EXPECT_EQ (deviceValueToPercent (0), 0);
    EXPECT_EQ (deviceValueToPercent (64), 50);
    EXPECT_EQ (deviceValueToPercent (127), 100);
    EXPECT_EQ (percentToDeviceValue (0), 0);
    EXPECT_EQ (percentToDeviceValue (50), 64) << "halves round up";
    EXPECT_EQ (percentToDeviceValue (100), 127);

    // Out-of-range input is held at the nearest end in both directions.
    EXPECT_EQ (deviceValueToPercent (-3), 0);
    EXPECT_EQ (deviceValueToPercent (200), 100);
    EXPECT_EQ (percentToDeviceValue (-1), 0);
    EXPECT_EQ (percentToDeviceValue (101), 127);
}

namespace
{
using Curve = std::array<double, DeviceValueCount>;

// The value stays as text until it is compared, so that "3.6" becomes the same double as the
// table's entry.
struct Anchor
{
    int index;
    const char* text;
};

// Entries at or after a whole-number anchor up to the next one follow the straight line
// between them, rounded half up (in whole numbers, so exactly).
void expectInterpolatedBetween (const Curve& curve, const std::vector<std::pair<int, int>>& anchors, const char* name)
{
    // Writing k + 1 on the left keeps the loop from running on an empty list, where size() - 1
    // would wrap to a huge number.
    for (size_t k = 0; k + 1 < anchors.size(); ++k)
    {
        const auto [i0, a] = anchors[k];
        const auto [i1, b] = anchors[k + 1];
        const int n = i1 - i0;
        // Both ends are included, so an inner anchor is checked from the line on either side of
        // it.
        for (int i = i0; i <= i1; ++i)
        {
            // All of it is int arithmetic, and adding n before dividing by 2n rounds to nearest.
            // From 74 to 80 the attack curve goes from 40 to 50: at 75 this is (2 * (240 + 10) +
            // 6) / 12 = 506 / 12, which truncates to 42, for a true 41.67. Truncation equals floor
            // only while the values are not negative.
            const int expected = (2 * (a * n + (b - a) * (i - i0)) + n) / (2 * n);
            EXPECT_EQ (curve[(size_t) i], (double) expected) << name << "[" << i << "]";
        }
    }
}

void expectStrictlyIncreasing (const Curve& curve, const char* name)
{
    // Starts at 1 because each entry is compared with the one before it. Equal neighbours fail
    // too, so no two settings of a control may share a value.
    for (size_t i = 1; i < curve.size(); ++i)
        EXPECT_LT (curve[i - 1], curve[i]) << name << " at " << i;
}

void expectAnchors (const Curve& curve, const std::vector<Anchor>& anchors, const char* name)
{
    for (const auto& anchor : anchors)
        EXPECT_EQ (curve[(size_t) anchor.index], decimal (anchor.text)) << name << "[" << anchor.index << "] = " << anchor.text;
}
} // namespace

TEST (ModelTables, CompAttackCurve)
{
    expectStrictlyIncreasing (CompAttackCurve, "attack");
    // The first 33 entries rise by a tenth each, from 0.1 to 3.3; the step widens from entry 33
    // on.
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ (CompAttackCurve[(size_t) i], tenths (i + 1)) << i;
    expectAnchors (CompAttackCurve, { { 33, "3.6" }, { 34, "3.9" }, { 35, "4.3" }, { 36, "4.7" }, { 37, "5.0" }, { 38, "5.5" }, { 39, "5.9" }, { 40, "6.3" }, { 41, "6.8" }, { 42, "7.3" }, { 43, "7.9" }, { 44, "8.4" }, { 45, "9.0" }, { 46, "9.6" }, { 47, "10" } }, "attack");
    // Whole numbers from 11 at entry 48 to 32 at entry 69. Entry 70 already jumps to 34, so the
    // run must end here.
    for (int i = 48; i <= 69; ++i)
        EXPECT_EQ (CompAttackCurve[(size_t) i], (double) (i - 37)) << i;
    expectAnchors (CompAttackCurve, { { 70, "34" }, { 71, "35" }, { 72, "37" }, { 73, "38" }, { 74, "40" }, { 80, "50" }, { 90, "71" }, { 100, "98" }, { 110, "130" }, { 120, "169" }, { 124, "186" }, { 125, "191" }, { 126, "195" }, { 127, "200" } }, "attack");
    // Covers the entries between the anchors listed above, but only from 74 to 124. The entries on
    // either side of that stretch are pinned one by one.
    expectInterpolatedBetween (CompAttackCurve, { { 74, 40 }, { 80, 50 }, { 90, 71 }, { 100, 98 }, { 110, 130 }, { 120, 169 }, { 124, 186 } }, "attack");

    // curveValue holds the index within the curve, so -1 reads the first entry and 128 the last.
    EXPECT_EQ (curveValue (CompAttackCurve, -1), decimal ("0.1"));
    EXPECT_EQ (curveValue (CompAttackCurve, 128), 200.0);
}

TEST (ModelTables, LowCutFreqCurve)
{
    expectStrictlyIncreasing (LowCutFreqCurve, "low cut");
    // One step per entry, from 10 up to 74 at entry 64.
    for (int i = 0; i <= 64; ++i)
        EXPECT_EQ (LowCutFreqCurve[(size_t) i], (double) (10 + i)) << i;
    expectAnchors (LowCutFreqCurve, { { 65, "76" }, { 66, "79" }, { 67, "82" }, { 68, "85" }, { 69, "89" }, { 80, "132" }, { 96, "222" }, { 110, "328" }, { 120, "423" }, { 124, "466" }, { 125, "477" }, { 126, "489" }, { 127, "500" } }, "low cut");
    // Entry 70, for example, lies one eleventh of the way from 89 to 132, at 92.9, and must be
    // stored as 93.
    expectInterpolatedBetween (LowCutFreqCurve, { { 69, 89 }, { 80, 132 }, { 96, 222 }, { 110, 328 }, { 120, 423 }, { 124, 466 } }, "low cut");

    EXPECT_EQ (curveValue (LowCutFreqCurve, 64), 74.0);
    EXPECT_EQ (curveValue (LowCutFreqCurve, 1000), 500.0);
}

TEST (ModelTables, CompRatioCurve)
{
    expectStrictlyIncreasing (CompRatioCurve, "ratio");
    // Tenths from 1.0 at entry 0 to 11.4 at entry 104.
    for (int i = 0; i <= 104; ++i)
        EXPECT_EQ (CompRatioCurve[(size_t) i], tenths (10 + i)) << i;
    const char* tail[] = { "11.7", "12.0", "12.4", "12.7", "13.0", "13.3", "13.7", "14.0", "14.4", "14.7", "15.1", "15.5", "15.9", "16.2", "16.6", "17.0", "17.4", "17.8", "18.3", "18.7", "19.1", "19.6", "20.0" };
    // The 23 listed values fill the rest of the curve exactly: 105 + 22 = 127, the last entry.
    for (int k = 0; k < 23; ++k)
        EXPECT_EQ (CompRatioCurve[(size_t) (105 + k)], decimal (tail[k])) << 105 + k;

    EXPECT_EQ (curveValue (CompRatioCurve, -50), 1.0);
    EXPECT_EQ (curveValue (CompRatioCurve, 127), 20.0);
}

TEST (ModelTables, MicrophonesAndPowerAmps)
{
    const char* displayNames[] = { "Dynamic Bass 52", "Condenser Knightfall", "Ribbon 160", "Dynamic 421", "Ribbon 121", "Dynamic Bass 20", "Dynamic 57", "Condenser 87" };
    const char* shortNames[] = { "Bass 52", "Knightfall", "Ribbon 160", "Dynamic 421", "Ribbon 121", "Bass 20", "Dynamic 57", "Condenser87" };
    const char* ampNames[] = { "SE 6L6", "SE EL34", "SE EL84", "SE KT88", "PP 6L6", "PP EL34", "PP EL84", "PP KT88" };
    // The old codes swap the two neighbours of each pair: model 0 was 1 and model 1 was 0, model 6
    // was 7 and model 7 was 6.
    const int legacyCodes[] = { 1, 0, 3, 2, 5, 4, 7, 6 };

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (Microphones[(size_t) i].mId, i);
        EXPECT_STREQ (Microphones[(size_t) i].mDisplayName, displayNames[i]);
        EXPECT_STREQ (MicrophoneShortNames[(size_t) i], shortNames[i]);
        EXPECT_EQ (PowerAmpModels[(size_t) i].mModelCode, i);
        EXPECT_EQ (PowerAmpModels[(size_t) i].mLegacyCode, legacyCodes[i]);
        EXPECT_STREQ (PowerAmpModels[(size_t) i].mName, ampNames[i]);
        // Converts the old code back to the model's index, so both directions are checked against
        // the same list.
        EXPECT_EQ (powerAmpModelFromLegacyCode (legacyCodes[i]), i);
    }

    // Out-of-range values (a stored 8 is drawn as 7) never leave the tables.
    EXPECT_EQ (&getMicrophone (8), &Microphones[7]);
    // Comparing addresses shows that the very element of the table is returned, which an equal
    // name would not prove.
    EXPECT_EQ (&getMicrophone (-1), &Microphones[0]);
    EXPECT_STREQ (getMicrophoneShortName (200), "Condenser87");
    EXPECT_EQ (&getPowerAmpModel (8), &PowerAmpModels[7]);
    EXPECT_EQ (&getPowerAmpPicture (8), &PowerAmpPictures[7]);
    EXPECT_EQ (&getPowerAmpPicture (-4), &PowerAmpPictures[0]);

    // The conversion passes unknown codes through unchanged, unlike the lookups above, which
    // clamp. An 8 thus stays 8 until getPowerAmpModel draws it as entry 7.
    EXPECT_EQ (powerAmpModelFromLegacyCode (8), 8) << "an unknown old code is kept";
    EXPECT_EQ (powerAmpModelFromLegacyCode (-1), -1);
}

TEST (ModelTables, CabinetLayoutNamesKeepTheirBlanks)
{
    const char* names[] = { "2x10", "4x10", "6x10", "8x10", "1x12", "2x12", "4x12", "1x15", "ERR ", "1x18", "MIX ", "4x6", "2x15", " -- " };
    for (int code = 0; code < 14; ++code)
    {
        EXPECT_STREQ (CabinetLayoutNames[(size_t) code], names[code]) << code;
        // Four characters and the terminating zero fill the field, and "ERR " with its trailing
        // blank is already that long.
        EXPECT_LT (std::strlen (CabinetLayoutNames[(size_t) code]), 5u) << "fits its 5-byte field";
    }
}

TEST (ModelTables, UnknownLayoutCodesUseTheErrorRow)
{
    struct Case
    {
        int code;
        int row;
        const char* name;
    };

    // Code 12 is the last with a picture row of its own. Code 13 has an entry in the name table, "
    // -- ", yet the lookup answers with row 8 and "ERR ", as for any larger code. Negative codes
    // go to row 0, not to the error row.
    const Case cases[] = { { 8, 8, "ERR " }, { 12, 12, "2x15" }, { 13, 8, "ERR " }, { 200, 8, "ERR " }, { 0, 0, "2x10" }, { -1, 0, "2x10" } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (cabinetPictureRow (c.code), c.row) << c.code;
        EXPECT_STREQ (getCabinetLayoutName (c.code), c.name) << c.code;
    }

    for (int column = 0; column < 4; ++column)
    {
        // Codes 8 and 12 are valid rows, so here the column still selects the picture; it is
        // ignored only for the codes from 13 up.
        EXPECT_EQ (&getCabinetPicture (8, column), &CabinetPictures[8][(size_t) column]);
        EXPECT_EQ (&getCabinetPicture (12, column), &CabinetPictures[12][(size_t) column]);
        // Codes of 13 and above show the large picture of the unknown layout in every view.
        EXPECT_EQ (&getCabinetPicture (13, column), &CabinetPictures[8][0]);
        EXPECT_EQ (&getCabinetPicture (200, column), &CabinetPictures[8][0]);
    }
    // For a valid code the column is held between 0 and 3, so 9 yields the last picture of the row
    // and -1 the first.
    EXPECT_EQ (&getCabinetPicture (4, 9), &CabinetPictures[4][3]);
    EXPECT_EQ (&getCabinetPicture (4, -1), &CabinetPictures[4][0]);
}
