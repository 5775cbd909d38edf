/*
 * Reads the start of a user impulse file into memory and turns it into an impulse at 48 kHz.
 * read() takes the data offset and the form from the preamble, then fetches exactly the bytes that
 * form needs. synthesise() branches on the form, either resampling stored samples or running an
 * inverse transform on the stored spectrum, and both paths decode their numbers through valueAt().
 */
#include "UserImpulseFile.h"
#include "ImpulseSamples.h"
#include "Resampler.h"

namespace
{
constexpr float FullScale = 8388608.0f; // 2^23
constexpr float MagnitudeGain = 1.2f;
constexpr float PhaseScale = 256.0f;
constexpr int DeviceRate = 48000;
constexpr int SynthesisedSampleCount = 896;
} // namespace

UserImpulseFile::UserImpulseFile (juce::MemoryBlock bytes, int offset, bool timeDomain)
    : mBytes (std::move (bytes)), mOffset (offset), mTimeDomain (timeDomain)
{
}

std::optional<UserImpulseFile> UserImpulseFile::read (juce::InputStream& in)
{
    juce::uint8 preamble[PreambleSize];
    if (in.read (preamble, PreambleSize) != PreambleSize)
        return std::nullopt;

    const int offset = preamble[OffsetByte];
    const bool timeDomain = preamble[FormByte] != 0;
    const int needed = offset + (timeDomain ? TimeDomainSize : SpectrumSize);

    // Every form is longer than the preamble.
    juce::MemoryBlock bytes ((size_t) needed);
    // The preamble stays in the block because the data offset counts from the file's start, and an
    // offset below 13 makes the data overlap it.
    bytes.copyFrom (preamble, 0, PreambleSize);

    const int rest = needed - PreambleSize;
    if (in.read (static_cast<juce::uint8*> (bytes.getData()) + PreambleSize, rest) != rest)
        return std::nullopt;

    return UserImpulseFile (std::move (bytes), offset, timeDomain);
}

int UserImpulseFile::valueAt (int relative) const
{
    return ImpulseSamples::read (static_cast<const juce::uint8*> (mBytes.getData()) + mOffset + relative);
}

void UserImpulseFile::readSamples (float* destination) const
{
    for (int i = 0; i < TimeDomainSampleCount; ++i)
        destination[i] = (float) valueAt (i * ImpulseSamples::BytesPerSample) / FullScale;
}

bool UserImpulseFile::readSpectrum (SpectrumWorkBlock& block) const
{
    const int divisor = valueAt (DivisorOffset);
    if (divisor == 0)
        return false;

    for (int k = 0; k < BinCount; ++k)
    {
        const int magnitude = valueAt (k * ImpulseSamples::BytesPerSample);
        // The magnitudes fill 512 * 3 = 3072 bytes, so the phase of bin 2 lies 3072 + 6 = 3078
        // bytes past the offset.
        const int phase = valueAt (PhaseOffset + k * ImpulseSamples::BytesPerSample);
        block.mMagnitudes[(size_t) k] = MagnitudeGain * (float) magnitude / FullScale;
        block.mPhases[(size_t) k] = ((float) phase * PhaseScale) / ((float) divisor * PhaseScale);
    }

    block.mMagnitudes[BinCount] = 0.0f;
    block.mPhases[BinCount] = 0.0f;
    return true;
}

bool UserImpulseFile::synthesise (SpectrumWorkBlock& block, Fix_2048_FFT& fft, float* transformOutput, float* destination) const
{
    if (mTimeDomain)
    {
        readSamples (destination);
        Resampler resampler;
        return resampler.prepare (TimeDomainSampleCount, TimeDomainSampleCount, TimeDomainRate, DeviceRate)
               && resampler.process (destination);
    }

    if (! readSpectrum (block))
        return false;

    block.mWorkMagnitudes = block.mMagnitudes;
    block.mWorkPhases = block.mPhases;
    block.polarToRectangular();
    fft.inverseTransform (block.mTransformInput.data(), transformOutput);
    fft.rescale (transformOutput);
    // The other form's 1,792 samples at 96 kHz last as long as 896 at 48 kHz, so both forms give
    // about the same length. The last 128 of the 1,024 outputs are dropped.
    std::copy (transformOutput, transformOutput + SynthesisedSampleCount, destination);
    return true;
}
