#pragma once

#include <array>
#include <juce_core/juce_core.h>

/** The user impulse sent to a Pello or Orlo: 896 samples at 48 kHz, each the 24-bit
    floor(x * 8,388,607) of a peak-normalised float, computed in single precision. */
struct RawImpulse
{
    static constexpr int SampleCount = 896;
    static constexpr int Size = SampleCount * 3;

    /** Encodes the first 896 samples. */
    static RawImpulse fromSamples (const float* samples);

    std::array<juce::uint8, Size> mBytes {};
};
