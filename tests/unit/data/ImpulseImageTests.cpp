// The impulse formats as pure functions over bytes: the 48 kHz cabinet images, the user
// impulse, the 96 kHz image and their sums.
#include "data/Cabinet48Images.h"
#include "data/Impulse96kImage.h"
#include "data/ImpulseSums.h"
#include "data/RawImpulse.h"
#include "support/SyntheticCabinet.h"
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Copies the block into a vector, so that the tests can index it, compare it and use it after a
// temporary block is gone.
std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return { data, data + block.getSize() };
}

// The last count bytes of a buffer; count must not exceed size, or the start pointer falls before
// the data.
std::vector<juce::uint8> tail (const juce::uint8* data, int size, int count)
{
    return { data + size - count, data + size };
}

/** The first difference, for a readable failure instead of 200,000 lines. */
void expectSameBytes (const std::vector<juce::uint8>& actual, const std::vector<juce::uint8>& expected)
{
    // The sizes must match first: std::mismatch walks the whole of actual and would read past the
    // end of a shorter expected. The assertion leaves only this helper, and the calling test goes
    // on.
    ASSERT_EQ (actual.size(), expected.size());
    const auto mismatch = std::mismatch (actual.begin(), actual.end(), expected.begin());
    EXPECT_TRUE (mismatch.first == actual.end()) << "first difference at byte " << (mismatch.first - actual.begin());
}

// Runs both steps in their required order, build and then sums, with the sums written into the
// same block. The check is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value.
juce::MemoryBlock sealedFullImage (const CabinetFile& cabinet)
{
    auto image = Cabinet48File::build (cabinet);
    EXPECT_TRUE (Cabinet48File::writeSums (image));
    return image;
}
} // namespace

TEST (ImpulseSums, TheProtocolsExampleAndTheSilenceImageHeader)
{
    const juce::uint8 abc[] { 'a', 'b', 'c' };
    // The bytes are 97, 98 and 99. The first sum goes 97, 195, 294, which wraps at 256 to 38; the
    // second adds up those results: 97, then 97 + 195 = 292 or 36, then 36 + 38 = 74.
    const auto sums = ImpulseSums::running8 (abc, 3);
    EXPECT_EQ (sums.mSum1, 38);
    EXPECT_EQ (sums.mSum2, 74);
    EXPECT_EQ (ImpulseSums::byteSum (abc, 3), 38);

    // The 96 kHz image's header alone leaves 18 and 200; its sums do not wrap at 256.
    const auto header = ImpulseSums::running16 (Impulse96kImage::Header.data(), Impulse96kImage::Header.size());
    EXPECT_EQ (header.mSum1, 18);
    EXPECT_EQ (header.mSum2, 200);
}

TEST (Cabinet48Images, TheFullImageHoldsEveryBlockAtItsOffsetWithItsSums)
{
    const CabinetFile cabinet (SyntheticCabinet::makeFile());
    ASSERT_TRUE (cabinet.isComplete());

    // Before the checksum pass the sum bytes are zero.
    const auto unsealed = bytesOf (Cabinet48File::build (cabinet));
    ASSERT_EQ (unsealed.size(), 196833u);
    for (int i = 206; i <= 224; ++i)
        EXPECT_EQ (unsealed[(size_t) i], 0) << i;

    // From here on the image is sealed, so the same offsets that were zero above may now hold
    // sums.
    const auto image = bytesOf (sealedFullImage (cabinet));
    const auto expected = SyntheticCabinet::expectedFullImage();
    expectSameBytes (image, expected);

    // A few bytes spelled out: the source header mapping and the last block's last kept sample.
    EXPECT_EQ (image[1], 225);
    // Image byte 2 comes from source byte 12, but image byte 6 from source byte 17. The distance
    // grows from 10 to 11, so the header is not one straight copy: a source byte in between is
    // left out.
    EXPECT_EQ (image[2], SyntheticCabinet::fileByte (12));
    EXPECT_EQ (image[6], SyntheticCabinet::fileByte (17));
    EXPECT_EQ (image[13], SyntheticCabinet::fileByte (24));
    EXPECT_EQ (image[205], 100 + 63); // block 63's sample S, its block byte
    // Samples are stored low byte first: 1536 is 0x0600, so the bytes are 0x00 and 0x06, followed
    // by the block byte 163.
    EXPECT_EQ (image[196830], 1536 & 0xFF);
    EXPECT_EQ (image[196831], 1536 >> 8);
    EXPECT_EQ (image[196832], 100 + 63);
    // The last header byte sums the 224 bytes before it, other sums included, so it has to be
    // worked out after them.
    EXPECT_EQ (image[224], ImpulseSums::byteSum (image.data(), 224));
}

