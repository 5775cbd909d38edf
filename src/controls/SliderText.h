#pragma once

#include <juce_core/juce_core.h>

/** Writes a number as the knobs show it. With decimal places above 0: fixed-point, made from
    |x| * 10^d + 0.5 truncated, so halves round away from zero (2.25 -> "2.3"), and a minus sign
    when x is negative. Otherwise the shortest form with at most 9 significant digits ("20",
    "0.5"). */
juce::String formatSliderNumber (double value, int decimalPlaces);

/** Reads typed text: leading blanks go, then the suffix at its end, then any leading "+" with
    the blanks after it; the number is the leading run of "0123456789.,-" (0 when there is
    none). */
double parseSliderNumber (const juce::String& text, const juce::String& suffix);

/** The entry of a display table shown for a slider value: value + 0.5 truncated, kept inside
    the table. */
int displayTableIndexForValue (double value, int tableSize);

/** The index whose table range holds a number: 0 below the first entry, the last index at or
    above the last entry, else the highest i with table[i] <= number < table[i + 1]. */
int displayTableIndexForNumber (const double* table, int tableSize, double number);
