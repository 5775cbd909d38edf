/*
 * Checks which block bytes PresetBlock::loadFile writes for binary files of layouts 1 to 3. The
 * tests build patterned files, load them over a block prefilled with one value, and compare the
 * whole block or chosen values with positions worked out here; the prefill exposes a stray write
 * as well as a missed one. The last test covers files that must be refused.
 */
#include "PresetTestSupport.h"

using namespace PresetTest;

namespace
{
constexpr juce::uint8 Untouched = 0x5A;

/** A file of length bytes: the product, the layout, then a pattern that is never 0. */
std::vector<juce::uint8> legacyFile (size_t length, juce::uint8 product, juce::uint8 layout)
{
    std::vector<juce::uint8> bytes (length);
    // Values run from 1 to 251 before repeating, so neighbouring bytes differ and a read at a
    // wrong offset is noticed.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = (juce::uint8) (i * 7 % 251 + 1);

    if (length > 0)
        bytes[0] = product;
    if (length > 1)
        bytes[1] = layout;
    return bytes;
}

/** Layouts 1 and 2 number the power-amp models with each pair swapped. */
juce::uint8 convertedAmpModel (juce::uint8 legacy)
{
    // Flipping the lowest bit swaps 0 with 1, 2 with 3, up to 6 with 7; 8 and above, 0xFF
    // included, pass through.
    return legacy < 8 ? (juce::uint8) (legacy ^ 1) : legacy;
}

class PresetLegacyFile : public PresetFileTest
{
protected:
    PresetBlock load (const std::vector<juce::uint8>& file)
    {
        PresetBlock block;
        fill (block, Untouched);
        EXPECT_TRUE (block.loadFile (writeFile ("legacy.prs", file)));
        return block;
    }
};
} // namespace

TEST_F (PresetLegacyFile, Layout1ReadsOneInstanceAndZeroesTheSecondRead)
{
    auto file = legacyFile (145, 3, 1);
    // The pattern would put 29 here, which the conversion leaves alone; a value below 8 is needed
    // to exercise it.
    file[4] = 1; // the amp model in the old numbering

    const auto block = load (file);

    // File byte f lands in block byte b as the layout-1 table says; the reading runs on past the
    // file's end (zeros) up to block byte 1,322, then reads again 1,322 bytes further on.
    auto fileByte = [&] (size_t i)
    { return i < file.size() ? file[i] : (juce::uint8) 0; };
    std::vector<juce::uint8> expected ((size_t) BlockSize, Untouched);
    expected[1] = file[2];
    for (size_t b = 11; b <= 16; ++b)
        expected[b] = file[b - 8];
    for (size_t b = 17; b <= 48; ++b)
        expected[b] = file[b - 8];
    // Block byte 376 takes file byte 144, the last one, so 377 onwards is 0. Bytes 49 to 272 keep
    // the fill.
    for (size_t b = 273; b <= 1322; ++b)
        expected[b] = fileByte (b - 232);
    expected[2] = expected[300];
    expected[3] = expected[301];
    expected[1323] = 0;
    // These are the first read's ranges moved up by 1,322: 11 to 48 become 1,333 to 1,370. Byte
    // 1,334, the second amp model, stays 0 instead of turning into 1, so only instance 0 is
    // converted.
    for (size_t b = 1333; b <= 1370; ++b)
        expected[b] = 0;
    for (size_t b = 1595; b <= 2644; ++b)
        expected[b] = 0;
    expected[12] = 0;

    EXPECT_EQ (bytesOf (block), expected);
    EXPECT_EQ (block.mProduct, 3);
    EXPECT_EQ (block.mLayoutVersion, 1);

    int mode = 0;
    const auto name = block.getInstanceName (0, mode);
    // Byte 49 still holds the fill, not a 0, so the name has to end at 32 characters without a
    // terminator there.
    EXPECT_EQ (name.length(), 32);
    EXPECT_EQ (name[0], (juce::juce_wchar) file[9]);
    EXPECT_EQ (mode, (juce::int8) file[41]);
    EXPECT_EQ (block.getValue (0, 273), (float) file[42]);
    EXPECT_EQ (block.getValue (0, 11), 0.0f);
}

