#pragma once

#include <array>
#include <juce_core/juce_core.h>

/** The second output's knobs as set-up row 84 (output mode) has them. */
struct KS640SecondOutput
{
    bool mShown = false;
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    juce::String mSuffix;
    juce::String mUnitPicture; // the small unit mark next to the knob; empty while hidden
};

/** The levels of the two channels: the second-output knobs by output mode and what feeds the
    meters. */
namespace KS640Levels
{
/** Mode 1: a level from -95 to 12 dB; mode 2: a share from 0 to 100 %; any other mode (0, or
    no value yet): hidden. */
KS640SecondOutput getSecondOutput (int outputMode);

/** The level meters, by kind: 0 channel A's input, 1 channel B's input, 2 channel A's output,
    3 channel B's output; the status value each one shows and its bar set. */
constexpr int LevelMeterCount = 4;
constexpr std::array<int, LevelMeterCount> LevelStatus { 0, 2, 4, 6 };
constexpr std::array<int, LevelMeterCount> LevelImageSet { 1, 2, 1, 2 };

/** The gain-reduction meter is given these status values in this order on every tick. */
constexpr std::array<int, 2> GainReductionStatus { 12, 14 };
} // namespace KS640Levels
