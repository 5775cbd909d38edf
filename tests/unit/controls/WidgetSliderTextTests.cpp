/*
 * Pins down four free functions that work on plain arguments, without any component: number to
 * text, text to number, value to table index, and shown number back to table index. None of them
 * reports errors. Text without a number reads as 0, and the index functions answer with an index
 * inside the table even for inputs far outside it. Each rule is held by a list of cases, so a new
 * edge case is one more line.
 */
#include "controls/SliderText.h"
#include "data/ValueTables.h"
#include <gtest/gtest.h>
#include <limits>

TEST (WidgetSliderText, FormatsNumbersWithHalvesAwayFromZero)
{
    struct Case
    {
        double value;
        int decimals;
        const char* expected;
    };

    // A positive count of decimals is kept exactly, zeros included: 7.0 with 2 gives "7.00". With
    // 0 or a negative count the number takes its shortest form of at most nine significant digits,
    // so 0.1 + 0.2 gives "0.3", one third stops after nine threes, and a twelve-digit number
    // switches to an exponent.
    const Case cases[] = {
        { 2.25, 1, "2.3" }, // the formatter of the toolkit gives 2.2 here
        { -2.25, 1, "-2.3" },
        { 2.35, 1, "2.4" },
        { 0.05, 1, "0.1" },
        { 7.0, 2, "7.00" },
        { 1001.0, 3, "1001.000" },
        { 0.001, 3, "0.001" },
        { 1.005, 2, "1.00" }, // 1.005 is stored just below 1.005
        { -0.04, 1, "-0.0" }, // a negative number keeps its sign
        { 12.0, 1, "12.0" },
        { 20.0, 0, "20" },
        { 0.5, 0, "0.5" },
        { 11.7, 0, "11.7" },
        { 0.1 + 0.2, 0, "0.3" },
        { -95.0, 0, "-95" },
        { 123456789012.0, 0, "1.23456789e+11" },
        { 1.0 / 3.0, -1, "0.333333333" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatSliderNumber (c.value, c.decimals), juce::String (c.expected))
            << c.value << " with " << c.decimals << " decimals";
}

TEST (WidgetSliderText, FormatsHugeAndNonFiniteNumbersWithoutOverflow)
{
    // Written out, 1.0e300 has 301 digits before the point, more than a small fixed buffer would
    // hold. Only the beginning is compared, since the digits further on carry no meaning.
    EXPECT_TRUE (formatSliderNumber (1.0e300, 3).startsWith ("1"));
    EXPECT_TRUE (formatSliderNumber (-1.0e300, 7).startsWith ("-1"));
    // Only some text is required; how infinity and NaN are spelled is left open.
    EXPECT_FALSE (formatSliderNumber (std::numeric_limits<double>::infinity(), 2).isEmpty());
    EXPECT_FALSE (formatSliderNumber (std::numeric_limits<double>::quiet_NaN(), 0).isEmpty());
}

TEST (WidgetSliderText, ParsesTypedText)
{
    struct Case
    {
        const char* text;
        const char* suffix;
        double expected;
    };

    // Spaces and plus signs before the number are skipped, so "+ + 5 ms" reads as 5. Reading ends
    // at the first character that cannot continue the number: "12abc" gives 12, and "1e5" gives 1
    // because exponents are not understood.
    const Case cases[] = {
        { "12", "", 12.0 },
        { "  -12 dB", " dB", -12.0 },
        { "-12dB", " dB", -12.0 }, // the suffix is not there whole: the number still reads
        { "+5", "", 5.0 },
        { "+ + 5 ms", " ms", 5.0 },
        { "3.6", " ms", 3.6 },
        { "12abc", "", 12.0 },
        { "abc", "", 0.0 },
        { "", "%", 0.0 },
        { "%", "%", 0.0 },
        { "OFF", "Hz", 0.0 },
        { "1e5", "", 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (parseSliderNumber (c.text, c.suffix), c.expected) << '"' << c.text << '"';
}

TEST (WidgetSliderText, TableIndexForValueRoundsHalfUpAndStaysInTheTable)
{
    struct Case
    {
        double value;
        int expected;
    };

    // Rounding comes first, then the limit: 63.5 becomes 64, and 500 is held at the last index,
    // 127. Infinities and NaN need care before the conversion, because turning a double that does
    // not fit into an int is undefined in C++.
    const Case cases[] = {
        { 0.0, 0 },
        { 0.49, 0 },
        { 0.5, 1 },
        { 63.5, 64 },
        { 126.6, 127 },
        { 127.0, 127 },
        { 500.0, 127 },
        { -0.4, 0 },
        { -20.0, 0 },
        { std::numeric_limits<double>::infinity(), 127 },
        { -std::numeric_limits<double>::infinity(), 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (displayTableIndexForValue (c.value, DeviceValueCount), c.expected) << c.value;
}

TEST (WidgetSliderText, ReverseLookupOnTheCurves)
{
    struct Case
    {
        const std::array<double, DeviceValueCount>* curve;
        double number;
        int expected;
    };

    // Curve points as the model tables give them: attack 0.1..3.3 in steps of 0.1 at 0..32,
    // then 3.6 at 33 and 200 at 127; low cut 10..74 at 0..64, then 76 at 65 and 500 at 127;
    // ratio 1.0..11.4 at 0..104, 11.7 at 105 and 20 at 127.
    const Case cases[] = {
        { &CompAttackCurve, 0.05, 0 },
        { &CompAttackCurve, 0.1, 0 },
        { &CompAttackCurve, 0.3, 2 },
        { &CompAttackCurve, 3.3, 32 },
        { &CompAttackCurve, 3.4, 32 },
        { &CompAttackCurve, 3.6, 33 },
        { &CompAttackCurve, 10.0, 47 },
        { &CompAttackCurve, 199.9, 126 },
        { &CompAttackCurve, 200.0, 127 },
        { &CompAttackCurve, 5000.0, 127 },
        { &CompAttackCurve, -3.0, 0 },
        { &LowCutFreqCurve, 10.0, 0 },
        { &LowCutFreqCurve, 74.0, 64 },
        { &LowCutFreqCurve, 75.0, 64 },
        { &LowCutFreqCurve, 76.0, 65 },
        { &LowCutFreqCurve, 500.0, 127 },
        { &CompRatioCurve, 1.0, 0 },
        { &CompRatioCurve, 1.5, 5 },
        { &CompRatioCurve, 11.4, 104 },
        { &CompRatioCurve, 11.5, 104 },
        { &CompRatioCurve, 11.7, 105 },
        { &CompRatioCurve, 20.0, 127 },
        { &DeviceValueToPercent, 50.0, 64 },
        { &DeviceValueToPercent, 100.0, 127 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (displayTableIndexForNumber (c.curve->data(), DeviceValueCount, c.number), c.expected) << c.number;
}

TEST (WidgetSliderText, ReverseLookupOnATableThatFallsBackTakesTheHighestMatch)
{
    std::array<double, DeviceValueCount> table {};

    // Rises by ten per index until one entry is lowered below. Two neighbouring pairs then enclose
    // 7, so a search that stops at its first match would answer 0.
    for (int i = 0; i < DeviceValueCount; ++i)
        table[(size_t) i] = 10.0 * i;

    table[2] = 5.0; // 0 <= 7 < 10 at index 0, and 5 <= 7 < 30 at index 2

    EXPECT_EQ (displayTableIndexForNumber (table.data(), DeviceValueCount, 7.0), 2);
    // A null table has nothing to search and gives index 0, whatever the length says.
    EXPECT_EQ (displayTableIndexForNumber (nullptr, DeviceValueCount, 7.0), 0);
}
