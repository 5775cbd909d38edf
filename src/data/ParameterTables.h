#pragma once

#include <array>
#include <cstddef>

/** One parameter of one model, as an editor builds its control from it. */
struct ParameterRow
{
    int mId = 0; // the parameter's number on the device
    const char* mName = ""; // empty for the unused rows
    float mNormalisedDefault = 0.0f; // the default within the range, 0..1
    double mDefault = 0.0;
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    double mSpan = 0.0; // maximum - minimum
    double mInterval = 0.0;
    const char* mUnit = ""; // "bool", "index", "dB", "%", "Hz", "kHz", "ms", ":1" or empty
};

constexpr int PelloParameterCount = 39;
constexpr int HR310ParameterCount = 68;
constexpr int KS640ParameterCount = 98;

/** Rows of the Pello and Orlo: 0..24 the preset, 25..33 the set-up values, 34..38 unused. */
extern const std::array<ParameterRow, PelloParameterCount> PelloParameters;
/** Rows of the HR-310: 1..50 its parameters, 51..63 set-up, 64..67 preset selection. */
extern const std::array<ParameterRow, HR310ParameterCount> HR310Parameters;
/** Rows of the KS-640: 0..40 channel A, 41..81 channel B, 82..93 set-up, 94..97 presets. */
extern const std::array<ParameterRow, KS640ParameterCount> KS640Parameters;

/** A model's table, read through a bounds-checked accessor. */
struct ParameterTable
{
    const ParameterRow* mRows = nullptr;
    int mCount = 0;

    /** The row at the index, or an empty row for an index outside the table. */
    const ParameterRow& row (int index) const;
    bool contains (int index) const { return index >= 0 && index < mCount; }
};
