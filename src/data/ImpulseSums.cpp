/*
 * Sums bytes for checks on impulse data, reducing at each step so that long input cannot overflow.
 * Bytes 1, 2 and 3 give the running sums 6 and 10.
 */
#include "ImpulseSums.h"

ImpulseSums::Running ImpulseSums::running (const juce::uint8* data, size_t size, int modulus)
{
    Running sums;
    for (size_t i = 0; i < size; ++i)
    {
        sums.mSum1 = (sums.mSum1 + data[i]) % modulus;
        sums.mSum2 = (sums.mSum2 + sums.mSum1) % modulus;
    }
    return sums;
}

juce::uint8 ImpulseSums::byteSum (const juce::uint8* data, size_t size)
{
    juce::uint8 sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = (juce::uint8) (sum + data[i]);
    return sum;
}
