#include "RawImpulse.h"
#include "ImpulseSamples.h"

RawImpulse RawImpulse::fromSamples (const float* samples)
{
    RawImpulse impulse;
    for (int i = 0; i < SampleCount; ++i)
        ImpulseSamples::write (ImpulseSamples::fromFloat (samples[i]), impulse.mBytes.data() + i * ImpulseSamples::BytesPerSample);
    return impulse;
}
