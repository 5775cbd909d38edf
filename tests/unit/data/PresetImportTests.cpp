/*
 * Checks the import of two foreign preset formats into a preset block. Two tables state which
 * integer of a file belongs to which parameter id. One helper builds a file from a table, a second
 * works out the block that should result, and the fixture loads the file and compares every byte.
 * Later tests spell out single conversions, cut files short or lengthen them, and save and reload
 * an imported block.
 */
#include "PresetTestSupport.h"
#include <iterator>

using namespace PresetTest;

namespace
{
// Fills the block before an import, so bytes that the import must leave alone can be recognised
// afterwards.
constexpr juce::uint8 Untouched = 0x5A;
// Marks the one integer that sets two parameters, 282 and 283. Being negative, it can't clash with
// a real id.
constexpr int Equaliser = -2;

// Links one integer of a channel record to a parameter. Integer k starts at byte 10 + 4 * k of the
// record, after the ten characters of the name.
struct Field
{
    int mIndex; // integer k of the record
    int mId; // preset parameter id, or Equaliser
    // Inverted switches are stored as 1 when the whole integer is 0, and as 0 otherwise.
    bool mInverted;
};

// The integers of each format, as their tables give them.
const Field HR310Fields[] = {
    { 2, 272, false },
    { 3, 273, false },
    { 4, 274, false },
    { 5, 275, false },
    { 6, 276, true },
    { 7, 278, false },
    { 8, 279, false },
    { 10, 290, false },
    { 11, 291, false },
    { 12, 293, false },
    { 13, 294, false },
    { 14, 295, false },
    { 15, 296, false },
    { 16, 297, false },
    { 17, 298, false },
    { 18, 302, true },
    { 19, 303, true },
    { 20, 299, false },
    { 21, 300, false },
    { 22, 304, false },
    { 23, 277, false },
    { 24, Equaliser, false },
    { 25, 289, true },
    { 26, 292, true },
    { 27, 284, false },
    { 28, 285, false },
    { 29, 286, false },
    { 30, 287, false },
    { 31, 288, false },
    { 32, 280, true },
    { 33, 281, false },
};

// Has the power amp ids 10 to 15 and the right output level 301, which the other table lacks, and
// leaves out 298.
const Field KS640Fields[] = {
    { 2, 272, false },
    { 3, 273, false },
    { 4, 274, false },
    { 5, 275, false },
    { 6, 276, true },
    { 7, 277, false },
    { 8, 278, false },
    { 9, 279, false },
    { 10, Equaliser, false },
    { 11, 284, false },
    { 12, 285, false },
    { 13, 286, false },
    { 14, 287, false },
    { 15, 288, false },
    { 16, 289, true },
    { 17, 290, false },
    { 18, 291, false },
    { 19, 292, true },
    { 20, 293, false },
    { 21, 294, false },
    { 22, 295, false },
    { 23, 296, false },
    { 24, 297, false },
    { 25, 299, false },
    { 26, 300, false },
    { 27, 301, false },
    { 28, 302, true },
    { 29, 303, true },
    { 30, 304, false },
    { 31, 10, true },
    { 32, 11, false },
    { 33, 12, false },
    { 34, 13, false },
    { 35, 14, false },
    { 36, 15, false },
    { 37, 280, true },
    { 38, 281, false },
};

// Describes one file format, so the same helpers serve both. The number of records also tells
// expectedImport which header rules apply.
struct Format
{
    const char* mExtension;
    size_t mLength;
    std::vector<size_t> mRecords; // offsets of the channel records
    const Field* mFields;
    size_t mFieldCount;
};

// One record with integers up to 33 takes 10 + 4 * 34 = 146 bytes, the whole file.
const Format HR310Format { ".preset", 146, { 0 }, HR310Fields, std::size (HR310Fields) };
// After a header of 20 bytes come two records with integers up to 38, each 10 + 4 * 39 = 166 bytes
// long: 20 + 166 = 186 and 186 + 166 = 352.
const Format KS640Format { ".pks", 352, { 20, 186 }, KS640Fields, std::size (KS640Fields) };

/** A full file: names, then integers whose low bytes differ from their values above 255, and
    switches that alternate between 0 and other values. */
std::vector<juce::uint8> importFile (const Format& format)
{
    std::vector<juce::uint8> bytes (format.mLength);
    // These header values must be written before the records. In a ".preset" the record starts at
    // byte 0, so its name and first integers overwrite them.
    putInt (bytes, 0, 2); // a ".pks" product; part of the name of a ".preset"
    putInt (bytes, 12, 1); // a ".pks" routing

    for (size_t channel = 0; channel < format.mRecords.size(); ++channel)
    {
        const auto record = format.mRecords[channel];
        putText (bytes, record, channel == 0 ? "Cabinet A1" : "Cabinet B2");

        for (size_t f = 0; f < format.mFieldCount; ++f)
        {
            const auto& field = format.mFields[f];
            // Plain field 0 of channel 0 is 0x1001 and must be stored as 1. An inverted field that
            // isn't 0 is a multiple of 0x100, so its low byte is 0 and a test of that byte alone
            // would take it for 0.
            const auto value = field.mInverted ? (juce::uint32) ((f + channel) % 2 == 0 ? 0 : 0x100 * f)
                                               : (juce::uint32) (0x1000 * (f + 1) + f * 3 + channel + 1);
            putInt (bytes, record + 10 + 4 * (size_t) field.mIndex, field.mId == Equaliser ? 2 : value);
        }

        putInt (bytes, record + 10, 0x77); // unused integers
        putInt (bytes, record + 14, 0x78);
    }

    return bytes;
}

/** What importing file into a block holding before must give, worked out from the formats. */
std::vector<juce::uint8> expectedImport (std::vector<juce::uint8> block, const std::vector<juce::uint8>& file, const Format& format)
{
    // Bytes past the end of the file count as 0, which gives the expected result for shortened
    // files as well.
    auto byteAt = [&] (size_t i)
    { return i < file.size() ? file[i] : (juce::uint8) 0; };
    auto intAt = [&] (size_t i)
    {
        return (juce::uint32) byteAt (i) | (juce::uint32) byteAt (i + 1) << 8 | (juce::uint32) byteAt (i + 2) << 16
               | (juce::uint32) byteAt (i + 3) << 24;
    };
    auto set = [&] (int channel, int id, juce::uint8 value)
    { block[(size_t) position4 (channel, id)] = value; };

    const bool ks640 = format.mRecords.size() == 2;
    // A ".pks" names its product and routing in the header. A ".preset" has neither, so its
    // product is 1 and byte 3 stays as it was.
    block[1] = ks640 ? (juce::uint8) intAt (0) : 1;
    block[2] = 4;
    if (ks640)
        block[3] = (juce::uint8) intAt (12);
    block[4] = 60;
    block[5] = 60;
    block[6] = ks640 ? 2 : 1;
    block[7] = 0;

    for (int channel = 0; channel < (int) format.mRecords.size(); ++channel)
    {
        const auto record = format.mRecords[(size_t) channel];

        // The file has ten name characters and the block 256, so the rest of the field is cleared.
        for (int i = 0; i < 256; ++i)
            block[(size_t) (position4 (channel, 16) + i)] = i < 10 ? byteAt (record + (size_t) i) : 0;
        for (int i = 0; i < 1024; ++i)
            block[(size_t) (position4 (channel, 308) + i)] = 0;

        // These come before the fields because both tables contain 304, and the file's value has
        // to win. Ids 305 to 307 are in neither table and keep these settings.
        set (channel, 304, 0);
        set (channel, 305, 0);
        set (channel, 306, 0);
        set (channel, 307, 1);

        for (size_t f = 0; f < format.mFieldCount; ++f)
        {
            const auto& field = format.mFields[f];
            const auto value = intAt (record + 10 + 4 * (size_t) field.mIndex);

            if (field.mId == Equaliser)
            {
                // The low byte counts as signed. A 5 gives 1 and mode 4, 0 gives 0 and 0, and 0xFF
                // is -1, which goes into 282 unchanged as 0xFF with mode 0.
                const auto setting = (juce::int8) (value & 0xFF);
                set (channel, 282, setting < 1 ? (juce::uint8) setting : 1);
                set (channel, 283, setting < 1 ? 0 : (juce::uint8) (setting - 1));
            }
            else
                set (channel, field.mId, field.mInverted ? (value == 0 ? 1 : 0) : (juce::uint8) (value & 0xFF));
        }
    }

    return block;
}

class PresetImport : public PresetFileTest
{
protected:
    // Loads the file into a prefilled block and compares the whole block, so a stray write
    // anywhere fails the test.
    void expectImported (const Format& format, const std::vector<juce::uint8>& file)
    {
        PresetBlock block;
        fill (block, Untouched);
        const auto before = bytesOf (block);

        // The extension in the name matters, as the test files carry no other mark of their
        // format.
        ASSERT_TRUE (block.loadFile (writeFile (juce::String ("import") + format.mExtension, file)));
        EXPECT_EQ (bytesOf (block), expectedImport (before, file, format));
        EXPECT_EQ (block.mLayoutVersion, 4);
        EXPECT_EQ (block.mProduct, (juce::int8) block.getByte (1));
    }
};
} // namespace

