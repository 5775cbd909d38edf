#pragma once

#include <array>
#include <juce_core/juce_core.h>

/** The impulse image sent to an HR-310 or KS-640: a 14-byte header, 2,048 samples at 96 kHz
    (24-bit floor(x * 8,388,607) in double precision), a marker, then two 16-bit sums over the
    header and the samples, big-endian. */
struct Impulse96kImage
{
    static constexpr int HeaderSize = 14;
    static constexpr int SampleCount = 2048;
    static constexpr int MarkerOffset = HeaderSize + SampleCount * 3;
    static constexpr int Sum1Offset = MarkerOffset + 4;
    static constexpr int Sum2Offset = Sum1Offset + 2;
    static constexpr int Size = Sum2Offset + 2;

    static constexpr std::array<juce::uint8, HeaderSize> Header { 1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2 };
    static constexpr std::array<juce::uint8, 4> Marker { 0xAE, 0x10, 0x54, 0x98 };

    /** Encodes the first 2,048 samples and seals the image. */
    static Impulse96kImage fromSamples (const float* samples);

    /** Writes the marker and the sums after the header and samples of an image of Size bytes. */
    static void seal (juce::uint8* image);

    std::array<juce::uint8, Size> mBytes {};
};
