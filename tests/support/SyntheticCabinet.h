#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** A complete cabinet file whose every sample names its block and index, and the images the
    device expects from it, each byte computed from the file layout (27-byte header, then 64
    blocks of 6,148 three-byte samples), independently of the program's builders. */
namespace SyntheticCabinet
{
constexpr int FileSize = 1180443;

/** Sample i of block b holds the bytes (i & 0xFF, i >> 8, 100 + b); header byte k is 200 - k. */
juce::MemoryBlock makeFile();

/** The byte at an offset of the file above. */
juce::uint8 fileByte (int offset);

/** The full 196,833-byte image, sums included. */
std::vector<juce::uint8> expectedFullImage();

/** The 12,305-byte single image of microphone m and side f, sums included. */
std::vector<juce::uint8> expectedSingleImage (int microphone, int side);

/** Writes the file into a folder under a name (with its extension). */
juce::File writeFile (const juce::File& folder, const juce::String& fileName);
} // namespace SyntheticCabinet