// The other instances and the header bytes without a counterpart in the file have to keep their
// content.
TEST_F (PresetImport, HR310PresetFillsInstanceZeroOnly)
{
    const auto file = importFile (HR310Format);
    expectImported (HR310Format, file);

    // A few of the conversions spelt out.
    PresetBlock block;
    fill (block, Untouched);
    ASSERT_TRUE (block.loadFile (writeFile ("spelt.preset", file)));
    int mode = 0;
    EXPECT_EQ (block.getInstanceName (0, mode), "Cabinet A1");
    EXPECT_EQ (block.getByte (position4 (0, 276)), 1); // front/back 0 stored as 1
    EXPECT_EQ (block.getByte (position4 (0, 302)), 0); // a switch other than 0 stored as 0
    EXPECT_EQ (block.getByte (position4 (0, 282)), 1); // equaliser 2: on...
    EXPECT_EQ (block.getByte (position4 (0, 283)), 1); // ...in mode 1
    EXPECT_EQ (block.getByte (position4 (0, 11)), Untouched); // the power amp is not in the file
    EXPECT_EQ (block.getByte (position4 (1, 273)), Untouched);
    EXPECT_EQ (block.getByte (0), Untouched);
    EXPECT_EQ (block.getByte (3), Untouched);
    EXPECT_EQ (block.getByte (10), Untouched);
    EXPECT_EQ (block.mProduct, 1);
}

