#pragma once

#include "CabinetFile.h"

/** The 48 kHz images of a cabinet file for the Pello and Orlo (".spk48"). Both forms hold, per
    kept block, piece A then piece B (3,072 bytes) and the block's sample S in their header,
    and carry 8-bit sums. The builders leave the sum bytes zero; writeSums fills them. */

/** The full form: every block, a 225-byte header. */
namespace Cabinet48File
{
constexpr int HeaderSize = 225;
constexpr int GroupCount = 16; // one per microphone and side
constexpr int GroupBytes = 12288;
constexpr int DataSize = GroupCount * GroupBytes;
constexpr int Size = HeaderSize + DataSize;

constexpr int LayoutOffset = 2; // the source's layout code, cabinet flag and instrument
constexpr int SourceHeaderOffset = 6; // source bytes 17 to 24 land at 6 to 13
constexpr int SampleTableOffset = 14;
constexpr int GroupSumsOffset = 206;
constexpr int Sum1Offset = 222;
constexpr int Sum2Offset = 223;
constexpr int HeaderSumOffset = 224;

juce::MemoryBlock build (const CabinetFile& source);

/** Fills the group sums, s1, s2 and the header sum of a full image; false, and nothing
    changed, unless the image has exactly the full size. */
bool writeSums (juce::MemoryBlock& image);

/** Where both forms are written: beside the source, its name with ".spk48". */
juce::File imageFileFor (const juce::File& source);
} // namespace Cabinet48File

/** The single form: the four blocks of one microphone and side, a 17-byte header. */
namespace SingleImpulse48File
{
constexpr int HeaderSize = 17;
constexpr int DataSize = CabinetFile::PartCount * CabinetFile::KeptBlockBytes;
constexpr int Size = HeaderSize + DataSize;

constexpr int SampleTableOffset = 2;
constexpr int Sum1Offset = 14;
constexpr int Sum2Offset = 15;
constexpr int HeaderSumOffset = 16;

/** An empty block when the microphone (0..7) or side (0..1) is out of range. */
juce::MemoryBlock build (const CabinetFile& source, int microphone, int side);

/** Fills s1, s2 and the header sum; false, and nothing changed, unless the image has exactly
    the single form's size. */
bool writeSums (juce::MemoryBlock& image);
} // namespace SingleImpulse48File
