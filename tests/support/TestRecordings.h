#pragma once

#include <array>
#include <juce_core/juce_core.h>
#include <vector>

/** Recordings and user impulse files made by the tests: through the toolkit's writers, or byte
    by byte where the writers cannot make them (32-bit integer WAV, hostile headers). */
namespace TestRecordings
{
/** Channels of samples written with the toolkit's WAV or AIFF writer, chosen by the file's
    extension (".wav" or ".aiff"/".aif", any case). WAV at 32 bits holds floats; AIFF goes to 24 bits.
    Multiples of 2^-15 in -1 to 1 are written exactly at 16 bits and more. */
juce::File write (const juce::File& file, const std::vector<std::vector<float>>& channels, double rate, int bits);

/** The bytes of a mono WAV file: a format chunk (16 bytes, or the 40-byte extensible form)
    and a data chunk. dataSize overrides the data chunk's size field when not negative. */
struct WavHeader
{
    int mTag = 1;
    int mChannels = 1;
    juce::uint32 mRate = 48000;
    int mBits = 16;
    int mBlockAlign = -1; // -1: channels * bits / 8
    bool mExtensible = false;
    juce::int64 mDataSize = -1;
    const char* mRiff = "RIFF";
};
juce::MemoryBlock wavBytes (const WavHeader& header, const juce::MemoryBlock& data);

/** 32-bit integer samples, little-endian, as one mono data block. */
juce::MemoryBlock int32Samples (const std::vector<juce::int32>& samples);

/** The bytes of an AIFF file with a COMM chunk (18 bytes, or 22 with compression) and an SSND
    chunk. rateBytes is the 80-bit rate. */
struct AiffHeader
{
    int mChannels = 1;
    juce::uint32 mFrames = 0;
    int mBits = 16;
    std::array<juce::uint8, 10> mRate { 0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0 }; // 48,000 Hz
    const char* mCompression = nullptr;
};
juce::MemoryBlock aiffBytes (const AiffHeader& header, const juce::MemoryBlock& data);

/** A user impulse file: D, the form byte, and the data from D. */
juce::MemoryBlock userImpulseBytes (int offset, bool timeDomain, const std::vector<int>& values);

/** Writes bytes to a file in a folder. */
juce::File writeBytes (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes);
} // namespace TestRecordings
