// Binary preset files of layouts 1 to 3: a product byte and a layout byte, then block bytes at
// the positions of those layouts (an 11-byte header, instance k at block byte 11 + 1,322 * k).
#include "ModelTables.h"
#include "PresetBlock.h"
#include "PresetFileReading.h"

namespace
{
constexpr int Layout1FileLength = 145;
constexpr int Layout2FileLength = 1617;
constexpr int Layout1NameLength = 32;
constexpr int Layout1Passes = 2;
/** The reading of layout 1 stops at instance byte 1,311. */
constexpr int Layout1LastId = 1311 + PresetId::AmpBypass;

// Block positions in layouts 1 to 3.
constexpr int LegacyProductPosition = 1;
constexpr int LegacyLevelInPosition = 2;
constexpr int LegacyLevelOutPosition = 3;
constexpr int LegacyInstanceCountPosition = 4;
constexpr int LegacyLastHeaderPosition = 10;
constexpr int LegacyInstanceStart = 11;

/** File byte i holds block byte i - 1 from file byte 2 on (layout 3). */
constexpr int Layout3FileOffset = 1;
/** Layout 2 holds block bytes 11 to 1,615 in file bytes 3 to 1,607. */
constexpr int Layout2FirstFileByte = 3;
constexpr int Layout2LastFileByte = 1607;
constexpr int Layout2FileOffset = LegacyInstanceStart - Layout2FirstFileByte;

/** The most a layout-3 file can hold: its header and 100 instances. */
constexpr size_t MaxLegacyRead = (size_t) (PresetInstanceSize * PresetInstanceCount + Layout3FileOffset + 1);

int legacyPosition (int instance, int id)
{
    return PresetBlock::getPosition (instance, id, 3);
}

/** The instance of a block position in layouts 1 to 3 (-1: the header), and whether the byte
    there is a number rather than a character of a name or path. */
int instanceOfPosition (int position)
{
    return position < LegacyInstanceStart ? -1 : (position - LegacyInstanceStart) / PresetInstanceSize;
}

bool holdsNumber (int position)
{
    if (position < LegacyInstanceStart)
        return true;

    const int id = (position - LegacyInstanceStart) % PresetInstanceSize + PresetId::AmpBypass;
    return id <= PresetId::AmpCharacter || (id >= PresetId::SimulationMode && id <= PresetId::On);
}

/** Notes the numbers the file set from first to last: its own bytes, which the block holds
    as they are. */
void noteNumbers (const PresetBlock& block, PresetFileValues& stated, int first, int last)
{
    for (int position = first; position <= last; ++position)
        if (holdsNumber (position))
            stated.add (position, PresetFileValues::byteOfImage (block.getByte (position), instanceOfPosition (position)));
}

bool hasLayoutLength (int layout, juce::int64 length)
{
    switch (layout)
    {
        case 1:
            return length == Layout1FileLength;
        case 2:
            return length == Layout2FileLength;
        case 3:
            return true;
        default:
            return false;
    }
}

/** Layout 1 holds instance 0's power amp, a 32-character name and its bytes from the
    simulation mode on. The reading runs on past the file's end, where bytes read as 0, and
    then once more one instance further on. */
void readLayout1 (PresetBlock& block, const PresetFileBytes& bytes, PresetFileValues& stated)
{
    size_t source = 2;
    auto next = [&]
    { return bytes.byteAt (source++); };

    for (int pass = 0; pass < Layout1Passes; ++pass)
    {
        const int shift = PresetInstanceSize * pass;

        block.setByte (LegacyProductPosition + shift, next());

        for (int id = PresetId::AmpBypass; id <= PresetId::AmpCharacter; ++id)
            block.setByte (legacyPosition (pass, id), next());

        for (int i = 0; i < Layout1NameLength; ++i)
            block.setByte (legacyPosition (pass, PresetId::Name) + i, next());

        for (int id = PresetId::SimulationMode; id <= Layout1LastId; ++id)
            block.setByte (legacyPosition (pass, id), next());

        if (pass == 0)
        {
            // The global levels of layout 1 are the instance's own.
            block.setByte (LegacyLevelInPosition, block.getByte (legacyPosition (0, PresetId::GainVolume)));
            block.setByte (LegacyLevelOutPosition, block.getByte (legacyPosition (0, PresetId::LevelOutLeft)));
        }
    }

    noteNumbers (block, stated, LegacyProductPosition, LegacyLevelOutPosition);
    noteNumbers (block, stated, legacyPosition (0, PresetId::AmpBypass), legacyPosition (1, Layout1LastId));
}

void readLayout2 (PresetBlock& block, const PresetFileBytes& bytes, PresetFileValues& stated)
{
    block.setByte (LegacyProductPosition, bytes.byteAt (2));

    for (int i = Layout2FirstFileByte; i <= Layout2LastFileByte; ++i)
        block.setByte (i + Layout2FileOffset, bytes.byteAt ((size_t) i));

    noteNumbers (block, stated, LegacyProductPosition, LegacyProductPosition);
    noteNumbers (block, stated, Layout2FirstFileByte + Layout2FileOffset, Layout2LastFileByte + Layout2FileOffset);
}

void readLayout3 (PresetBlock& block, const PresetFileBytes& bytes, PresetFileValues& stated)
{
    for (int position = LegacyProductPosition; position <= LegacyLastHeaderPosition; ++position)
        block.setByte (position, bytes.byteAt ((size_t) (position + Layout3FileOffset)));

    // The block has room for 100 instances whatever the file claims.
    const int count = juce::jmin ((int) (juce::int8) block.getByte (LegacyInstanceCountPosition), PresetInstanceCount);

    for (int position = LegacyInstanceStart; position <= PresetInstanceSize * count; ++position)
        block.setByte (position, bytes.byteAt ((size_t) (position + Layout3FileOffset)));

    noteNumbers (block, stated, LegacyProductPosition, LegacyLastHeaderPosition);
    noteNumbers (block, stated, LegacyInstanceStart, PresetInstanceSize * count);
}

/** Layouts 1 and 2 number the power-amp models differently. The models' codes trade places
    within 0..7, and a byte outside them is kept, so the file's number is checked as
    converted. */
void convertLegacyAmpModel (PresetBlock& block, PresetFileValues& stated)
{
    const int position = legacyPosition (0, PresetId::AmpModel);
    const int legacyCode = (juce::int8) block.getByte (position);
    block.setByte (position, (juce::uint8) (powerAmpModelFromLegacyCode (legacyCode) & 0xFF));
    noteNumbers (block, stated, position, position);
}
} // namespace

bool PresetBlock::readLegacyFile (const juce::File& file, PresetFileValues& stated)
{
    PresetFileBytes bytes;
    const bool readable = bytes.read (file, MaxLegacyRead) && bytes.getFileLength() >= 2;
    const int layout = (juce::int8) bytes.byteAt (1);

    // A file refused for its layout or length leaves the block as it was.
    if (! readable || ! hasLayoutLength (layout, bytes.getFileLength()))
        return false;

    if (layout == 1)
        readLayout1 (*this, bytes, stated);
    else if (layout == 2)
        readLayout2 (*this, bytes, stated);
    else
        readLayout3 (*this, bytes, stated);

    if (layout < 3)
        convertLegacyAmpModel (*this, stated);

    mProduct = (juce::int8) bytes.byteAt (0);
    mLayoutVersion = layout;
    return true;
}
