/*
 * Converts between slider values, their text and the entries of display tables. Formatting with
 * decimal places works on a scaled whole number, so rounding does not depend on the library's
 * formatting; values beyond that range fall back to the toolkit. The table lookups clamp to the
 * first or last entry.
 */
#include "SliderText.h"
#include <charconv>
#include <cmath>

namespace
{
constexpr int maximumDecimalPlaces = 15;
// Above this the scaled value no longer fits the whole-number arithmetic.
constexpr double largestScaledValue = 9.0e18;
} // namespace

juce::String formatSliderNumber (double value, int decimalPlaces)
{
    if (! std::isfinite (value))
        return juce::String (value);

    if (decimalPlaces <= 0)
    {
        // As "%.9g" writes it, but free of the locale.
        char text[40];
        const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 9);
        return juce::String (text, (size_t) (result.ptr - text));
    }

    decimalPlaces = juce::jmin (decimalPlaces, maximumDecimalPlaces);
    juce::int64 scale = 1;

    for (int i = 0; i < decimalPlaces; ++i)
        scale *= 10;

    // 2.25 with one place gives 22.5 + 0.5 = 23, written as "2.3".
    const auto scaled = std::abs (value) * (double) scale + 0.5;

    // Checked before the cast, since converting a double too large for int64 is undefined.
    if (scaled >= largestScaledValue)
        return juce::String (value, decimalPlaces);

    const auto whole = (juce::int64) scaled;
    // Padding keeps the leading zeros: 3.0625 with two places scales to 306, whose remainder 6
    // must read "06" to give "3.06".
    const auto fraction = juce::String (whole % scale).paddedLeft ('0', decimalPlaces);
    return (value < 0.0 ? "-" : "") + juce::String (whole / scale) + "." + fraction;
}

double parseSliderNumber (const juce::String& text, const juce::String& suffix)
{
    auto t = text.trimStart();

    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    const auto number = t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
    return std::isnan (number) ? 0.0 : number;
}

int displayTableIndexForValue (double value, int tableSize)
{
    const auto position = value + 0.5;

    // Negated so that a NaN, which fails every comparison, also lands on entry 0.
    if (tableSize <= 0 || ! (position >= 0.0))
        return 0;

    if (position >= (double) tableSize)
        return tableSize - 1;

    return (int) position;
}

int displayTableIndexForNumber (const double* table, int tableSize, double number)
{
    if (table == nullptr || tableSize <= 0 || number < table[0])
        return 0;

    if (number >= table[tableSize - 1])
        return tableSize - 1;

    int found = 0;

    for (int i = 0; i < tableSize - 1; ++i)
        if (table[i] <= number && number < table[i + 1])
            found = i;

    return found;
}
