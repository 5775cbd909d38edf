/*
 * Makes audio files and user impulse files for tests by two routes. write() hands float channels
 * to JUCE's own WAV or AIFF writer, while the byte builders lay out each chunk field by field in
 * memory and return a block that writeBytes can put on disk. The builders copy header fields as
 * given, so a header can contradict the data that follows it. WAV fields go out little-endian and
 * AIFF fields big-endian.
 */
#include "TestRecordings.h"
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
void appendTag (juce::MemoryOutputStream& out, const char* tag)
{
    // Exactly four characters are copied and the terminator is left out, so a tag must hold at
    // least four.
    out.write (tag, 4);
}
} // namespace

juce::File TestRecordings::write (const juce::File& file, const std::vector<std::vector<float>>& channels, double rate, int bits)
{
    const bool isWav = file.hasFileExtension ("wav");
    std::unique_ptr<juce::AudioFormat> format;
    if (isWav)
        format = std::make_unique<juce::WavAudioFormat>();
    else
        format = std::make_unique<juce::AiffAudioFormat>();

    // JUCE's file output stream appends to an existing file, so an earlier one has to go first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), rate, (unsigned int) channels.size(), bits, {}, 0));
    if (writer == nullptr)
        return {};
    // The writer owns the stream once it exists. Until then the unique_ptr keeps it, so a refused
    // format frees it and returns an empty File.
    stream.release();

    // The writers take left-justified integers, or float bit patterns for float files: samples
    // that are multiples of 2^-15 reach every format exactly.
    const bool floatSamples = isWav && bits == 32;
    std::vector<std::vector<int>> values (channels.size());
    std::vector<const int*> pointers;
    for (size_t c = 0; c < channels.size(); ++c)
    {
        for (auto sample : channels[c])
        {
            int value;
            // Float files take the sample's bit pattern unchanged. Otherwise the sample is scaled
            // to 32 bits: 0.5 becomes 1073741824, and 1.0 would be 2147483648, one too many, so it
            // is clamped to 2147483647.
            if (floatSamples)
                std::memcpy (&value, &sample, sizeof (value));
            else
                value = (int) juce::jlimit (-2147483648.0, 2147483647.0, std::round ((double) sample * 2147483648.0));
            values[c].push_back (value);
        }
        // Taken only after the channel is full, because push_back can move its storage.
        pointers.push_back (values[c].data());
    }
    // JUCE expects the channel list to end with a null pointer.
    pointers.push_back (nullptr);

    // The first channel's length is used for all of them, so there must be at least one channel
    // and no other may be shorter. The writer completes the file when it is destroyed on return.
    writer->write (pointers.data(), (int) channels[0].size());
    return file;
}

juce::MemoryBlock TestRecordings::wavBytes (const WavHeader& header, const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out;
    const int formatSize = header.mExtensible ? 40 : 16;
    const auto dataPadded = (juce::uint32) (data.getSize() + (data.getSize() & 1));

    appendTag (out, header.mRiff);
    // Counts everything after this field, with the data padded to an even length. Three data bytes
    // in the plain form give 4 + 8 + 16 + 8 + 4 = 40. An overriding mDataSize does not change it.
    out.writeInt ((int) (4 + 8 + formatSize + 8 + dataPadded));
    appendTag (out, "WAVE");

    appendTag (out, "fmt ");
    out.writeInt (formatSize);
    out.writeShort ((short) (header.mExtensible ? 0xFFFE : header.mTag));
    out.writeShort ((short) header.mChannels);
    out.writeInt ((int) header.mRate);
    // Zero is written as given; only a negative value asks for the derived one, such as 2 channels
    // * 24 bits / 8 = 6.
    const int blockAlign = header.mBlockAlign >= 0 ? header.mBlockAlign : header.mChannels * header.mBits / 8;
    out.writeInt ((int) header.mRate * blockAlign);
    out.writeShort ((short) blockAlign);
    out.writeShort ((short) header.mBits);

    if (header.mExtensible)
    {
        // The bytes still to come in this chunk: 2 + 4 + 16. With the 16 common bytes and this
        // field they make 40.
        out.writeShort (22);
        out.writeShort ((short) header.mBits);
        out.writeInt (4); // front centre
        const juce::uint8 guid[] { (juce::uint8) header.mTag, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71 };
        out.write (guid, sizeof (guid));
    }

    appendTag (out, "data");
    // Going through uint32 lets a test claim sizes above the signed range, up to 4294967295.
    out.writeInt ((int) (header.mDataSize >= 0 ? (juce::uint32) header.mDataSize : (juce::uint32) data.getSize()));
    out << data;
    if ((data.getSize() & 1) != 0)
        out.writeByte (0);

    return out.getMemoryBlock();
}

juce::MemoryBlock TestRecordings::int32Samples (const std::vector<juce::int32>& samples)
{
    juce::MemoryOutputStream out;
    for (auto sample : samples)
        out.writeInt (sample);
    return out.getMemoryBlock();
}

juce::MemoryBlock TestRecordings::aiffBytes (const AiffHeader& header, const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out;
    const int commonSize = header.mCompression != nullptr ? 22 : 18;
    const auto soundSize = (juce::uint32) (8 + data.getSize());

    appendTag (out, "FORM");
    // The pad byte counts here but not in the SSND size. Three data bytes give a soundSize of 11
    // and a total of 4 + 8 + 18 + 8 + 11 + 1 = 50.
    out.writeIntBigEndian ((int) (4 + 8 + commonSize + 8 + soundSize + (soundSize & 1)));
    appendTag (out, header.mCompression != nullptr ? "AIFC" : "AIFF");

    appendTag (out, "COMM");
    out.writeIntBigEndian (commonSize);
    out.writeShortBigEndian ((short) header.mChannels);
    out.writeIntBigEndian ((int) header.mFrames);
    out.writeShortBigEndian ((short) header.mBits);
    out.write (header.mRate.data(), header.mRate.size());
    if (header.mCompression != nullptr)
        appendTag (out, header.mCompression);

    appendTag (out, "SSND");
    out.writeIntBigEndian ((int) soundSize);
    // The offset and block size fields, which are the 8 bytes added to soundSize.
    out.writeIntBigEndian (0);
    out.writeIntBigEndian (0);
    out << data;
    if ((soundSize & 1) != 0)
        out.writeByte (0);

    return out.getMemoryBlock();
}

juce::MemoryBlock TestRecordings::userImpulseBytes (int offset, bool timeDomain, const std::vector<int>& values)
{
    // Zero-filled, so bytes not set below stay 0. The offset must be at least 13 to keep byte 12
    // clear of the values, and at most 255 to fit its single byte. Offset 16 with two values makes
    // 22 bytes, with values at 16 and 19.
    juce::MemoryBlock bytes ((size_t) (offset + 3 * (int) values.size()), true);
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    data[1] = (juce::uint8) offset;
    data[12] = timeDomain ? 1 : 0;

    for (size_t i = 0; i < values.size(); ++i)
        juce::ByteOrder::littleEndian24BitToChars (values[i], data + offset + 3 * (int) i);

    return bytes;
}

juce::File TestRecordings::writeBytes (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    const auto file = folder.getChildFile (name);
    // Replaces any earlier file of that name. JUCE deletes the target when given zero bytes, so an
    // empty block leaves no file.
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
