/*
 * Packs samples into an image and completes it. Sealing comes last, because the sums cover every
 * byte before the marker and would be stale after a later change.
 */
#include "Impulse96kImage.h"
#include "ImpulseSamples.h"
#include "ImpulseSums.h"

Impulse96kImage Impulse96kImage::fromSamples (const float* samples)
{
    Impulse96kImage image;
    std::copy (Header.begin(), Header.end(), image.mBytes.begin());

    for (int i = 0; i < SampleCount; ++i)
        ImpulseSamples::write (ImpulseSamples::fromDouble ((double) samples[i]),
                               image.mBytes.data() + HeaderSize + i * ImpulseSamples::BytesPerSample);

    seal (image.mBytes.data());
    return image;
}

void Impulse96kImage::seal (juce::uint8* image)
{
    // The marker starts at 14 + 2,048 * 3 = 6,158, which is also the number of bytes summed.
    std::copy (Marker.begin(), Marker.end(), image + MarkerOffset);

    const auto sums = ImpulseSums::running16 (image, (size_t) MarkerOffset);
    image[Sum1Offset] = (juce::uint8) (sums.mSum1 >> 8);
    image[Sum1Offset + 1] = (juce::uint8) (sums.mSum1 & 0xFF);
    image[Sum2Offset] = (juce::uint8) (sums.mSum2 >> 8);
    image[Sum2Offset + 1] = (juce::uint8) (sums.mSum2 & 0xFF);
}
