#pragma once

#include <cstddef>
#include <juce_core/juce_core.h>

/** The byte sums that guard impulse images and transfers. */
namespace ImpulseSums
{
/** Two running sums over the bytes: sum1 adds each byte, sum2 adds sum1 after each byte, both
    modulo the given modulus. */
struct Running
{
    int mSum1 = 0;
    int mSum2 = 0;
};

Running running (const juce::uint8* data, size_t size, int modulus);

/** The running sums modulo 256 of the 8-bit images and of the user-impulse transfer header. */
inline Running running8 (const juce::uint8* data, size_t size) { return running (data, size, 256); }

/** The running sums modulo 65,536 of the 96 kHz image. */
inline Running running16 (const juce::uint8* data, size_t size) { return running (data, size, 65536); }

/** The plain sum of the bytes modulo 256. */
juce::uint8 byteSum (const juce::uint8* data, size_t size);
} // namespace ImpulseSums
