/*
 * Converts device values to percentages and back, and to the physical values shown for them, by
 * table lookup. The two percentage tables are computed from one rounding formula, while the curves
 * are literal lists indexed by device value. The lookup functions clamp their index first, so an
 * out-of-range input gets the nearest end entry instead of reading past the array.
 */
#include "ValueTables.h"
#include <algorithm>

namespace
{
// floor (value * numerator / denominator + 0.5) in whole numbers, so halves round up exactly.
constexpr int scaleRounded (int value, int numerator, int denominator)
{
    // Adding the denominator before dividing by twice the denominator is the + 0.5 of the formula.
    // Percentage 50 gives (2 * 50 * 127 + 100) / 200 = 64, from an exact 63.5. Integer division
    // cuts towards zero, so this rounds as stated for non-negative values, which is what the
    // tables pass.
    return (2 * value * numerator + denominator) / (2 * denominator);
}

template <size_t Size>
constexpr std::array<double, Size> makeScaleTable (int numerator, int denominator)
{
    std::array<double, Size> table {};
    for (size_t i = 0; i < Size; ++i)
        table[i] = scaleRounded ((int) i, numerator, denominator);
    return table;
}

template <size_t Size>
int clampIndex (int index)
{
    return std::clamp (index, 0, (int) Size - 1);
}
} // namespace

// A percentage survives the trip to a device value and back, but 128 device values share 101
// percentages, so the reverse trip can shift: 2 shows as 2 percent, and 2 percent sends 3.
const std::array<double, DeviceValueCount> DeviceValueToPercent = makeScaleTable<DeviceValueCount> (100, 127);
const std::array<double, PercentCount> PercentToDeviceValue = makeScaleTable<PercentCount> (127, 100);

// The curves are written out literally so that every decimal entry is the double nearest to its
// text. Between the fixed points of the whole-number stretches the entries are interpolated
// linearly and rounded half up.
// clang-format off
const std::array<double, DeviceValueCount> CompAttackCurve {
    0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8,
    0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6,
    1.7, 1.8, 1.9, 2.0, 2.1, 2.2, 2.3, 2.4,
    2.5, 2.6, 2.7, 2.8, 2.9, 3.0, 3.1, 3.2,
    3.3, 3.6, 3.9, 4.3, 4.7, 5.0, 5.5, 5.9,
    6.3, 6.8, 7.3, 7.9, 8.4, 9.0, 9.6, 10.0,
    11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0,
    19.0, 20.0, 21.0, 22.0, 23.0, 24.0, 25.0, 26.0,
    27.0, 28.0, 29.0, 30.0, 31.0, 32.0, 34.0, 35.0,
    37.0, 38.0, 40.0, 42.0, 43.0, 45.0, 47.0, 48.0,
    50.0, 52.0, 54.0, 56.0, 58.0, 61.0, 63.0, 65.0,
    67.0, 69.0, 71.0, 74.0, 76.0, 79.0, 82.0, 85.0,
    87.0, 90.0, 93.0, 95.0, 98.0, 101.0, 104.0, 108.0,
    111.0, 114.0, 117.0, 120.0, 124.0, 127.0, 130.0, 134.0,
    138.0, 142.0, 146.0, 150.0, 153.0, 157.0, 161.0, 165.0,
    169.0, 173.0, 178.0, 182.0, 186.0, 191.0, 195.0, 200.0,
};

// Entry i is i + 10 up to entry 64 (74.0); after that the steps are wider and uneven.
const std::array<double, DeviceValueCount> LowCutFreqCurve {
    10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0,
    18.0, 19.0, 20.0, 21.0, 22.0, 23.0, 24.0, 25.0,
    26.0, 27.0, 28.0, 29.0, 30.0, 31.0, 32.0, 33.0,
    34.0, 35.0, 36.0, 37.0, 38.0, 39.0, 40.0, 41.0,
    42.0, 43.0, 44.0, 45.0, 46.0, 47.0, 48.0, 49.0,
    50.0, 51.0, 52.0, 53.0, 54.0, 55.0, 56.0, 57.0,
    58.0, 59.0, 60.0, 61.0, 62.0, 63.0, 64.0, 65.0,
    66.0, 67.0, 68.0, 69.0, 70.0, 71.0, 72.0, 73.0,
    74.0, 76.0, 79.0, 82.0, 85.0, 89.0, 93.0, 97.0,
    101.0, 105.0, 109.0, 112.0, 116.0, 120.0, 124.0, 128.0,
    132.0, 138.0, 143.0, 149.0, 155.0, 160.0, 166.0, 171.0,
    177.0, 183.0, 188.0, 194.0, 200.0, 205.0, 211.0, 216.0,
    222.0, 230.0, 237.0, 245.0, 252.0, 260.0, 267.0, 275.0,
    283.0, 290.0, 298.0, 305.0, 313.0, 320.0, 328.0, 338.0,
    347.0, 357.0, 366.0, 376.0, 385.0, 395.0, 404.0, 414.0,
    423.0, 434.0, 445.0, 455.0, 466.0, 477.0, 489.0, 500.0,
};

// Up to entry 104 (11.4) entry i is 1.0 + i / 10, so device value 10 shows 2.0.
const std::array<double, DeviceValueCount> CompRatioCurve {
    1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7,
    1.8, 1.9, 2.0, 2.1, 2.2, 2.3, 2.4, 2.5,
    2.6, 2.7, 2.8, 2.9, 3.0, 3.1, 3.2, 3.3,
    3.4, 3.5, 3.6, 3.7, 3.8, 3.9, 4.0, 4.1,
    4.2, 4.3, 4.4, 4.5, 4.6, 4.7, 4.8, 4.9,
    5.0, 5.1, 5.2, 5.3, 5.4, 5.5, 5.6, 5.7,
    5.8, 5.9, 6.0, 6.1, 6.2, 6.3, 6.4, 6.5,
    6.6, 6.7, 6.8, 6.9, 7.0, 7.1, 7.2, 7.3,
    7.4, 7.5, 7.6, 7.7, 7.8, 7.9, 8.0, 8.1,
    8.2, 8.3, 8.4, 8.5, 8.6, 8.7, 8.8, 8.9,
    9.0, 9.1, 9.2, 9.3, 9.4, 9.5, 9.6, 9.7,
    9.8, 9.9, 10.0, 10.1, 10.2, 10.3, 10.4, 10.5,
    10.6, 10.7, 10.8, 10.9, 11.0, 11.1, 11.2, 11.3,
    11.4, 11.7, 12.0, 12.4, 12.7, 13.0, 13.3, 13.7,
    14.0, 14.4, 14.7, 15.1, 15.5, 15.9, 16.2, 16.6,
    17.0, 17.4, 17.8, 18.3, 18.7, 19.1, 19.6, 20.0,
};
// clang-format on

int deviceValueToPercent (int deviceValue)
{
    // The table holds whole numbers stored as doubles, so the cast drops nothing.
    return (int) DeviceValueToPercent[(size_t) clampIndex<DeviceValueCount> (deviceValue)];
}

int percentToDeviceValue (int percent)
{
    return (int) PercentToDeviceValue[(size_t) clampIndex<PercentCount> (percent)];
}

double curveValue (const std::array<double, DeviceValueCount>& curve, int deviceValue)
{
    // A value of 200 reads entry 127, and -1 reads entry 0.
    return curve[(size_t) clampIndex<DeviceValueCount> (deviceValue)];
}
