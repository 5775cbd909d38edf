#pragma once

#include <array>
#include <juce_core/juce_core.h>
#include <optional>

/** The user impulse sent to a Pello or Orlo: 896 samples at 48 kHz, each the 24-bit
    floor(x * 8,388,607) of a peak-normalised float, computed in single precision. */
struct RawImpulse
{
    static constexpr int SampleCount = 896;
    static constexpr int Size = SampleCount * 3;

    /** Encodes the first 896 samples. */
    static RawImpulse fromSamples (const float* samples);

    /** Divides the first 896 samples by their largest magnitude, in single precision, and
        encodes them; nothing when they are all 0 or not finite. */
    static std::optional<RawImpulse> normalisedFrom (const float* samples);

    std::array<juce::uint8, Size> mBytes {};
};
