// Recordings that must be refused before anything is converted: our header check against
// crafted WAV and AIFF files of about a kilobyte, which must neither allocate what they claim
// nor make a reader loop.
#include "data/RecordingFile.h"
#include "data/RecordingHeader.h"
#include "data/RecordingImpulse.h"
#include "support/CentralModelFixture.h"
#include "support/TestRecordings.h"

namespace
{
using TestRecordings::AiffHeader;
using TestRecordings::WavHeader;

// The pattern steps by 7 modulo 256, so the bytes are not silence, which is refused too. The
// default 500 bytes are 250 frames of 16-bit mono, the count aiff() puts in its header.
juce::MemoryBlock someSamples (int size = 500)
{
    juce::MemoryBlock data ((size_t) size);
    for (int i = 0; i < size; ++i)
        static_cast<juce::uint8*> (data.getData())[i] = (juce::uint8) (i * 7);
    return data;
}

// Runs the change before the bytes are built, so a case can make the header claim what the 500
// sample bytes do not back up.
juce::MemoryBlock wav (const std::function<void (WavHeader&)>& change)
{
    WavHeader header;
    change (header);
    return TestRecordings::wavBytes (header, someSamples());
}

juce::MemoryBlock aiff (const std::function<void (AiffHeader&)>& change)
{
    AiffHeader header;
    // Set before the change runs, so a case can replace it: 500 bytes at 2 bytes a frame are 250
    // frames.
    header.mFrames = 250;
    change (header);
    return TestRecordings::aiffBytes (header, someSamples());
}

/** A valid mono file with one more chunk before its data. */
juce::MemoryBlock wavWithChunk (const char* id, juce::uint32 claimedSize, int realSize)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // Counts the bytes really written, not claimedSize, so only the extra chunk's claim can be
    // wrong. With realSize 10 this is 554, in a file of 562 bytes.
    out.writeInt (4 + 24 + 8 + realSize + 8 + 500);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (1);
    out.writeInt (48000);
    out.writeInt (96000);
    out.writeShort (2);
    out.writeShort (16);
    out.write (id, 4);
    // The cast keeps the bit pattern: 0xFFFFFFF0 becomes -16, and a reader taking it as signed
    // would step backwards. A claim of 2000 starts at offset 44 and would end at 2044, far beyond
    // the 562 bytes.
    out.writeInt ((int) claimedSize);
    // No pad byte follows, so realSize must be even: RIFF chunks start at even offsets.
    out.writeRepeatedByte (0x41, (size_t) realSize);
    out.write ("data", 4);
    out.writeInt (500);
    out << someSamples();
    return out.getMemoryBlock();
}

/** The data chunk ahead of the format chunk. */
juce::MemoryBlock wavDataFirst()
{
    const auto valid = wav ([] (WavHeader&) {});
    const auto* bytes = static_cast<const char*> (valid.getData());
    juce::MemoryOutputStream out;
    // Cuts at fixed offsets: 12 bytes of RIFF header, 24 of format chunk, then the data chunk from
    // 36. This needs the unchanged header to give a 16-byte format body with nothing between the
    // chunks. The total length stays the same, so the RIFF size still fits.
    out.write (bytes, 12);
    out.write (bytes + 36, valid.getSize() - 36);
    out.write (bytes + 12, 24);
    return out.getMemoryBlock();
}

class RecordingRefusal : public ::testing::Test
{
protected:
    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        return TestRecordings::writeBytes (mFolder.getFolder(), name, bytes);
    }

    /** Neither form of impulse comes of the file. */
    static bool refused (const juce::File& file)
    {
        // 5.0 lies far outside the usual -1 to 1 of samples, so a changed first value shows that
        // the reader wrote to the buffer before it failed.
        std::vector<float> samples (896, 5.0f);
        const bool read = RecordingImpulse::readSamples (file, 48000, samples.data());
        // True needs both readers to refuse; false means that at least one took the file or that
        // the first sample was touched.
        return ! read && samples[0] == 5.0f && ! RecordingImpulse::makeImage96k (file).has_value();
    }

    TemporaryFolder mFolder;
};
} // namespace

