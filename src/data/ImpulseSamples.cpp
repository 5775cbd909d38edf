/*
 * Scales samples to 24-bit integers and stores them as bytes; both conversions floor first and
 * clamp afterwards, so -0.5 becomes -4,194,304.
 */
#include "ImpulseSamples.h"
#include <cmath>

namespace
{
constexpr int MinimumSample = -ImpulseSamples::FullScale - 1;

/** A scaled and floored sample within the 24-bit range (resampling may overshoot full scale). */
template <typename Float>
int clampToSample (Float scaled)
{
    // NaN fails both comparisons below and would reach the cast to int, which is undefined for it.
    if (std::isnan (scaled))
        return 0;
    if (scaled >= (Float) ImpulseSamples::FullScale)
        return ImpulseSamples::FullScale;
    if (scaled <= (Float) MinimumSample)
        return MinimumSample;
    return (int) scaled;
}
} // namespace

int ImpulseSamples::fromFloat (float x)
{
    return clampToSample (std::floor (x * (float) FullScale));
}

int ImpulseSamples::fromDouble (double x)
{
    return clampToSample (std::floor (x * (double) FullScale));
}

void ImpulseSamples::write (int value, juce::uint8* destination)
{
    juce::ByteOrder::littleEndian24BitToChars ((juce::int32) value, destination);
}