TEST_F (PresetLegacyFile, Layout2ReadsItsFixedRange)
{
    const auto file = legacyFile (1617, 5, 2);
    const auto block = load (file);

    std::vector<juce::uint8> expected ((size_t) BlockSize, Untouched);
    expected[1] = file[2];
    for (size_t b = 11; b <= 1615; ++b)
        expected[b] = file[b - 8];
    expected[12] = convertedAmpModel (file[4]);

    EXPECT_EQ (bytesOf (block), expected);
    EXPECT_EQ (block.mProduct, 5);
    EXPECT_EQ (block.mLayoutVersion, 2);
}

TEST_F (PresetLegacyFile, OldAmpModelNumbersAreConverted)
{
    struct Case
    {
        juce::uint8 mLayout, mFileByte, mExpected;
    };

    for (const auto& c : { Case { 1, 1, 0 }, Case { 1, 0, 1 }, Case { 1, 9, 9 }, Case { 2, 2, 3 }, Case { 2, 7, 6 }, Case { 2, 6, 7 }, Case { 2, 0xFF, 0xFF } })
    {
        auto file = legacyFile (c.mLayout == 1 ? 145 : 1617, 3, c.mLayout);
        file[4] = c.mFileByte;
        EXPECT_EQ (load (file).getByte (12), c.mExpected) << (int) c.mFileByte;
    }
}

TEST_F (PresetLegacyFile, Layout3ReadsAsManyInstancesAsItsCountNames)
{
    struct Case
    {
        size_t mLength;
        juce::uint8 mCount;
        // This is 1,322 times the count, capped at 100 instances; a count of 0, or one negative as
        // a signed byte (0xFD is -3), leaves just the first 10 bytes.
        int mLastRead; // last block byte read from the file (or as 0 past its end)
    };

    const Case cases[] = {
        { 3000, 2, 2644 },
        { 500, 2, 2644 },
        { 3000, 1, 1322 },
        { 3000, 0, 10 },
        { 3000, 0xFD, 10 },
        { 2, 0, 10 },
        { 140000, 127, 132200 }, // more than the block holds: 100 instances
        { 20, 127, 132200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "length " << c.mLength << " count " << (int) c.mCount);
        auto file = legacyFile (c.mLength, 2, 3);
        if (c.mLength > 5)
            file[5] = c.mCount;

        const auto block = load (file);

        std::vector<juce::uint8> expected ((size_t) BlockSize, Untouched);
        // The count in file byte 5 lands in block byte 4. With 500 bytes, block byte 498 takes the
        // last one and 499 to 2,644 become 0.
        for (size_t b = 1; b <= (size_t) c.mLastRead; ++b)
            expected[b] = b + 1 < file.size() ? file[b + 1] : 0;

        EXPECT_EQ (bytesOf (block), expected);
        EXPECT_EQ (block.mProduct, 2);
        EXPECT_EQ (block.mLayoutVersion, 3);
    }
}

TEST_F (PresetLegacyFile, Layout3IsReadTwoBytesLower)
{
    auto file = legacyFile (3000, 1, 3);
    file[5] = 2;
    file[275] = 4; // block byte 274: the microphone of instance 0 in the old layout
    file[1598] = 30; // block byte 1,597: the distance of instance 1

    const auto block = load (file);

    // Id 273 sits at 1 + 273 = 274 here but at 276 in the current layout, where the pattern would
    // be read instead of 4.
    EXPECT_EQ (block.getValue (0, 273), 4.0f);
    EXPECT_EQ (block.getValue (1, 274), 30.0f);
    EXPECT_EQ (block.getNormalisedValue (3), 2.0f);
}

TEST_F (PresetLegacyFile, RefusedFilesShowTheMessageAndChangeNothing)
{
    // Layouts 1 and 2 need exactly 145 and 1,617 bytes, so one byte either way is refused; the
    // first two files end before the layout byte.
    const std::vector<juce::uint8> files[] = {
        {},
        { 3 },
        legacyFile (146, 3, 1),
        legacyFile (144, 3, 1),
        legacyFile (1616, 3, 2),
        legacyFile (1618, 3, 2),
        legacyFile (1617, 3, 0),
        legacyFile (1617, 3, 4),
        legacyFile (1617, 3, 0xFF),
        legacyFile (200000, 3, 9),
    };

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.size());
        expectRefused (writeFile ("refused.prs", file));
    }
}
