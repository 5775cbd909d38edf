// WAV and AIFF recordings made by the toolkit's writers (or byte by byte) turned into a Pello
// user impulse's samples and an HR-310 impulse image: formats, onset and window, rates.
#include "data/ImpulseSamples.h"
#include "data/ImpulseWindow.h"
#include "data/RawImpulse.h"
#include "data/RecordingImpulse.h"
#include "support/CentralModelFixture.h"
#include "support/TestRecordings.h"
#include <cmath>

namespace
{
constexpr double Tau = 6.283185307179586476925286766559;
constexpr int PelloWindow = 896;

/** A multiple of 2^-15, which every format of 16 bits or more holds exactly. */
float step (double value)
{
    return (float) std::lround (value * 32768.0) / 32768.0f;
}

/** 3,000 samples: quiet noise, the onset at 150 (a little above a tenth of the peak), the peak
    of -1 at 160 and a decaying tone. */
std::vector<float> firstChannel()
{
    std::vector<float> x (3000, 0.0f);
    for (int i = 0; i < 150; ++i)
        x[(size_t) i] = (i % 2 == 0 ? 100.0f : -100.0f) / 32768.0f;
    x[150] = 4000.0f / 32768.0f;
    x[160] = -1.0f;
    for (int i = 161; i < 1200; ++i)
        x[(size_t) i] = step (0.6 * std::exp (-(i - 160) / 100.0) * std::cos (i * 0.3));
    return x;
}

/** Louder and earlier than the first channel: using it would move the onset. */
std::vector<float> otherChannel()
{
    std::vector<float> x (3000, 0.0f);
    x[5] = 0.75f;
    x[6] = -0.5f;
    return x;
}

/** The 96 kHz image's samples. */
std::vector<int> imageSamples (const Impulse96kImage& image)
{
    std::vector<int> samples;
    for (int i = 0; i < Impulse96kImage::SampleCount; ++i)
        samples.push_back (ImpulseSamples::read (image.mBytes.data() + Impulse96kImage::HeaderSize + 3 * i));
    return samples;
}

/** A recording in memory that notes the largest block it was asked for. */
class MemoryRecording : public RecordingSamples
{
public:
    MemoryRecording (std::vector<double> samples, bool integer) : mSamples (std::move (samples)), mInteger (integer) {}

    juce::int64 getLength() const override { return (juce::int64) mSamples.size(); }
    bool isInteger() const override { return mInteger; }
    bool read (juce::int64 start, int count, double* destination) override
    {
        mLargestRead = std::max (mLargestRead, count);
        std::copy (mSamples.begin() + start, mSamples.begin() + start + count, destination);
        return true;
    }

    std::vector<double> mSamples;
    bool mInteger;
    int mLargestRead = 0;
};

class RecordingConversion : public ::testing::Test
{
protected:
    juce::File record (const juce::String& name, const std::vector<std::vector<float>>& channels, double rate = 48000.0, int bits = 24)
    {
        return TestRecordings::write (mFolder.getFolder().getChildFile (name), channels, rate, bits);
    }

    std::vector<float> pelloSamples (const juce::File& file, int rate = 48000)
    {
        std::vector<float> samples (PelloWindow + 1, 7.0f); // one guard sample after the window
        EXPECT_TRUE (RecordingImpulse::readSamples (file, rate, samples.data()));
        EXPECT_EQ (samples.back(), 7.0f);
        samples.pop_back();
        return samples;
    }

    TemporaryFolder mFolder;
};
} // namespace