TEST_F (RecordingRefusal, CraftedHeadersAreRefusedByOurCheck)
{
    juce::MemoryBlock garbage (1024);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    juce::Random random (17);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());
    // Must follow the random fill, which would overwrite it. The size bytes read 0xFFFFFFF0 in
    // little-endian order, and the count of 12 leaves out the literal's closing null.
    std::memcpy (garbage.getData(), "RIFF\xF0\xFF\xFF\xFFWAVE", 12);

    // Each case bends a header that is otherwise valid, and adjusts other fields where they could
    // cause the refusal instead: 62 frames of 64-bit mono take 496 bytes and fit in the 500. The
    // AIFF rates are 80-bit floats with an exponent bias of 0x3FFF: 0x3FFF gives 2^0 = 1 Hz, and
    // 0x401E gives 2^31 Hz, one more than a signed 32-bit integer holds.
    const struct
    {
        const char* mLabel;
        // The extension also selects the check to run: ".wav" goes to checkWav, the rest to
        // checkAiff.
        const char* mName;
        juce::MemoryBlock mBytes;
    } cases[] {
        { "no channels", "a.wav", wav ([] (WavHeader& h)
                                       { h.mChannels = 0; h.mBlockAlign = 2; }) },
        { "65,535 channels", "a.wav", wav ([] (WavHeader& h)
                                           { h.mChannels = 65535; h.mBlockAlign = 2; }) },
        { "6-bit samples", "a.wav", wav ([] (WavHeader& h)
                                         { h.mBits = 6; h.mBlockAlign = 1; }) },
        { "a rate of 0", "a.wav", wav ([] (WavHeader& h)
                                       { h.mRate = 0; }) },
        { "a rate of 1 Hz", "a.wav", wav ([] (WavHeader& h)
                                          { h.mRate = 1; }) },
        { "a rate of 4 GHz", "a.wav", wav ([] (WavHeader& h)
                                           { h.mRate = 0xFFFFFFFF; }) },
        { "a data size of 0xFFFFFFFF", "a.wav", wav ([] (WavHeader& h)
                                                     { h.mDataSize = 0xFFFFFFFF; }) },
        { "truncated data", "a.wav", wav ([] (WavHeader& h)
                                          { h.mDataSize = 1000; }) },
        { "RF64", "a.wav", wav ([] (WavHeader& h)
                                { h.mRiff = "RF64"; }) },
        { "64-bit floats", "a.wav", wav ([] (WavHeader& h)
                                         { h.mTag = 3; h.mBits = 64; }) },
        { "extensible 64-bit floats", "a.wav", wav ([] (WavHeader& h)
                                                    { h.mTag = 3; h.mBits = 64; h.mExtensible = true; }) },
        { "a block size that disagrees", "a.wav", wav ([] (WavHeader& h)
                                                       { h.mBlockAlign = 4; }) },
        { "a compressed format", "a.wav", wav ([] (WavHeader& h)
                                               { h.mTag = 0x6750; }) },
        { "a chunk claiming 4 GB", "a.wav", wavWithChunk ("bext", 0xFFFFFFF0, 10) },
        { "a cue chunk past the end", "a.wav", wavWithChunk ("cue ", 2000, 10) },
        { "data before its format", "a.wav", wavDataFirst() },
        { "random bytes after a RIFF header", "a.wav", garbage },
        { "an empty file", "a.wav", juce::MemoryBlock() },
        { "an AIFF rate of 0", "a.aiff", aiff ([] (AiffHeader& h)
                                               { h.mRate.fill (0); }) },
        { "an AIFF rate of 1 Hz", "a.aiff", aiff ([] (AiffHeader& h)
                                                  { h.mRate = { 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0 }; }) },
        { "an AIFF rate of 2^31 Hz", "a.aiff", aiff ([] (AiffHeader& h)
                                                     { h.mRate = { 0x40, 0x1E, 0x80, 0, 0, 0, 0, 0, 0, 0 }; }) },
        { "AIFF frames beyond the sound data", "a.aiff", aiff ([] (AiffHeader& h)
                                                               { h.mFrames = 0x7FFFFFFF; }) },
        { "AIFF frames past 2^31", "a.aiff", aiff ([] (AiffHeader& h)
                                                   { h.mFrames = 0xFFFFFFFF; }) },
        { "AIFF 64-bit floats", "a.aif", aiff ([] (AiffHeader& h)
                                               { h.mBits = 64; h.mCompression = "fl64"; h.mFrames = 62; }) },
        { "AIFF with 65,535 channels", "a.aiff", aiff ([] (AiffHeader& h)
                                                       { h.mChannels = 0xFFFF; h.mFrames = 0; }) },
        { "AIFF compressed with a law", "a.aiff", aiff ([] (AiffHeader& h)
                                                        { h.mCompression = "ulaw"; }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mLabel);
        // With false the stream reads the case's own block without copying it, so the block must
        // outlive the stream.
        juce::MemoryInputStream in (c.mBytes, false);
        const bool isWav = juce::String (c.mName).endsWith (".wav");
        // Asks the header check directly first, so a file that only a later stage refuses still
        // fails here.
        EXPECT_FALSE (isWav ? RecordingHeader::checkWav (in).has_value() : RecordingHeader::checkAiff (in).has_value());
        EXPECT_TRUE (refused (write (c.mName, c.mBytes)));
    }
}

