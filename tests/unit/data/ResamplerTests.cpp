// The resampler over libresample: counts, alignment and filtering of one buffer in place.
#include "data/Resampler.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr double Pi = 3.14159265358979323846;

/** A sum of sines at the given frequencies (Hz), sampled at a rate from sample 0. */
std::vector<float> tones (int count, double rate, std::initializer_list<double> frequencies, int capacity = 0)
{
    std::vector<float> samples ((size_t) std::max (count, capacity), 0.0f);
    for (int i = 0; i < count; ++i)
        for (double f : frequencies)
            samples[(size_t) i] += (float) (0.3 * std::sin (2.0 * Pi * f * i / rate));
    return samples;
}

double toneAt (double time, std::initializer_list<double> frequencies)
{
    double value = 0.0;
    for (double f : frequencies)
        value += 0.3 * std::sin (2.0 * Pi * f * time);
    return value;
}

/** The largest difference from the tones over output samples [from, to). */
double worstError (const std::vector<float>& output, double rate, std::initializer_list<double> frequencies, int from, int to)
{
    double worst = 0.0;
    for (int k = from; k < to; ++k)
        worst = std::max (worst, std::abs (output[(size_t) k] - toneAt (k / rate, frequencies)));
    return worst;
}
} // namespace

TEST (Resampler, DownSamplingGivesHalfTheSamplesThenZeros)
{
    auto buffer = tones (1792, 96000.0, { 1000.0 });
    Resampler resampler;
    ASSERT_TRUE (resampler.prepare (1792, 1792, 96000, 48000));
    ASSERT_TRUE (resampler.process (buffer.data()));

    // About 896 converted samples (the filter's tail fades just past them), then zeros.
    EXPECT_LT (worstError (buffer, 48000.0, { 1000.0 }, 100, 800), 1.0e-3);
    for (int k = 900; k < 1792; ++k)
        ASSERT_EQ (buffer[(size_t) k], 0.0f) << k;
}

TEST (Resampler, UpSamplingKeepsTheFirstHalfOfTheInputWithoutDelay)
{
    // A slow sine: output sample 2k lines up with input sample k.
    const double frequency = 96000.0 / 1256.0;
    auto buffer = tones (2048, 48000.0, { frequency });
    const auto input = buffer;

    Resampler resampler;
    ASSERT_TRUE (resampler.prepare (2048, 2048, 48000, 96000));
    ASSERT_TRUE (resampler.process (buffer.data()));

    for (int k : { 100, 500, 1000, 1500, 2000, 2046 })
        EXPECT_NEAR (buffer[(size_t) k], input[(size_t) k / 2], 2.0e-3) << k;
    EXPECT_LT (worstError (buffer, 96000.0, { frequency }, 50, 2048), 2.0e-3);
}

TEST (Resampler, AFactorOfOneStillFilters)
{
    std::vector<float> nyquist (2048);
    for (size_t i = 0; i < nyquist.size(); ++i)
        nyquist[i] = (i % 2) == 0 ? 1.0f : -1.0f;

    Resampler resampler;
    ASSERT_TRUE (resampler.prepare (2048, 2048, 96000, 96000));
    ASSERT_TRUE (resampler.process (nyquist.data()));
    for (int k = 100; k < 1900; ++k)
        ASSERT_LT (std::abs (nyquist[(size_t) k]), 0.05f) << k;

    // A low tone passes unchanged.
    auto low = tones (2048, 96000.0, { 500.0 });
    ASSERT_TRUE (resampler.prepare (2048, 2048, 96000, 96000));
    ASSERT_TRUE (resampler.process (low.data()));
    EXPECT_LT (worstError (low, 96000.0, { 500.0 }, 100, 1900), 1.0e-3);
}

TEST (Resampler, ABandLimitedSignalMatchesItsIdealSamplesAtTheNewRate)
{
    // 44.1 kHz to 48 kHz, tones well inside the pass band; the reference is the same tones
    // evaluated at the output times. Tolerance 2e-3 of a 0.9 peak, away from both ends.
    const auto frequencies = { 440.0, 3100.0, 9700.0 };
    auto buffer = tones (896, 44100.0, frequencies);

    Resampler resampler;
    ASSERT_TRUE (resampler.prepare (896, 896, 44100, 48000));
    ASSERT_TRUE (resampler.process (buffer.data()));
    EXPECT_LT (worstError (buffer, 48000.0, frequencies, 80, 800), 2.0e-3);
}

TEST (Resampler, RefusesRatesThatAreNotPositiveAndWorksOnlyOncePrepared)
{
    std::vector<float> buffer (16, 0.5f);
    Resampler resampler;
    EXPECT_FALSE (resampler.process (buffer.data()));
    EXPECT_FALSE (resampler.prepare (16, 16, 0, 48000));
    EXPECT_FALSE (resampler.prepare (16, 16, 48000, -1));
    EXPECT_TRUE (buffer == std::vector<float> (16, 0.5f));

    // A second preparation with another capacity takes the new size.
    ASSERT_TRUE (resampler.prepare (16, 16, 48000, 48000));
    ASSERT_TRUE (resampler.process (buffer.data()));
    auto longer = tones (64, 48000.0, { 1000.0 });
    ASSERT_TRUE (resampler.prepare (64, 64, 48000, 48000));
    ASSERT_TRUE (resampler.process (longer.data()));
    EXPECT_LT (worstError (longer, 48000.0, { 1000.0 }, 20, 44), 5.0e-3);
}