TEST (ImpulseWindow, TheThresholdAndTheWindowStart)
{
    // Integer samples take the whole-number tenth.
    EXPECT_EQ (ImpulseWindow::threshold (1000000007.0, true), 100000000.0);
    EXPECT_EQ (ImpulseWindow::threshold (2147483648.0, true), 214748364.0);
    EXPECT_DOUBLE_EQ (ImpulseWindow::threshold (1000000007.0, false), 100000000.7);

    const struct
    {
        juce::int64 mOnset, mLength;
        int mWindow;
        juce::int64 mStart;
    } cases[] {
        { 100, 2000, 896, 100 },
        { 100, 2000, 1792, 100 }, // 100 + 1,792 is 1,892: the window fits
        { 100, 1892, 1792, 0 },
        { 100, 1893, 1792, 100 },
        { 100, 996, 896, 0 },
        { 0, 10, 896, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ImpulseWindow::start (c.mOnset, c.mLength, c.mWindow), c.mStart) << c.mOnset << " " << c.mLength << " " << c.mWindow;
}

TEST (ImpulseWindow, ALongRecordingIsReadInBlocksAndNegativeFullScaleIsItsPeak)
{
    std::vector<double> samples (100000, 1000.0);
    samples[50000] = 300000000.0;
    samples[50010] = -2147483648.0;
    MemoryRecording recording (samples, true);

    std::vector<float> window (PelloWindow);
    ASSERT_TRUE (ImpulseWindow::cut (recording, PelloWindow, window.data()));
    EXPECT_LE (recording.mLargestRead, 4096);
    EXPECT_EQ (window[0], (float) (300000000.0 / 2147483648.0));
    EXPECT_EQ (window[10], -1.0f);
    EXPECT_EQ (window[11], (float) (1000.0 / 2147483648.0));

    MemoryRecording silence (std::vector<double> (5000, 0.0), true);
    window.assign (PelloWindow, 3.0f);
    EXPECT_FALSE (ImpulseWindow::cut (silence, PelloWindow, window.data()));
    EXPECT_EQ (window[0], 3.0f);
}

TEST_F (RecordingConversion, EveryFormatGivesTheSameNormalisedFirstChannel)
{
    const auto first = firstChannel();
    const auto other = otherChannel();
    const std::vector<float> expected (first.begin() + 150, first.begin() + 150 + PelloWindow);

    const struct
    {
        const char* mName;
        int mBits;
        int mChannels;
    } written[] {
        { "16.wav", 16, 1 },
        { "24.wav", 24, 2 },
        { "float.wav", 32, 2 },
        { "three.wav", 24, 3 },
        { "16.aiff", 16, 2 },
        { "24.aif", 24, 1 },
    };

    for (const auto& w : written)
    {
        SCOPED_TRACE (w.mName);
        std::vector<std::vector<float>> channels { first };
        while ((int) channels.size() < w.mChannels)
            channels.push_back (other);
        EXPECT_EQ (pelloSamples (record (w.mName, channels, 48000.0, w.mBits)), expected);
    }

    // What the writers do not make: 32-bit integers, and AIFF-C floats and little-endian
    // integers.
    std::vector<juce::int32> ints;
    juce::MemoryOutputStream floatsBigEndian, shortsLittleEndian, intsBigEndian;
    for (auto x : first)
    {
        ints.push_back ((juce::int32) std::lround (std::max (-2147483648.0, (double) x * 2147483648.0)));
        juce::uint32 bits;
        std::memcpy (&bits, &x, 4);
        floatsBigEndian.writeIntBigEndian ((int) bits);
        intsBigEndian.writeIntBigEndian (ints.back());
        shortsLittleEndian.writeShort ((short) std::lround (x * 32768.0f));
    }

    TestRecordings::WavHeader int32Header;
    int32Header.mBits = 32;
    TestRecordings::AiffHeader floatHeader, sowtHeader, int32AiffHeader;
    floatHeader.mFrames = sowtHeader.mFrames = int32AiffHeader.mFrames = (juce::uint32) first.size();
    int32AiffHeader.mBits = 32;
    floatHeader.mBits = 32;
    floatHeader.mCompression = "fl32";
    sowtHeader.mCompression = "sowt";

    const std::pair<const char*, juce::MemoryBlock> made[] {
        { "int32.wav", TestRecordings::wavBytes (int32Header, TestRecordings::int32Samples (ints)) },
        { "float.aif", TestRecordings::aiffBytes (floatHeader, floatsBigEndian.getMemoryBlock()) },
        { "sowt.aiff", TestRecordings::aiffBytes (sowtHeader, shortsLittleEndian.getMemoryBlock()) },
        { "int32.aiff", TestRecordings::aiffBytes (int32AiffHeader, intsBigEndian.getMemoryBlock()) },
    };
    for (const auto& [name, bytes] : made)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (pelloSamples (TestRecordings::writeBytes (mFolder.getFolder(), name, bytes)), expected);
    }
}

TEST_F (RecordingConversion, IntegerSamplesTakeTheWholeNumberThresholdAndFloatsTheExactOne)
{
    // Peak 1,000,000,007: 100,000,000 is its whole-number tenth, but below the exact one.
    std::vector<juce::int32> ints (2000, 0);
    ints[2] = 99999999;
    ints[3] = 100000000;
    ints[10] = 1000000007;
    TestRecordings::WavHeader header;
    header.mBits = 32;
    auto file = TestRecordings::writeBytes (mFolder.getFolder(), "ints.wav", TestRecordings::wavBytes (header, TestRecordings::int32Samples (ints)));
    auto samples = pelloSamples (file);
    EXPECT_EQ (samples[0], (float) (100000000.0 / 1000000007.0));
    EXPECT_EQ (samples[7], 1.0f);

    // Float samples: 0.1f is just above a tenth of 1, its float neighbour below is not.
    std::vector<float> floats (2000, 0.0f);
    floats[2] = std::nextafter (0.1f, 0.0f);
    floats[3] = 0.1f;
    floats[10] = 1.0f;
    samples = pelloSamples (record ("floats.wav", { floats }, 48000.0, 32));
    EXPECT_EQ (samples[0], 0.1f);
    EXPECT_EQ (samples[7], 1.0f);
}

