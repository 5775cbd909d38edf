#include "RecordingHeader.h"

namespace
{
using juce::int64;
using juce::uint8;

constexpr int ChunkHeaderSize = 8;
constexpr int WavFormatSize = 16;
constexpr int WavExtensibleSize = 40;
constexpr int WavPcm = 1;
constexpr int WavFloat = 3;
constexpr int WavExtensible = 0xFFFE;
constexpr int AiffCommonSize = 18;
constexpr int AiffCompressedCommonSize = 22;
constexpr int AiffSoundHeaderSize = 8;

// The tail of the extensible format's sub-format GUID, shared by integer and float samples.
constexpr uint8 SubFormatTail[] { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

bool isTag (const uint8* bytes, const char* tag)
{
    return std::memcmp (bytes, tag, 4) == 0;
}

/** Exactly size bytes at position, or false. */
bool readAt (juce::InputStream& in, int64 position, uint8* destination, int size)
{
    return in.setPosition (position) && in.read (destination, size) == size;
}

bool isSampleSize (int bits, bool isFloat)
{
    return isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

/** The sample layout both containers share; the frame count is set once the data is found. */
bool isUsable (const RecordingFormat& format)
{
    return format.mChannels >= 1 && format.mChannels <= RecordingHeader::MaxChannels
           && isSampleSize (format.mBitsPerSample, format.mFloat)
           && format.mSampleRate >= RecordingHeader::MinSampleRate && format.mSampleRate <= RecordingHeader::MaxSampleRate;
}

int bytesPerFrame (const RecordingFormat& format)
{
    return format.mChannels * format.mBitsPerSample / 8;
}

/** One chunk of a RIFF or FORM container. */
struct Chunk
{
    uint8 mId[4];
    int64 mBody;
    int64 mSize;
};

/** Walks the chunks from byte 12 to the container's end, each wholly inside the file, and hands
    each to visit (false stops the walk as a refusal). The walk must end at the container's end,
    give or take a final pad byte, as the toolkit's readers walk it. */
template <typename Visit>
bool walkChunks (juce::InputStream& in, int64 containerEnd, bool bigEndian, Visit&& visit)
{
    const int64 fileLength = in.getTotalLength();
    if (containerEnd > fileLength + 1)
        return false;

    int64 position = 12;
    while (position + ChunkHeaderSize <= containerEnd)
    {
        uint8 header[ChunkHeaderSize];
        if (! readAt (in, position, header, ChunkHeaderSize))
            return false;

        Chunk chunk;
        std::memcpy (chunk.mId, header, 4);
        chunk.mSize = bigEndian ? (int64) juce::ByteOrder::bigEndianInt (header + 4)
                                : (int64) juce::ByteOrder::littleEndianInt (header + 4);
        chunk.mBody = position + ChunkHeaderSize;

        if (chunk.mBody + chunk.mSize > fileLength || ! visit (chunk))
            return false;

        // RIFF pads a chunk's size, AIFF its position, to an even number.
        position = chunk.mBody + chunk.mSize;
        position += bigEndian ? (position & 1) : (chunk.mSize & 1);
    }

    return containerEnd - position <= 1 && position - containerEnd <= 1;
}

bool readWavFormat (juce::InputStream& in, const Chunk& chunk, RecordingFormat& format)
{
    uint8 body[WavExtensibleSize];
    if (chunk.mSize < WavFormatSize || ! readAt (in, chunk.mBody, body, WavFormatSize))
        return false;

    int tag = juce::ByteOrder::littleEndianShort (body);
    format.mChannels = juce::ByteOrder::littleEndianShort (body + 2);
    const auto rate = juce::ByteOrder::littleEndianInt (body + 4);
    const int blockAlign = juce::ByteOrder::littleEndianShort (body + 12);
    format.mBitsPerSample = juce::ByteOrder::littleEndianShort (body + 14);
    format.mSampleRate = rate > (juce::uint32) RecordingHeader::MaxSampleRate ? 0 : (int) rate;

    if (tag == WavExtensible)
    {
        if (chunk.mSize < WavExtensibleSize || ! readAt (in, chunk.mBody, body, WavExtensibleSize)
            || std::memcmp (body + 26, SubFormatTail, sizeof (SubFormatTail)) != 0)
            return false;
        tag = juce::ByteOrder::littleEndianShort (body + 24);
    }

    if (tag != WavPcm && tag != WavFloat)
        return false;

    format.mFloat = tag == WavFloat;
    return isUsable (format) && blockAlign == bytesPerFrame (format);
}

/** The sample rate of an 80-bit extended float, truncated to whole hertz as the toolkit reads
    it; 0 outside the exponents it accepts. */
int aiffSampleRate (const uint8* extended)
{
    const int exponent = (extended[0] << 8) | extended[1];
    constexpr int lowest = 0x4000; // 2 Hz and up
    constexpr int highest = 0x401C;
    if (exponent < lowest || exponent > highest)
        return 0;

    const auto mantissaTop = juce::ByteOrder::bigEndianInt (extended + 2);
    const auto rate = mantissaTop >> (16414 - exponent);
    return rate > (juce::uint32) RecordingHeader::MaxSampleRate ? 0 : (int) rate;
}

bool readAiffCommon (juce::InputStream& in, const Chunk& chunk, RecordingFormat& format, int64& frames)
{
    uint8 body[AiffCompressedCommonSize];
    const bool compressed = chunk.mSize > AiffCommonSize;
    const int size = compressed ? AiffCompressedCommonSize : AiffCommonSize;

    if (chunk.mSize < AiffCommonSize || (compressed && chunk.mSize < AiffCompressedCommonSize)
        || ! readAt (in, chunk.mBody, body, size))
        return false;

    format.mChannels = juce::ByteOrder::bigEndianShort (body);
    frames = (int64) juce::ByteOrder::bigEndianInt (body + 2);
    format.mBitsPerSample = juce::ByteOrder::bigEndianShort (body + 6);
    format.mSampleRate = aiffSampleRate (body + 8);
    format.mFloat = false;

    if (compressed)
    {
        const auto* type = body + AiffCommonSize;
        format.mFloat = isTag (type, "fl32") || isTag (type, "FL32");
        if (! format.mFloat && ! isTag (type, "NONE") && ! isTag (type, "twos") && ! isTag (type, "sowt"))
            return false;
    }

    return isUsable (format) && frames <= std::numeric_limits<juce::int32>::max();
}
} // namespace

std::optional<RecordingFormat> RecordingHeader::checkWav (juce::InputStream& in)
{
    uint8 start[12];
    if (! readAt (in, 0, start, 12) || ! isTag (start, "RIFF") || ! isTag (start + 8, "WAVE"))
        return std::nullopt;

    RecordingFormat format;
    format.mContainer = RecordingFormat::Container::Wav;
    bool formatFound = false, dataFound = false;

    const auto riffEnd = ChunkHeaderSize + (int64) juce::ByteOrder::littleEndianInt (start + 4);
    const bool whole = walkChunks (in, riffEnd, false, [&] (const Chunk& chunk)
                                   {
        if (isTag (chunk.mId, "fmt "))
        {
            if (formatFound)
                return false;
            formatFound = true;
            return readWavFormat (in, chunk, format);
        }

        if (isTag (chunk.mId, "data"))
        {
            // The toolkit counts the frames with the format it has seen so far.
            if (dataFound || ! formatFound)
                return false;
            dataFound = true;
            format.mFrames = chunk.mSize / bytesPerFrame (format);
        }
        return true; });

    if (! whole || ! dataFound)
        return std::nullopt;

    return format;
}

std::optional<RecordingFormat> RecordingHeader::checkAiff (juce::InputStream& in)
{
    uint8 start[12];
    if (! readAt (in, 0, start, 12) || ! isTag (start, "FORM") || ! (isTag (start + 8, "AIFF") || isTag (start + 8, "AIFC")))
        return std::nullopt;

    RecordingFormat format;
    format.mContainer = RecordingFormat::Container::Aiff;
    bool commonFound = false, soundFound = false;
    int64 frames = 0, soundBytes = 0;

    const auto formEnd = ChunkHeaderSize + (int64) juce::ByteOrder::bigEndianInt (start + 4);
    const bool whole = walkChunks (in, formEnd, true, [&] (const Chunk& chunk)
                                   {
        if (isTag (chunk.mId, "COMM"))
        {
            if (commonFound)
                return false;
            commonFound = true;
            return readAiffCommon (in, chunk, format, frames);
        }

        if (isTag (chunk.mId, "SSND"))
        {
            uint8 header[AiffSoundHeaderSize];
            if (soundFound || chunk.mSize < AiffSoundHeaderSize || ! readAt (in, chunk.mBody, header, AiffSoundHeaderSize))
                return false;

            soundFound = true;
            const auto offset = (int64) juce::ByteOrder::bigEndianInt (header);
            soundBytes = chunk.mSize - AiffSoundHeaderSize - offset;
            return soundBytes >= 0;
        }
        return true; });

    // The frames the common chunk announces must all lie in the sound data.
    if (! whole || ! commonFound || ! soundFound || frames * bytesPerFrame (format) > soundBytes)
        return std::nullopt;

    format.mFrames = frames;
    return format;
}
