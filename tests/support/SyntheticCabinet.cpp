/*
 * Makes a cabinet file from a formula, and the images a device should get from it. fileByte is the
 * one source of content: makeFile writes it out in full, while appendBlock picks the kept samples
 * straight from it by offset. The image builders gather data and S bytes block by block, put the
 * header together, and leave the closing sums to finishImage.
 */
#include "SyntheticCabinet.h"

namespace
{
constexpr int HeaderBytes = 27;
// Together with the header, 64 such blocks give 27 + 64 * 18,444 = 1,180,443 bytes, the FileSize.
constexpr int BlockBytes = 6148 * 3;

int sampleOffset (int block, int sample) { return HeaderBytes + block * BlockBytes + sample * 3; }

/** Sample numbers kept as data, in order: 1..512, then 1,025..1,536. */
int keptSample (int j) { return j < 512 ? 1 + j : 1025 + (j - 512); }

/** The 3,072 data bytes and the three S bytes of one block, from the file's offsets. */
void appendBlock (int block, std::vector<juce::uint8>& data, std::vector<juce::uint8>& sTable)
{
    // Sample 0 and samples 513 to 1,024 are left out.
    for (int j = 0; j < 1024; ++j)
        for (int c = 0; c < 3; ++c)
            data.push_back (SyntheticCabinet::fileByte (sampleOffset (block, keptSample (j)) + c));

    // Sample 2,049 is 8 * 256 + 1, so block 3 gives the bytes 1, 8, 103.
    for (int c = 0; c < 3; ++c)
        sTable.push_back (SyntheticCabinet::fileByte (sampleOffset (block, 2049) + c));
}

/** s1: the sum of the bytes; s2: the sum of s1 after each byte; both modulo 256. */
std::pair<int, int> fletcherSums (const std::vector<juce::uint8>& data)
{
    // s2 depends on the order of the bytes: 1, 2 gives s1 = 3 and s2 = 4, while 2, 1 gives 3 and
    // 5.
    int s1 = 0, s2 = 0;
    for (auto byte : data)
    {
        s1 = (s1 + byte) % 256;
        s2 = (s2 + s1) % 256;
    }
    return { s1, s2 };
}

int sumOf (const std::vector<juce::uint8>& bytes, size_t begin, size_t end)
{
    int sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += bytes[i];
    return sum % 256;
}

/** Appends s1, s2 and the header sum to the header, then the data. */
std::vector<juce::uint8> finishImage (std::vector<juce::uint8> header, const std::vector<juce::uint8>& data)
{
    const auto [s1, s2] = fletcherSums (data);
    header.push_back ((juce::uint8) s1);
    header.push_back ((juce::uint8) s2);
    // Comes after s1 and s2 because it covers them as well.
    header.push_back ((juce::uint8) sumOf (header, 0, header.size()));
    header.insert (header.end(), data.begin(), data.end());
    return header;
}
} // namespace

juce::uint8 SyntheticCabinet::fileByte (int offset)
{
    if (offset < HeaderBytes)
        return (juce::uint8) (200 - offset);

    const int block = (offset - HeaderBytes) / BlockBytes;
    // Offset 18,474 is 18,447 past the header: block 1, with 3 bytes left, so sample 1 and its low
    // byte.
    const int sample = (offset - HeaderBytes - block * BlockBytes) / 3;
    switch ((offset - HeaderBytes) % 3)
    {
        case 0:
            return (juce::uint8) (sample & 0xFF);
        case 1:
            return (juce::uint8) (sample >> 8);
        default:
            return (juce::uint8) (100 + block);
    }
}

juce::MemoryBlock SyntheticCabinet::makeFile()
{
    juce::MemoryBlock file ((size_t) FileSize);
    for (int i = 0; i < FileSize; ++i)
        static_cast<juce::uint8*> (file.getData())[i] = fileByte (i);
    return file;
}

std::vector<juce::uint8> SyntheticCabinet::expectedFullImage()
{
    std::vector<juce::uint8> data, sTable;
    for (int block = 0; block < 64; ++block)
        appendBlock (block, data, sTable);

    // The header grows to 6 + 8 + 192 + 16 bytes and three sums, 225 in all; 196,608 data bytes
    // follow.
    std::vector<juce::uint8> image { 3, 225, fileByte (12), fileByte (13), fileByte (14), 1 };
    for (int k = 17; k <= 24; ++k)
        image.push_back (fileByte (k));
    image.insert (image.end(), sTable.begin(), sTable.end());

    // A group is four blocks of 3,072 data bytes, so 16 groups cover all 64 blocks.
    for (int group = 0; group < 16; ++group)
        image.push_back ((juce::uint8) sumOf (data, (size_t) group * 12288, (size_t) (group + 1) * 12288));

    return finishImage (image, data);
}

std::vector<juce::uint8> SyntheticCabinet::expectedSingleImage (int microphone, int side)
{
    std::vector<juce::uint8> data, sTable;
    // Four blocks in a row belong to each side: microphone 1, side 1 takes blocks 12 to 15.
    // Microphones run from 0 to 7, sides from 0 to 1.
    for (int part = 0; part < 4; ++part)
        appendBlock ((microphone * 2 + side) * 4 + part, data, sTable);

    std::vector<juce::uint8> image { 3, 17 };
    image.insert (image.end(), sTable.begin(), sTable.end());
    return finishImage (image, data);
}

juce::File SyntheticCabinet::writeFile (const juce::File& folder, const juce::String& fileName)
{
    const auto file = folder.getChildFile (fileName);
    const auto bytes = makeFile();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