TEST (Cabinet48Images, TheSingleImageHoldsTheFourBlocksOfOnePosition)
{
    const CabinetFile cabinet (SyntheticCabinet::makeFile());

    // The positions include both ends of the range, 0/0 and 7/1, where a wrong block offset would
    // run out of the 64 blocks.
    for (const auto& [microphone, side] : { std::pair { 0, 0 }, { 0, 1 }, { 3, 0 }, { 7, 1 } })
    {
        SCOPED_TRACE (juce::String (microphone) + "/" + juce::String (side));
        auto image = SingleImpulse48File::build (cabinet, microphone, side);
        ASSERT_TRUE (SingleImpulse48File::writeSums (image));
        expectSameBytes (bytesOf (image), SyntheticCabinet::expectedSingleImage (microphone, side));
    }

    // Microphone 7, back: blocks 60 to 63.
    const auto last = bytesOf (SingleImpulse48File::build (cabinet, 7, 1));
    // 17 header bytes and four blocks of 3072 bytes make 12,305.
    EXPECT_EQ (last.size(), 12305u);
    // The samples start at byte 17, and the third byte of a synthetic sample is 100 plus its block
    // number, so 160 proves that block 60 comes first.
    EXPECT_EQ (last[17 + 2], 100 + 60);
    EXPECT_EQ (last.back(), 100 + 63);

    // A position outside microphones 0 to 7 or sides 0 and 1 gives an empty block, which callers
    // can test for, rather than the nearest valid position.
    EXPECT_TRUE (SingleImpulse48File::build (cabinet, 8, 0).isEmpty());
    EXPECT_TRUE (SingleImpulse48File::build (cabinet, 0, 2).isEmpty());
    EXPECT_TRUE (SingleImpulse48File::build (cabinet, -1, 0).isEmpty());
}

TEST (Cabinet48Images, SumsAreWrittenOnlyIntoAnImageOfTheirFormsSize)
{
    const CabinetFile cabinet (SyntheticCabinet::makeFile());
    auto full = Cabinet48File::build (cabinet);
    auto single = SingleImpulse48File::build (cabinet, 2, 1);

    for (auto* image : { &full, &single })
    {
        // One byte short, one byte long and one whole group of four blocks long: the size must
        // match exactly, not merely be large enough.
        for (const int change : { -1, 1, 12288 })
        {
            auto resized = *image;
            // The addition is done in int so that -1 works. The flag clears the added bytes, which
            // gives the comparison with the copy below defined contents.
            resized.setSize ((size_t) ((int) image->getSize() + change), true);
            const auto before = resized;
            // The pointer tells which form the copy was made from, so each image meets the writer
            // of its own form and is refused for its size alone.
            EXPECT_FALSE (image == &full ? Cabinet48File::writeSums (resized) : SingleImpulse48File::writeSums (resized));
            EXPECT_TRUE (resized == before);
        }
    }

    EXPECT_FALSE (Cabinet48File::writeSums (single));
    EXPECT_FALSE (SingleImpulse48File::writeSums (full));
    // The contents of this block are left unset; a length one byte short is reason enough to be
    // incomplete.
    EXPECT_FALSE (CabinetFile (juce::MemoryBlock ((size_t) SyntheticCabinet::FileSize - 1)).isComplete());
}

TEST (Cabinet48Images, TheImageLiesBesideTheSourceUnderItsName)
{
    const auto source = juce::File ("/music/cabs/Green 4x12.spk");
    EXPECT_EQ (Cabinet48File::imageFileFor (source), juce::File ("/music/cabs/Green 4x12.spk48"));
}