TEST_F (PresetImport, KS640SetUpFillsBothChannels)
{
    const auto file = importFile (KS640Format);
    expectImported (KS640Format, file);

    PresetBlock block;
    // This block is not filled first, so the import is also tried on a new one.
    ASSERT_TRUE (block.loadFile (writeFile ("spelt.pks", file)));
    int mode = 0;
    EXPECT_EQ (block.getInstanceName (1, mode), "Cabinet B2");
    EXPECT_EQ (block.getByte (1), 2);
    EXPECT_EQ (block.getByte (3), 1);
    EXPECT_EQ (block.getNormalisedValue (3), 2.0f);
}

// Puts the same integer into an equaliser and an inverted switch, because the first looks at the
// low byte and the second at all 32 bits. With 0x100 the equaliser is 0 while the switch counts as
// set.
TEST_F (PresetImport, EqualiserAndSwitchIntegers)
{
    struct Case
    {
        juce::uint32 mInteger;
        juce::uint8 mBypass, mMode, mFrontBack;
    };

    const Case cases[] = {
        { 2, 1, 1, 0 },
        { 0, 0, 0, 1 },
        { 1, 1, 0, 0 },
        { 5, 1, 4, 0 },
        { 0x100, 0, 0, 0 }, // a low byte of 0 is not a zero integer
        { 0xFFFFFFFF, 0xFF, 0, 0 },
        { 0x80, 0x80, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mInteger);
        auto file = importFile (HR310Format);
        // Integer 24 is the equaliser and integer 6 is front/back, at bytes 106 and 34 of the
        // file.
        putInt (file, 10 + 4 * 24, c.mInteger); // equaliser
        putInt (file, 10 + 4 * 6, c.mInteger); // front/back

        PresetBlock block;
        ASSERT_TRUE (block.loadFile (writeFile ("eq.preset", file)));
        EXPECT_EQ (block.getByte (position4 (0, 282)), c.mBypass);
        EXPECT_EQ (block.getByte (position4 (0, 283)), c.mMode);
        EXPECT_EQ (block.getByte (position4 (0, 276)), c.mFrontBack);
    }
}

