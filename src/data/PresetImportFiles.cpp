// Import of the HR-310 ".preset" and KS-640 ".pks" files: 10 name characters per channel, then
// 32-bit little-endian integers that fill the instance bytes.
#include "PresetBlock.h"
#include "PresetFileReading.h"
#include "PresetKeys.h"

namespace
{
// A file shorter than its format still passes from 50 bytes on, which for the HR-310 is the name
// and the first ten of its 34 integers.
constexpr juce::int64 MinimumImportLength = 50;
constexpr size_t HR310FileLength = 146;
constexpr size_t KS640FileLength = 352;
constexpr size_t KS640ProductOffset = 0;
constexpr size_t KS640RoutingOffset = 12;
// The records lie end to end: 20 + 10 name bytes + 39 integers of 4 bytes = 186, where the second
// starts.
constexpr size_t KS640ChannelOffsets[] = { 20, 186 };
constexpr int ImportNameLength = 10;
constexpr juce::uint8 ImportGlobalLevel = 60;

// How an integer becomes instance bytes. Value and Equaliser also note the whole integer for the
// later range check; Inverted does not, since it writes only 0 or 1.
enum class FieldKind
{
    // Still takes up its 4 bytes: an entry's index gives its place in the file, so dropping one
    // would shift every later field.
    Unused,
    Value,
    Inverted, // a switch the file keeps the other way round
    Equaliser // below 1: the switch itself, mode 0; else switch on, mode = value - 1
};

struct ImportField
{
    FieldKind mKind;
    int mId;
};

constexpr ImportField unused() { return { FieldKind::Unused, -1 }; }
constexpr ImportField value (int id) { return { FieldKind::Value, id }; }
constexpr ImportField inverted (int id) { return { FieldKind::Inverted, id }; }
constexpr ImportField equaliser() { return { FieldKind::Equaliser, -1 }; }

/** The integers of a ".preset" file, in order. */
constexpr ImportField HR310Fields[] = {
    unused(),
    unused(),
    value (PresetId::SimulationMode),
    value (PresetId::Microphone),
    value (PresetId::Distance),
    value (PresetId::Center),
    inverted (PresetId::FrontBack),
    value (PresetId::Overload),
    value (PresetId::DryWet),
    unused(),
    value (PresetId::ExciterGain),
    value (PresetId::ExciterFreq),
    value (PresetId::CompThreshold),
    value (PresetId::CompRatio),
    value (PresetId::CompAttack),
    value (PresetId::CompRelease),
    value (PresetId::CompMakeUp),
    value (PresetId::SpatialBypass),
    inverted (PresetId::SimulationBypass),
    inverted (PresetId::FxBypass),
    value (PresetId::GainVolume),
    value (PresetId::LevelOutLeft),
    value (PresetId::MuteChannel),
    value (PresetId::Selvo),
    equaliser(),
    inverted (PresetId::ExciterBypass),
    inverted (PresetId::CompBypass),
    value (PresetId::EqGain1),
    value (PresetId::EqGain2),
    value (PresetId::EqGain3),
    value (PresetId::EqGain4),
    value (PresetId::EqGain5),
    inverted (PresetId::LowCutBypass),
    value (PresetId::LowCutFreq),
};

/** The integers of a ".pks" channel record, in order. */
constexpr ImportField KS640Fields[] = {
    unused(),
    unused(),
    value (PresetId::SimulationMode),
    value (PresetId::Microphone),
    value (PresetId::Distance),
    value (PresetId::Center),
    inverted (PresetId::FrontBack),
    value (PresetId::Selvo),
    value (PresetId::Overload),
    value (PresetId::DryWet),
    equaliser(),
    value (PresetId::EqGain1),
    value (PresetId::EqGain2),
    value (PresetId::EqGain3),
    value (PresetId::EqGain4),
    value (PresetId::EqGain5),
    inverted (PresetId::ExciterBypass),
    value (PresetId::ExciterGain),
    value (PresetId::ExciterFreq),
    inverted (PresetId::CompBypass),
    value (PresetId::CompThreshold),
    value (PresetId::CompRatio),
    value (PresetId::CompAttack),
    value (PresetId::CompRelease),
    value (PresetId::CompMakeUp),
    value (PresetId::GainVolume),
    value (PresetId::LevelOutLeft),
    value (PresetId::LevelOutRightBalance),
    inverted (PresetId::SimulationBypass),
    inverted (PresetId::FxBypass),
    value (PresetId::MuteChannel),
    inverted (PresetId::AmpBypass),
    value (PresetId::AmpModel),
    value (PresetId::AmpGain),
    value (PresetId::AmpPresence),
    value (PresetId::AmpDepth),
    value (PresetId::AmpCharacter),
    inverted (PresetId::LowCutBypass),
    value (PresetId::LowCutFreq),
};

// A table that gains or loses an entry no longer compiles: 10 + 34 * 4 = 146, and 186 + 10 + 39 *
// 4 = 352.
static_assert (sizeof (HR310Fields) / sizeof (ImportField) * 4 + ImportNameLength == HR310FileLength);
static_assert (KS640ChannelOffsets[1] + ImportNameLength + sizeof (KS640Fields) / sizeof (ImportField) * 4 == KS640FileLength);

const char* const EqualiserName = "equaliser";

// Drops the upper 24 bits, so 300 becomes 44; code that stores a number from the file this way
// therefore notes the whole integer too.
juce::uint8 lowByte (juce::uint32 value)
{
    return (juce::uint8) (value & 0xFF);
}

/** The integer as the file states it: a signed 32-bit number. The formats have no mark for a
    byte with no value. */
PresetFileValues::Stated statedInteger (juce::uint32 integer, const char* key, int instance)
{
    // The cast turns 0xFFFFFFFF into -1, so the range check sees a negative number and not
    // 4,294,967,295.
    return PresetFileValues::signedNumber ((juce::int32) integer, key, instance, false);
}

void setHeaderByte (PresetBlock& block, int id, juce::uint8 value)
{
    block.setByte (PresetBlock::getPosition (0, id, PresetCurrentLayout), value);
}

void setInstanceByte (PresetBlock& block, int instance, int id, juce::uint8 value)
{
    block.setByte (PresetBlock::getPosition (instance, id, PresetCurrentLayout), value);
}

// Positions in a block depend on its layout, so the version byte and mLayoutVersion are set
// together: the import writes at current-layout positions, and the KS-640 transfer later finds the
// routing by mLayoutVersion.
void setImportHeader (PresetBlock& block, int instanceCount)
{
    setHeaderByte (block, PresetId::Version, PresetCurrentLayout);
    block.mLayoutVersion = PresetCurrentLayout;
    setHeaderByte (block, PresetId::InstanceCount, (juce::uint8) instanceCount);
    setHeaderByte (block, PresetId::PowerAmpLink, 0);
    setHeaderByte (block, PresetId::GlobalLevelIn, ImportGlobalLevel);
    setHeaderByte (block, PresetId::GlobalLevelOut, ImportGlobalLevel);
}

void setProduct (PresetBlock& block, juce::uint8 product)
{
    setHeaderByte (block, PresetId::Product, product);
    block.mProduct = (juce::int8) product;
}

/** Notes the integer the file states for the byte of id (instance -1: the header). */
void noteInteger (PresetFileValues& stated, int instance, int id, juce::uint32 integer)
{
    // A header byte is looked up with instance 0, but its note keeps -1: the check takes header
    // numbers first and tells them apart by that sign.
    stated.add (PresetBlock::getPosition (juce::jmax (instance, 0), id, PresetCurrentLayout), statedInteger (integer, PresetKeys::nameOf (id), instance));
}

/** The equaliser integer, taken as a signed byte, gives the switch and the mode; the check
    reads the file's integer at the mode, with the switch as part of it. */
void setEqualiser (PresetBlock& block, PresetFileValues& stated, int instance, juce::uint32 integer)
{
    // The signed reading picks the case: 3 gives switch 1 and mode 2, 0 gives switch 0 and mode 0,
    // and 255 counts as -1, which gives switch byte 255 and mode 0.
    const int setting = (juce::int8) lowByte (integer);
    setInstanceByte (block, instance, PresetId::EqBypass, lowByte ((juce::uint32) (setting < 1 ? setting : 1)));
    setInstanceByte (block, instance, PresetId::EqMode, (juce::uint8) (setting < 1 ? 0 : setting - 1));

    // Holds the file's integer, not the mode written above: 300 is stored as mode 43 but judged as
    // 300, against the mode's maximum plus one.
    auto equaliser = statedInteger (integer, EqualiserName, instance);
    equaliser.mMeaning = PresetFileValues::Meaning::Equaliser;
    stated.add (PresetBlock::getPosition (instance, PresetId::EqMode, PresetCurrentLayout), equaliser);

    // This note keeps the same integer from being judged twice: PartOfEqualiser skips it where a
    // row reads the switch, and mHeld skips it among the numbers a byte cannot hold.
    equaliser.mMeaning = PresetFileValues::Meaning::PartOfEqualiser;
    equaliser.mHeld = true;
    stated.add (PresetBlock::getPosition (instance, PresetId::EqBypass, PresetCurrentLayout), equaliser);
}

// Fills one instance from the record at offset: the name, the fixed bytes, then one integer per
// table entry, with the loop's length taken from the array's type. An instance byte that no step
// writes keeps what the block held, such as SpatialBypass for a KS-640 file.
template <size_t FieldCount>
void importInstance (PresetBlock& block, PresetFileValues& stated, const PresetFileBytes& bytes, size_t offset, int instance, const ImportField (&fields)[FieldCount])
{
    const int namePosition = PresetBlock::getPosition (instance, PresetId::Name, PresetCurrentLayout);

    for (int i = 0; i < PresetNameLength; ++i)
        block.setByte (namePosition + i, i < ImportNameLength ? bytes.byteAt (offset + (size_t) i) : 0);

    // Both tables have a MuteChannel entry, so the loop below replaces this 0; Solo, Link and On
    // are in neither table and keep the values set here.
    setInstanceByte (block, instance, PresetId::MuteChannel, 0);
    setInstanceByte (block, instance, PresetId::Solo, 0);
    setInstanceByte (block, instance, PresetId::Link, 0);
    setInstanceByte (block, instance, PresetId::On, 1);

    const int pathPosition = PresetBlock::getPosition (instance, PresetId::ImpulsePath, PresetCurrentLayout);

    // The import takes no impulse path from the file, and without this an earlier preset's path
    // would stay with the instance.
    for (int i = 0; i < PresetImpulsePathLength; ++i)
        block.setByte (pathPosition + i, 0);

    for (size_t k = 0; k < FieldCount; ++k)
    {
        const auto field = fields[k];
        // Entry 2 of the second KS-640 record, the simulation mode, is read at 186 + 10 + 4 * 2 =
        // 204.
        const auto integer = bytes.intAt (offset + (size_t) ImportNameLength + 4 * k);

        switch (field.mKind)
        {
            case FieldKind::Unused:
                break;
            case FieldKind::Value:
                setInstanceByte (block, instance, field.mId, lowByte (integer));
                noteInteger (stated, instance, field.mId, integer);
                break;
            case FieldKind::Inverted:
                // Any integer is a valid switch: 0 is one way, every other the other.
                setInstanceByte (block, instance, field.mId, integer == 0 ? 1 : 0);
                break;
            case FieldKind::Equaliser:
                setEqualiser (block, stated, instance, integer);
                break;
        }
    }
}

/** Reads the start of an import file; false for a missing or too short file. */
bool readImportFile (const juce::File& file, size_t formatLength, PresetFileBytes& bytes)
{
    return bytes.read (file, formatLength) && bytes.getFileLength() >= MinimumImportLength;
}
} // namespace

