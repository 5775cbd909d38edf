// User impulse files (".usp") turned into a Pello/Orlo user impulse: the inverse real FFT
// against a naive DFT, both file forms, and the files that must give nothing.
#include "data/Fix_2048_FFT.h"
#include "data/ImpulseSamples.h"
#include "data/RawImpulse.h"
#include "data/UserImpulseFile.h"
#include "support/CentralModelFixture.h"
#include "support/TestRecordings.h"
#include <cmath>
#include <random>

namespace
{
constexpr double Tau = 6.283185307179586476925286766559;
constexpr int N = 1024;
constexpr int Bins = 512;
constexpr int SentSamples = 896;

/** The inverse of a half spectrum X_k = m_k e^(i p_k), k < 512, in double precision, with the
    imaginary part of bin 0 dropped as the packed layout does. */
std::vector<double> naiveInverse (const std::vector<double>& magnitudes, const std::vector<double>& phases, int count)
{
    std::vector<double> x ((size_t) count);
    for (int n = 0; n < count; ++n)
    {
        double sum = magnitudes[0] * std::cos (phases[0]);
        for (int k = 1; k < Bins; ++k)
            sum += 2.0 * magnitudes[(size_t) k] * std::cos (Tau * k * n / N + phases[(size_t) k]);
        x[(size_t) n] = sum / N;
    }
    return x;
}

/** The 24-bit samples of an encoded impulse. */
std::vector<int> samplesOf (const RawImpulse& impulse)
{
    std::vector<int> samples;
    for (int i = 0; i < RawImpulse::SampleCount; ++i)
        samples.push_back (ImpulseSamples::read (impulse.mBytes.data() + 3 * i));
    return samples;
}

/** floor(x / P * 8,388,607) over the first 896 values, in double precision. */
std::vector<int> expectedEncoding (const std::vector<double>& x)
{
    double peak = 0.0;
    for (int i = 0; i < SentSamples; ++i)
        peak = std::max (peak, std::abs (x[(size_t) i]));

    std::vector<int> samples;
    for (int i = 0; i < SentSamples; ++i)
        samples.push_back ((int) std::floor (x[(size_t) i] / peak * 8388607.0));
    return samples;
}

/** A spectrum file: magnitudes s, phase values t and the divisor d, each 24-bit. */
juce::MemoryBlock spectrumFile (int offset, const std::vector<int>& s, const std::vector<int>& t, int d)
{
    std::vector<int> values (6147 / 3, 0);
    for (int k = 0; k < Bins; ++k)
    {
        values[(size_t) k] = s[(size_t) k];
        values[(size_t) (1024 + k)] = t[(size_t) k];
        // The gaps between the tables hold bytes the reader must not take for data.
        values[(size_t) (512 + k)] = 0x7FFFFF;
        values[(size_t) (1536 + k)] = -0x800000;
    }
    values[2048] = d;
    return TestRecordings::userImpulseBytes (offset, false, values);
}

/** The magnitudes and phases the file above stands for, as the format defines them. */
void spectrumOf (const std::vector<int>& s, const std::vector<int>& t, int d, std::vector<double>& m, std::vector<double>& p)
{
    m.assign (Bins, 0.0);
    p.assign (Bins, 0.0);
    for (int k = 0; k < Bins; ++k)
    {
        m[(size_t) k] = (double) (1.2f * (float) s[(size_t) k] / 8388608.0f);
        p[(size_t) k] = (double) ((float) t[(size_t) k] / (float) d);
    }
}

class UserImpulseSynthesis : public CentralModelFixture
{
protected:
    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        return TestRecordings::writeBytes (mFolder.getFolder(), name, bytes);
    }

    /** The impulse the model makes of a file, as sendUserImpulseFile encodes it. */
    std::optional<RawImpulse> impulseOf (const juce::File& file)
    {
        model().mConversionBuffer.assign (1792, 0.0f);
        if (model().readUserImpulseFile (file) != 0)
            return std::nullopt;
        return RawImpulse::normalisedFrom (model().mConversionBuffer.data());
    }

    TemporaryFolder mFolder;
};
} // namespace