TEST (DeviceImpulses, SamplesAreFlooredInTheirPrecisionAndClampedAtFullScale)
{
    // The expected bytes are a signed 24-bit number, low byte first. Full scale is 8,388,607, so
    // 1.0 gives 0x7FFFFF and -1.0 gives -8,388,607 or 0x800001. Only values below -1.0 reach the
    // lowest number, 0x800000, and a NaN becomes silence.
    struct Case
    {
        float mValue;
        std::array<juce::uint8, 3> mBytes;
    };

    // floor, not truncation: a tiny negative value is -1.
    const Case cases[] {
        { 1.0f, { 0xFF, 0xFF, 0x7F } },
        { -1.0f, { 0x01, 0x00, 0x80 } },
        { 0.0f, { 0x00, 0x00, 0x00 } },
        { -1.0e-7f, { 0xFF, 0xFF, 0xFF } },
        { 0.5f, { 0xFF, 0xFF, 0x3F } }, // floor (4,194,303.5)
        { 1.5f, { 0xFF, 0xFF, 0x7F } },
        { -1.5f, { 0x00, 0x00, 0x80 } },
        { std::numeric_limits<float>::quiet_NaN(), { 0x00, 0x00, 0x00 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mValue);
        std::vector<float> samples (RawImpulse::SampleCount, 0.0f);
        // The value goes into the last sample, which also shows that the conversion runs to the
        // end of the buffer.
        samples.back() = c.mValue;
        const auto raw = RawImpulse::fromSamples (samples.data());
        EXPECT_EQ (tail (raw.mBytes.data(), RawImpulse::Size, 3), std::vector<juce::uint8> (c.mBytes.begin(), c.mBytes.end()));

        std::vector<float> image96 (Impulse96kImage::SampleCount, 0.0f);
        image96.back() = c.mValue;
        const auto image = Impulse96kImage::fromSamples (image96.data());
        // In this image the samples end where the marker starts, so the last sample is the three
        // bytes before it and not the end of the image.
        EXPECT_EQ (std::vector<juce::uint8> (image.mBytes.begin() + Impulse96kImage::MarkerOffset - 3, image.mBytes.begin() + Impulse96kImage::MarkerOffset),
                   std::vector<juce::uint8> (c.mBytes.begin(), c.mBytes.end()));
    }
}

TEST (DeviceImpulses, TheUserImpulseRoundsInSinglePrecisionTheImageInDouble)
{
    // Find a value whose product rounds up to a whole number in single precision only.
    float value = 0.0f;
    for (int k = 1; k < 1000000 && value == 0.0f; ++k)
    {
        // Between 4,194,304 and 8,388,608 floats lie 0.5 apart. A product of 6,000,000.8 is
        // therefore stored as 6,000,001.0 and floors to 6,000,001, while in double it floors to
        // 6,000,000.
        const float x = (float) k / 999983.0f;
        if (std::floor (x * 8388607.0f) != std::floor ((double) x * 8388607.0))
            value = x;
    }
    // If the search found nothing, both conversions would be compared on silence and the test
    // would pass without proving anything.
    ASSERT_NE (value, 0.0f);

    // One buffer feeds both conversions. They take a bare pointer, so it must be at least as long
    // as the longer of their two sample counts.
    std::vector<float> samples (Impulse96kImage::SampleCount, value);
    const auto raw = RawImpulse::fromSamples (samples.data());
    const auto image = Impulse96kImage::fromSamples (samples.data());

    // There is no sign extension here, which is enough because the value found is positive.
    const auto decode = [] (const juce::uint8* bytes)
    { return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16); };
    EXPECT_EQ (decode (raw.mBytes.data()), (int) std::floor (value * 8388607.0f));
    EXPECT_EQ (decode (image.mBytes.data() + Impulse96kImage::HeaderSize), (int) std::floor ((double) value * 8388607.0));
}

TEST (DeviceImpulses, TheSilenceImageEndsWithTheMarkerAndItsSums)
{
    const std::vector<float> silence (Impulse96kImage::SampleCount, 0.0f);
    const auto image = Impulse96kImage::fromSamples (silence.data());

    EXPECT_EQ (std::vector<juce::uint8> (image.mBytes.begin(), image.mBytes.begin() + 14),
               (std::vector<juce::uint8> { 1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2 }));
    // Four marker bytes, then the two sums, high byte first. Silence adds nothing to the first
    // sum, so it stays at the header's 18. The second grows by 18 for each of 6144 zero bytes: 200
    // + 110,592 = 110,792, which wraps at 65,536 to 45,256 or 0xB0C8.
    EXPECT_EQ (tail (image.mBytes.data(), Impulse96kImage::Size, 8),
               (std::vector<juce::uint8> { 0xAE, 0x10, 0x54, 0x98, 0x00, 0x12, 0xB0, 0xC8 }));
    EXPECT_EQ (Impulse96kImage::Size, 6166);
}

TEST (DeviceImpulses, TheImageSumsRunOverHeaderAndSamplesOnly)
{
    std::vector<float> samples (Impulse96kImage::SampleCount);
    // A sine gives varied bytes of both signs, so a byte that is skipped or summed out of order
    // shows in the second sum.
    for (int i = 0; i < Impulse96kImage::SampleCount; ++i)
        samples[(size_t) i] = (float) std::sin (i * 0.37) * 0.9f;
    const auto image = Impulse96kImage::fromSamples (samples.data());

    long sum1 = 0, sum2 = 0;
    // The limit is 14 header bytes and 2048 samples of three bytes, 6158 in all. The four marker
    // bytes that follow are not summed, and the sums start at 6162.
    for (int i = 0; i < 6158; ++i)
    {
        sum1 = (sum1 + image.mBytes[(size_t) i]) % 65536;
        sum2 = (sum2 + sum1) % 65536;
    }
    EXPECT_EQ (image.mBytes[6162] * 256 + image.mBytes[6163], sum1);
    EXPECT_EQ (image.mBytes[6164] * 256 + image.mBytes[6165], sum2);
}