// A file is refused before the first write, so the block and stated stay as they were on false.
// The single record starts at byte 0 with no header before it, so the product and the instance
// count are fixed here.
bool PresetBlock::importHR310File (const juce::File& file, PresetFileValues& stated)
{
    PresetFileBytes bytes;
    if (! readImportFile (file, HR310FileLength, bytes))
        return false;

    setImportHeader (*this, 1);
    setProduct (*this, (juce::uint8) PresetProduct::HR310);
    importInstance (*this, stated, bytes, 0, 0, HR310Fields);
    return true;
}

bool PresetBlock::importKS640File (const juce::File& file, PresetFileValues& stated)
{
    PresetFileBytes bytes;
    if (! readImportFile (file, KS640FileLength, bytes))
        return false;

    setImportHeader (*this, 2);
    // Unlike the HR-310 import, this one takes the product from the file, so it is noted for the
    // check as the routing is.
    const auto product = bytes.intAt (KS640ProductOffset);
    setProduct (*this, lowByte (product));
    noteInteger (stated, -1, PresetId::Product, product);
    const auto routing = bytes.intAt (KS640RoutingOffset);
    setHeaderByte (*this, PresetId::Routing, lowByte (routing));
    noteInteger (stated, -1, PresetId::Routing, routing);

    for (int channel = 0; channel < 2; ++channel)
        importInstance (*this, stated, bytes, KS640ChannelOffsets[channel], channel, KS640Fields);

    return true;
}