TEST (FFTReal, TheInverseMatchesANaiveDFTForRandomSpectra)
{
    std::mt19937 random (19);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    Fix_2048_FFT fft;
    ASSERT_EQ (fft.getLength(), N);

    for (int trial = 0; trial < 3; ++trial)
    {
        // Bins 0 and 512 carry no imaginary part in the packed layout.
        std::vector<float> packed ((size_t) N);
        for (auto& slot : packed)
            slot = value (random);

        std::vector<float> output ((size_t) N);
        fft.inverseTransform (packed.data(), output.data());

        for (int n = 0; n < N; ++n)
        {
            double expected = packed[0] + packed[Bins] * (n % 2 == 0 ? 1.0 : -1.0);
            for (int k = 1; k < Bins; ++k)
            {
                const double angle = Tau * k * n / N;
                expected += 2.0 * (packed[(size_t) k] * std::cos (angle) + packed[(size_t) (Bins + k)] * std::sin (angle));
            }
            ASSERT_NEAR (output[(size_t) n], expected, 2e-4) << n;
        }
    }

    std::vector<float> buffer ((size_t) N, 512.0f);
    fft.rescale (buffer.data());
    EXPECT_EQ (buffer[7], 0.5f);
}

TEST (FFTReal, BinOneAtAQuarterTurnFallsToItsMinimumAtAQuarterPeriod)
{
    // X_1 = i: x[n] = -2 sin(2 pi n / N). A wrong sign on the imaginary slots puts a maximum here.
    SpectrumWorkBlock block;
    block.clear();
    block.mWorkMagnitudes[1] = 1.0f;
    block.mWorkPhases[1] = juce::MathConstants<float>::halfPi;
    block.polarToRectangular();
    EXPECT_EQ (block.mTransformInput[Bins + 1], -1.0f);

    Fix_2048_FFT fft;
    std::vector<float> output ((size_t) N);
    fft.inverseTransform (block.mTransformInput.data(), output.data());

    const auto minimum = std::min_element (output.begin(), output.end()) - output.begin();
    EXPECT_EQ (minimum, 256);
    EXPECT_NEAR (output[256], -2.0f, 1e-5f);
    EXPECT_NEAR (output[768], 2.0f, 1e-5f);
}

TEST (SpectrumWorkBlock, ClearZeroesEverythingAndSetsTheGains)
{
    SpectrumWorkBlock block;
    block.mMagnitudes.fill (3.0f);
    block.mTransformInput.fill (3.0f);
    block.clear();
    EXPECT_EQ (block.mMagnitudes[512], 0.0f);
    EXPECT_EQ (block.mWorkPhases[0], 0.0f);
    EXPECT_EQ (block.mTransformInput[1025], 0.0f);
    for (auto gain : block.mGains)
        EXPECT_EQ (gain, 1.0f);
}

TEST_F (UserImpulseSynthesis, ARandomSpectrumMatchesTheDoublePrecisionSynthesisWithinTwoSteps)
{
    std::mt19937 random (7);
    std::uniform_int_distribution<int> magnitude (0, 0x7FFFFF), phase (-3000000, 3000000);
    std::vector<int> s (Bins), t (Bins);
    for (int k = 0; k < Bins; ++k)
    {
        s[(size_t) k] = magnitude (random);
        t[(size_t) k] = phase (random);
    }
    constexpr int divisor = 1000000;

    std::vector<double> m, p;
    spectrumOf (s, t, divisor, m, p);
    const auto expected = expectedEncoding (naiveInverse (m, p, SentSamples));

    const auto impulse = impulseOf (write ("random.usp", spectrumFile (40, s, t, divisor)));
    ASSERT_TRUE (impulse.has_value());
    const auto actual = samplesOf (*impulse);
    for (int i = 0; i < SentSamples; ++i)
        ASSERT_NEAR (actual[(size_t) i], expected[(size_t) i], 2) << i;
}

