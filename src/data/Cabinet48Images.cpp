/*
 * Builds the two forms of the 48 kHz image from a cabinet file's raw bytes. Both builders lay down
 * a header and let copyBlock split each kept block between the header's sample table and the data;
 * the 24-bit samples are copied unchanged. The sums come in a second step: writeSums must run on
 * the finished image, since any later change to the header or the data makes them stale.
 */
#include "Cabinet48Images.h"
#include "ImpulseSums.h"

namespace
{
constexpr int ImageType = 3;
constexpr int FullFormFlag = 1;
constexpr int SourceCarriedStart = 17; // source bytes 17 to 24
constexpr int SourceCarriedCount = 8;
constexpr int SampleBytes = 3;
constexpr int PieceBytes = CabinetFile::PieceSamples * SampleBytes;

/** Copies a block's sample S into the header's table and its pieces A then B into the data,
    at the image's position n of kept blocks. */
void copyBlock (const CabinetFile& source, int block, juce::uint8* image, int sampleTableOffset, int headerSize, int position)
{
    // At position 1 of the full form, sample S goes to byte 14 + 3 = 17 and the pieces start at
    // byte 225 + 3,072 = 3,297. The table has room for the form's own number of blocks only: a
    // position past the last would run into the sums.
    std::memcpy (image + sampleTableOffset + position * SampleBytes, source.bytesAt (CabinetFile::sampleOffset (block, CabinetFile::SampleS)), SampleBytes);

    auto* data = image + headerSize + position * CabinetFile::KeptBlockBytes;
    std::memcpy (data, source.bytesAt (CabinetFile::sampleOffset (block, CabinetFile::PieceAStart)), PieceBytes);
    std::memcpy (data + PieceBytes, source.bytesAt (CabinetFile::sampleOffset (block, CabinetFile::PieceBStart)), PieceBytes);
}

/** Writes s1 and s2 of the data, then the sum of every header byte before the header sum. */
void writeDataAndHeaderSums (juce::uint8* image, int headerSize, int dataSize, int sum1Offset, int sum2Offset, int headerSumOffset)
{
    const auto sums = ImpulseSums::running8 (image + headerSize, (size_t) dataSize);
    image[sum1Offset] = (juce::uint8) sums.mSum1;
    image[sum2Offset] = (juce::uint8) sums.mSum2;
    // Covers s1 and s2, and in the full form the group sums, so it must come after them; the
    // header sum byte itself is left out.
    image[headerSumOffset] = ImpulseSums::byteSum (image, (size_t) headerSumOffset);
}

juce::uint8* bytesOf (juce::MemoryBlock& block) { return static_cast<juce::uint8*> (block.getData()); }
} // namespace

static_assert (Cabinet48File::DataSize == CabinetFile::BlockCount * CabinetFile::KeptBlockBytes, "the full image keeps every block");

juce::MemoryBlock Cabinet48File::build (const CabinetFile& source)
{
    jassert (source.isComplete());
    juce::MemoryBlock image ((size_t) Size, true);
    auto* bytes = bytesOf (image);

    bytes[0] = ImageType;
    bytes[1] = (juce::uint8) HeaderSize;
    std::memcpy (bytes + LayoutOffset, source.bytesAt (CabinetFile::LayoutByte), 3);
    bytes[5] = FullFormFlag;
    std::memcpy (bytes + SourceHeaderOffset, source.bytesAt (SourceCarriedStart), SourceCarriedCount);

    for (int block = 0; block < CabinetFile::BlockCount; ++block)
        copyBlock (source, block, bytes, SampleTableOffset, HeaderSize, block);

    return image;
}

bool Cabinet48File::writeSums (juce::MemoryBlock& image)
{
    if (image.getSize() != (size_t) Size)
        return false;

    auto* bytes = bytesOf (image);
    // A group is four blocks of 3,072 bytes, one microphone and side. These sums lie in the
    // header, so they must be in place before the header sum is taken.
    for (int group = 0; group < GroupCount; ++group)
        bytes[GroupSumsOffset + group] = ImpulseSums::byteSum (bytes + HeaderSize + group * GroupBytes, GroupBytes);

    writeDataAndHeaderSums (bytes, HeaderSize, DataSize, Sum1Offset, Sum2Offset, HeaderSumOffset);
    return true;
}

juce::File Cabinet48File::imageFileFor (const juce::File& source)
{
    // Only the last extension is replaced: "Room.A.spk" gives "Room.A.spk48".
    return source.getSiblingFile (source.getFileNameWithoutExtension() + ".spk48");
}

juce::MemoryBlock SingleImpulse48File::build (const CabinetFile& source, int microphone, int side)
{
    jassert (source.isComplete());
    if (! juce::isPositiveAndBelow (microphone, CabinetFile::MicrophoneCount) || ! juce::isPositiveAndBelow (side, CabinetFile::SideCount))
        return {};

    juce::MemoryBlock image ((size_t) Size, true);
    auto* bytes = bytesOf (image);

    bytes[0] = ImageType;
    bytes[1] = (juce::uint8) HeaderSize;

    // Microphone 3, side 1 takes blocks 28 to 31 of the source, which land at positions 0 to 3.
    for (int part = 0; part < CabinetFile::PartCount; ++part)
        copyBlock (source, CabinetFile::blockNumber (microphone, side, part), bytes, SampleTableOffset, HeaderSize, part);

    return image;
}

bool SingleImpulse48File::writeSums (juce::MemoryBlock& image)
{
    if (image.getSize() != (size_t) Size)
        return false;

    writeDataAndHeaderSums (bytesOf (image), HeaderSize, DataSize, Sum1Offset, Sum2Offset, HeaderSumOffset);
    return true;
}