TEST_F (RecordingConversion, TheWindowStartsAtTheOnsetUnlessItWouldReachTheEnd)
{
    // A slow decaying tone from sample 100, its peak of -1 there; silence before.
    const auto tone = [] (int length)
    {
        std::vector<float> x ((size_t) length, 0.0f);
        for (int i = 100; i < length; ++i)
            x[(size_t) i] = step (-std::cos (Tau * (i - 100) / 400.0) * std::exp (-(i - 100) / 800.0));
        return x;
    };

    for (int length : { 2000, 1850 })
    {
        SCOPED_TRACE (length);
        const auto x = tone (length);

        // The Pello window fits either way: it starts at the peak.
        const auto samples = pelloSamples (record ("tone" + juce::String (length) + ".wav", { x }));
        EXPECT_EQ (samples, std::vector<float> (x.begin() + 100, x.begin() + 100 + PelloWindow));
        EXPECT_EQ (ImpulseSamples::read (RawImpulse::fromSamples (samples.data()).mBytes.data()), -8388607);

        // The image's 1,792 samples fit from 100 only in the longer recording (100 + 1,792 is
        // 1,892). At 96 kHz the filter, at a factor of 1, leaves so slow a tone as it is.
        const int start = length >= 1893 ? 100 : 0;
        const auto image = RecordingImpulse::makeImage96k (record ("tone" + juce::String (length) + ".aiff", { x }, 96000.0));
        ASSERT_TRUE (image.has_value());
        const auto values = imageSamples (*image);
        for (int k = 40; k < 1750; k += 10)
        {
            // The filter rings around the step from silence at 100 when the window holds it.
            if (start == 0 && std::abs (k - 100) < 60)
                continue;
            ASSERT_NEAR (values[(size_t) k] / 8388607.0, x[(size_t) (start + k)], 2e-3) << k;
        }
        for (int k = 1850; k < Impulse96kImage::SampleCount; ++k)
            ASSERT_NEAR (values[(size_t) k], 0, 8388607 * 2e-3) << k;
    }

    // Shorter than the window: from the first sample, then zeros.
    const auto x = tone (500);
    const auto samples = pelloSamples (record ("short.wav", { x }));
    EXPECT_EQ (std::vector<float> (samples.begin(), samples.begin() + 500), x);
    EXPECT_EQ (std::vector<float> (samples.begin() + 500, samples.end()), std::vector<float> (PelloWindow - 500, 0.0f));
}

TEST_F (RecordingConversion, OnlyAnotherRateIsResampledForThePello)
{
    // A click at 10 for the onset, then a Gaussian pulse 300 samples later: at 44.1 kHz its
    // centre must land 300 * 48,000 / 44,100 samples into the window.
    std::vector<float> x (4000, 0.0f);
    x[10] = 0.5f;
    for (int i = 250; i < 370; ++i)
        x[(size_t) i] = (float) std::exp (-0.5 * std::pow ((i - 310) / 6.0, 2.0));

    const auto samples = pelloSamples (record ("pulse.wav", { x }, 44100.0));
    double weighted = 0.0, total = 0.0;
    for (int n = 270; n < 390; ++n)
    {
        weighted += n * samples[(size_t) n];
        total += samples[(size_t) n];
    }
    EXPECT_NEAR (weighted / total, 300.0 * 48000.0 / 44100.0, 0.2);

    // At 96 kHz the 896 samples become about 448.
    const auto halved = pelloSamples (record ("pulse96.wav", { x }, 96000.0));
    EXPECT_NEAR (halved[150], 1.0f, 0.01f);
    for (int n = 460; n < PelloWindow; ++n)
        ASSERT_EQ (halved[(size_t) n], 0.0f) << n;
}

TEST_F (RecordingConversion, TheImageCarriesItsHeaderMarkerAndSums)
{
    const auto image = RecordingImpulse::makeImage96k (record ("image.aiff", { firstChannel(), otherChannel() }, 44100.0));
    ASSERT_TRUE (image.has_value());
    const auto& bytes = image->mBytes;
    ASSERT_EQ (bytes.size(), 6166u);

    const std::vector<juce::uint8> header { 1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2 };
    EXPECT_EQ (std::vector<juce::uint8> (bytes.begin(), bytes.begin() + 14), header);
    EXPECT_EQ (std::vector<juce::uint8> (bytes.begin() + 6158, bytes.begin() + 6162), (std::vector<juce::uint8> { 0xAE, 0x10, 0x54, 0x98 }));

    unsigned sum1 = 0, sum2 = 0;
    for (int i = 0; i < 6158; ++i)
    {
        sum1 = (sum1 + bytes[(size_t) i]) & 0xFFFF;
        sum2 = (sum2 + sum1) & 0xFFFF;
    }
    EXPECT_EQ (bytes[6162] * 256u + bytes[6163], sum1);
    EXPECT_EQ (bytes[6164] * 256u + bytes[6165], sum2);

    // The window's first sample, the onset, at 96 kHz: 4,000 / 32,768 of the peak.
    EXPECT_NEAR (imageSamples (*image)[0] / 8388607.0, 4000.0 / 32768.0, 0.05);
}
