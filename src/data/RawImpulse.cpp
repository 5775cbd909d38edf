/*
 * Packs 896 float samples into three bytes each, either as they stand or first divided by their
 * peak; the scaling path ends in the plain one, so both encode alike.
 */
#include "RawImpulse.h"
#include "ImpulseSamples.h"
#include <cmath>

RawImpulse RawImpulse::fromSamples (const float* samples)
{
    RawImpulse impulse;
    for (int i = 0; i < SampleCount; ++i)
        ImpulseSamples::write (ImpulseSamples::fromFloat (samples[i]), impulse.mBytes.data() + i * ImpulseSamples::BytesPerSample);
    return impulse;
}

std::optional<RawImpulse> RawImpulse::normalisedFrom (const float* samples)
{
    float peak = 0.0f;
    for (int i = 0; i < SampleCount; ++i)
    {
        if (! std::isfinite (samples[i]))
            return std::nullopt;
        peak = juce::jmax (peak, std::abs (samples[i]));
    }

    // Silence has no peak to divide by. Otherwise a peak of 0.5 turns -0.25 into -0.5.
    if (peak <= 0.0f)
        return std::nullopt;

    std::array<float, SampleCount> normalised;
    for (int i = 0; i < SampleCount; ++i)
        normalised[(size_t) i] = samples[i] / peak;

    return fromSamples (normalised.data());
}