// A file of 50 bytes is the shortest one accepted, and whatever is missing after that reads as 0.
TEST_F (PresetImport, ShortAndLongFiles)
{
    for (const auto* format : { &HR310Format, &KS640Format })
    {
        SCOPED_TRACE (format->mExtension);
        const auto full = importFile (*format);

        // Some lengths cut an integer in two. At 52 bytes integer 10 of a ".preset" has just its
        // lower two bytes, and they still count. In a short ".pks" the second record is missing
        // altogether, yet channel 1 is filled from zeros.
        for (size_t length : { (size_t) 50, (size_t) 52, format->mLength / 2 + 1, format->mLength - 1 })
        {
            SCOPED_TRACE (length);
            expectImported (*format, std::vector<juce::uint8> (full.begin(), full.begin() + (std::ptrdiff_t) length));
        }

        auto longer = full;
        // Bytes after the format's length must be ignored, so the expected block is the same as
        // for the full file.
        longer.resize (100000, 0x11);
        expectImported (*format, longer);

        // The limit is the same for both formats, and 49 is the last length refused.
        for (size_t length : { (size_t) 0, (size_t) 1, (size_t) 49 })
            expectRefused (writeFile (juce::String ("short") + format->mExtension, std::vector<juce::uint8> (full.begin(), full.begin() + (std::ptrdiff_t) length)));
    }
}

TEST_F (PresetImport, FiftyByteHR310FileReadsLaterIntegersAsZero)
{
    auto file = importFile (HR310Format);
    file.resize (50);

    PresetBlock block;
    ASSERT_TRUE (block.loadFile (writeFile ("fifty.preset", file)));

    // Integer 8 takes bytes 42 to 45 and is 0x7013, so 0x13 is stored.
    EXPECT_EQ (block.getByte (position4 (0, 279)), (juce::uint8) file[10 + 4 * 8]); // the last whole integer
    EXPECT_EQ (block.getByte (position4 (0, 290)), 0); // starts at byte 50
    EXPECT_EQ (block.getByte (position4 (0, 302)), 1); // an inverted 0
    EXPECT_EQ (block.getByte (position4 (0, 282)), 0);
    EXPECT_EQ (block.getByte (position4 (0, 304)), 0);
}

// Saving must write the converted values in the block's own format. If a conversion ran again on
// reloading, the inverted switches would flip and the bytes would differ.
TEST_F (PresetImport, ImportThenSaveThenReloadGivesTheSameBytes)
{
    for (const auto* format : { &HR310Format, &KS640Format })
    {
        SCOPED_TRACE (format->mExtension);
        PresetBlock imported;
        ASSERT_TRUE (imported.loadFile (writeFile (juce::String ("source") + format->mExtension, importFile (*format))));

        const auto saved = fileNamed ("imported.prs");
        ASSERT_TRUE (writePresetFile (imported, saved));

        PresetBlock reloaded;
        ASSERT_TRUE (reloaded.loadFile (saved));
        EXPECT_EQ (bytesOf (reloaded), bytesOf (imported));
        EXPECT_EQ (reloaded.mProduct, imported.mProduct);
        EXPECT_EQ (reloaded.mLayoutVersion, 4);
    }
}