TEST_F (RecordingRefusal, OnlyTheExactExtensionsAreRecordings)
{
    const auto valid = wav ([] (WavHeader&) {});
    const auto validAiff = aiff ([] (AiffHeader&) {});
    // The same bytes are accepted under a good name first, so the refusals in the loop come from
    // the name alone.
    EXPECT_FALSE (refused (write ("valid.wav", valid)));
    EXPECT_FALSE (refused (write ("valid.aif", validAiff)));

    for (const auto* name : { "valid.WAV", "valid.Wav", "valid.wave", "valid", "valid.AIFF", "valid.aifc" })
    {
        SCOPED_TRACE (name);
        // "ai" appears only in the AIFF names, so each name gets bytes that match its format.
        EXPECT_TRUE (refused (write (name, juce::String (name).containsIgnoreCase ("ai") ? validAiff : valid)));
    }

    // An AIFF file under a WAV name is not read as one, nor the other way round.
    EXPECT_TRUE (refused (write ("swapped.wav", validAiff)));
    EXPECT_TRUE (refused (write ("swapped.aiff", valid)));
    EXPECT_TRUE (refused (mFolder.getFolder().getChildFile ("missing.wav")));
    // The true argument zeroes the 400 bytes: a recording of pure silence is refused although its
    // header is unchanged.
    EXPECT_TRUE (refused (write ("silent.wav", TestRecordings::wavBytes ({}, juce::MemoryBlock (400, true)))));
}

TEST_F (RecordingRefusal, TheCheckReadsWhatTheWritersWrite)
{
    // An odd count makes padding matter: three channels of 24 bits take 1001 * 9 = 9009 bytes, and
    // the pad byte after them must not count as sound.
    std::vector<float> samples (1001, 0.25f);
    const struct
    {
        const char* mName;
        int mChannels, mBits;
        // The writer is told only the bit depth, so this is what the check must find in the file:
        // of these rows, only the 32-bit WAV holds floats.
        bool mFloat;
    } cases[] {
        { "a.wav", 3, 24, false },
        { "b.wav", 2, 32, true },
        { "c.aiff", 1, 16, false },
        { "d.aif", 2, 8, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        const auto file = TestRecordings::write (mFolder.getFolder().getChildFile (c.mName), std::vector<std::vector<float>> ((size_t) c.mChannels, samples), 44100.0, c.mBits);
        juce::FileInputStream in (file);
        const auto format = juce::String (c.mName).endsWith (".wav") ? RecordingHeader::checkWav (in) : RecordingHeader::checkAiff (in);
        // Stops the test here, since the lines below dereference the result.
        ASSERT_TRUE (format.has_value());
        EXPECT_EQ (format->mChannels, c.mChannels);
        EXPECT_EQ (format->mBitsPerSample, c.mBits);
        EXPECT_EQ (format->mFloat, c.mFloat);
        EXPECT_EQ (format->mSampleRate, 44100);
        EXPECT_EQ (format->mFrames, 1001);

        const auto recording = RecordingFile::open (file);
        ASSERT_NE (recording, nullptr);
        // The length is in frames, so it stays 1001 whatever the number of channels.
        EXPECT_EQ (recording->getLength(), 1001);
    }
}
