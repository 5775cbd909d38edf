#pragma once

#include <array>
#include <juce_core/juce_core.h>
#include <optional>

/** A cabinet impulse file (".spk") as the program reads it: a 27-byte header whose bytes 12 to
    14 give the layout code, the cabinet flag and the instrument, then 64 blocks of 6,148
    24-bit samples. Blocks are ordered by microphone (outermost), then side, then part. */
class CabinetFile
{
public:
    static constexpr int HeaderSize = 27;
    static constexpr int MicrophoneCount = 8;
    static constexpr int SideCount = 2;
    static constexpr int PartCount = 4;
    static constexpr int BlockCount = MicrophoneCount * SideCount * PartCount;
    static constexpr int SamplesPerBlock = 6148;
    static constexpr int BlockBytes = SamplesPerBlock * 3;
    static constexpr int CompleteSize = HeaderSize + BlockCount * BlockBytes;
    /** No cabinet file is larger: the complete size with room for a trailer the format does
        not describe. A larger file is refused unread. */
    static constexpr juce::int64 MaxFileSize = 2 * 1024 * 1024;

    /** Samples 1 to 512 (piece A) and 1,025 to 1,536 (piece B) of a block are kept, and
        sample 2,049 (sample S); the others are skipped. */
    static constexpr int PieceSamples = 512;
    static constexpr int PieceAStart = 1;
    static constexpr int PieceBStart = 1025;
    static constexpr int SampleS = 2049;
    /** Pieces A and B of a block, as the 48 kHz images keep them. */
    static constexpr int KeptBlockBytes = 2 * PieceSamples * 3;

    static constexpr int LayoutByte = 12; // then the cabinet flag and the instrument

    /** Block number of microphone m (0..7), side f (0 front, 1 back) and part p (0..3). */
    static constexpr int blockNumber (int microphone, int side, int part)
    {
        return (microphone * SideCount + side) * PartCount + part;
    }

    /** File offset of a sample of a block. */
    static constexpr int sampleOffset (int block, int sample)
    {
        return HeaderSize + block * BlockBytes + sample * 3;
    }

    /** The header of a cabinet file for a list: nothing unless the file is a regular file of
        at least the header's size and at most MaxFileSize. Only the header is read. */
    static std::optional<std::array<juce::uint8, HeaderSize>> readHeader (const juce::File& file);

    /** Takes the file's bytes; only a file of at least the complete size is usable. */
    explicit CabinetFile (juce::MemoryBlock bytes) : mBytes (std::move (bytes)) {}

    bool isComplete() const { return mBytes.getSize() >= (size_t) CompleteSize; }

    /** The bytes from an offset of a complete file. */
    const juce::uint8* bytesAt (int offset) const;

private:
    juce::MemoryBlock mBytes;
};
