#pragma once

#include <juce_core/juce_core.h>

/** 24-bit impulse samples: two's complement, three bytes, low byte first. */
namespace ImpulseSamples
{
constexpr int BytesPerSample = 3;
/** Full scale, 2^23 - 1. */
constexpr int FullScale = 8388607;

/** floor(x * 8,388,607) in single precision, as the Pello and Orlo user impulses are made.
    Values beyond full scale are clamped, not wrapped; NaN gives 0. */
int fromFloat (float x);

/** floor(x * 8,388,607) in double precision, as the 96 kHz image is made; clamped likewise. */
int fromDouble (double x);

/** Writes the low 24 bits of value, low byte first. */
void write (int value, juce::uint8* destination);

/** The signed value of three bytes, low byte first. */
inline int read (const juce::uint8* source) { return juce::ByteOrder::littleEndian24Bit (source); }
} // namespace ImpulseSamples