TEST_F (UserImpulseSynthesis, TheSpectrumExamples)
{
    std::vector<int> s (Bins, 0), t (Bins, 0);

    // Bin 0 alone: a constant, every sample at full scale.
    s[0] = 0x400000;
    auto impulse = impulseOf (write ("dc.usp", spectrumFile (13, s, t, 1)));
    ASSERT_TRUE (impulse.has_value());
    for (auto sample : samplesOf (*impulse))
        ASSERT_EQ (sample, 8388607);

    // Bin 1 at phase 0: one cosine period, of which 896 samples are sent.
    s[0] = 0;
    s[1] = 0x400000;
    impulse = impulseOf (write ("cosine.usp", spectrumFile (13, s, t, 1)));
    ASSERT_TRUE (impulse.has_value());
    auto samples = samplesOf (*impulse);
    EXPECT_EQ (samples[0], 8388607);
    EXPECT_NEAR (samples[512], -8388607, 2);
    EXPECT_NEAR (samples[895], std::floor (std::cos (Tau * 895 / N) * 8388607.0), 2);

    // Bin 1 at a quarter turn (t / d = pi / 2): -sin, lowest at n = 256.
    t[1] = 1570796;
    impulse = impulseOf (write ("sine.usp", spectrumFile (13, s, t, 1000000)));
    ASSERT_TRUE (impulse.has_value());
    samples = samplesOf (*impulse);
    EXPECT_EQ (std::min_element (samples.begin(), samples.end()) - samples.begin(), 256);
    EXPECT_NEAR (samples[768], 8388607, 2);
}

TEST_F (UserImpulseSynthesis, TheTimeDomainFormIsHalvedInRateFromItsOffset)
{
    // A slow sine over 1,792 samples at 96 kHz: at 48 kHz it spans about 896 samples.
    std::vector<int> values (1792);
    for (int i = 0; i < 1792; ++i)
        values[(size_t) i] = (int) std::lround (0x400000 * std::sin (Tau * 3 * i / 1792.0));

    for (int offset : { 13, 200 })
    {
        SCOPED_TRACE (offset);
        const auto file = write ("time" + juce::String (offset) + ".usp", TestRecordings::userImpulseBytes (offset, true, values));
        ASSERT_EQ (model().readUserImpulseFile (file), 0);

        const auto& buffer = model().mConversionBuffer;
        ASSERT_EQ (buffer.size(), 1792u);
        // Away from the ends, sample n at 48 kHz is sample 2n at 96 kHz.
        for (int n = 40; n < 850; n += 50)
            EXPECT_NEAR (buffer[(size_t) n], 0.5 * std::sin (Tau * 3 * 2 * n / 1792.0), 2e-3) << n;
        for (int n = 910; n < 1792; ++n)
            ASSERT_EQ (buffer[(size_t) n], 0.0f) << n;
    }
}

TEST_F (UserImpulseSynthesis, FilesThatCannotMakeAnImpulseGiveNothing)
{
    std::vector<int> s (Bins, 0), t (Bins, 0);
    s[3] = 1000;
    const auto spectrum = spectrumFile (100, s, t, 1);

    auto shortSpectrum = spectrum;
    shortSpectrum.setSize (100 + 6146);
    auto shortTime = TestRecordings::userImpulseBytes (50, true, std::vector<int> (1792, 5));
    shortTime.setSize (50 + 5375);

    const struct
    {
        const char* mLabel;
        juce::MemoryBlock mBytes;
        int mRead; // what readUserImpulseFile returns
    } cases[] {
        { "a spectrum a byte short", shortSpectrum, 1 },
        { "a time-domain impulse a byte short", shortTime, 1 },
        { "only the preamble", TestRecordings::userImpulseBytes (20, false, {}), 1 },
        { "an empty file", juce::MemoryBlock(), 1 },
        { "a phase divisor of 0", spectrumFile (100, s, t, 0), 1 },
        { "a silent spectrum", spectrumFile (100, std::vector<int> (Bins, 0), t, 1), 0 },
        { "a silent time-domain impulse", TestRecordings::userImpulseBytes (13, true, std::vector<int> (1792, 0)), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mLabel);
        model().mConversionBuffer.assign (1792, 0.0f);
        EXPECT_EQ (model().readUserImpulseFile (write ("case.usp", c.mBytes)), c.mRead);
        EXPECT_FALSE (impulseOf (write ("case.usp", c.mBytes)).has_value());
    }

    EXPECT_EQ (model().readUserImpulseFile (mFolder.getFolder().getChildFile ("missing.usp")), 1);
    // The whole file is accepted.
    EXPECT_TRUE (impulseOf (write ("whole.usp", spectrum)).has_value());
}
