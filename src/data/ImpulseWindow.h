#pragma once

#include "RecordingSamples.h"

/** How a recorded impulse is cut: the peak P is the largest magnitude of the first channel, the
    onset the first sample that reaches a tenth of it, and a window of samples from the onset
    is divided by P. */
namespace ImpulseWindow
{
/** A tenth of the peak; for integer samples the whole-number quotient. */
double threshold (double peak, bool integerSamples);

/** The onset, or 0 when a window from the onset would reach the recording's end. */
juce::int64 start (juce::int64 onset, juce::int64 length, int window);

/** window samples from the window's start, each divided by the peak, 0 past the recording's
    end. Reads the recording a block at a time. False, with destination untouched, when it
    cannot be read or is silent. */
bool cut (RecordingSamples& samples, int window, float* destination);
} // namespace ImpulseWindow
