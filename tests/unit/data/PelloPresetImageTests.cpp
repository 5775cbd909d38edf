// A Pello preset between a preset block and the device: its 25 values, the impulse-name
// command and the block filled from what the device sent back.
#include "PresetTestSupport.h"
#include "data/PelloPresetImage.h"

namespace
{
// The preset byte ids of Pello rows 0..24 (-1: none), as the preset file layout lists them.
constexpr int ids[25] = { 10, 11, 12, 13, 14, 15, 302, 272, -1, -1, -1, -1, -1, 273, 274, 275, 276, 282, 283, 284, 285, 286, 287, 288, 300 };
// Row 16 belongs to id 276, the one value the block keeps inverted against the device.
constexpr int frontBackRow = 16;
// A preset byte id, where the instance name starts; that it equals the row number above is a
// coincidence.
constexpr int nameId = 16;
constexpr int simulationModeId = 272;

// Gives nearly every row a number of its own, so that swapped rows show up: row 13 holds 33 and
// row 14 holds 34. Rows 7 and 16 are switches and both hold 1.
std::array<int, 25> deviceValues()
{
    std::array<int, 25> values {};
    for (int i = 0; i < 25; ++i)
        values[(size_t) i] = 20 + i;
    values[7] = 1; // a user impulse
    values[frontBackRow] = 1;
    return values;
}
} // namespace

TEST (PelloPresetImage, ValuesLeaveTheUnsentRowsAtZeroAndTurnFrontBackTheDevicesWay)
{
    PresetBlock block;
    PresetTest::fill (block, 0);
    // Row 13 puts 53 at id 273, so a wrong value in the result can be traced back to the row it
    // came from.
    for (int i = 0; i < 25; ++i)
        if (ids[i] >= 0)
            block.setByte (PresetTest::position4 (0, ids[i]), (juce::uint8) (40 + i));

    for (int frontBack : { 0, 1 })
    {
        block.setByte (PresetTest::position4 (0, ids[frontBackRow]), (juce::uint8) frontBack);
        const auto values = PelloPresetImage::buildValues (block);

        // Rows 25 to 69 have no preset id and must go out as zeros, just like rows 8 to 12.
        for (int i = 0; i < 70; ++i)
        {
            SCOPED_TRACE (i);
            if (i == frontBackRow)
                EXPECT_EQ (values[(size_t) i], frontBack == 0 ? 1 : 0);
            else if (i < 25 && ids[i] >= 0)
                EXPECT_EQ (values[(size_t) i], 40 + i);
            else
                EXPECT_EQ (values[(size_t) i], 0);
        }
    }
}

TEST (PelloPresetImage, ImpulseNameCommandCarries58CharactersForAUserImpulseAnd10ForACabinet)
{
    juce::String longName;
    for (int i = 0; i < 58; ++i)
        longName << juce::String::charToString ((juce::juce_wchar) ('A' + i % 26));

    for (int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        PresetBlock block;
        PresetTest::fill (block, 0);
        // The stored name is 62 characters long, so the command has to cut it in both modes.
        block.setInstanceName (0, mode, longName + "TAIL");
        block.setByte (PresetTest::position4 (0, simulationModeId), (juce::uint8) mode);

        const auto name = PelloPresetImage::buildImpulseName (block);
        // In mode 0, bytes 10 to 57 must be zero even though the stored name goes on there.
        const int length = mode != 0 ? 58 : 10;
        // Stops the test on a wrong size, because the loop below uses the size to index the name.
        ASSERT_EQ (name.size(), 58u);
        for (int i = 0; i < (int) name.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (name[(size_t) i], i < length ? (juce::uint8) longName[i] : 0);
        }
    }
}

TEST (PelloPresetImage, ABlockWithoutAnInstanceSendsAnEmptyImpulseName)
{
    PresetBlock block; // every byte 0xFF
    // The 0xFF filling means "no value" and must not be sent as name characters.
    for (auto byte : PelloPresetImage::buildImpulseName (block))
        EXPECT_EQ (byte, 0);
}

TEST (PelloPresetImage, ABlockFilledFromTheDeviceSendsTheSameValuesBack)
{
    const auto values = deviceValues();
    PresetBlock block;
    PelloPresetImage::fillFromDevice (block, values.data(), "My Room Impulse");

    // The block keeps front/back the other way round, and the impulse with its mode.
    EXPECT_EQ (block.getByte (PresetTest::position4 (0, ids[frontBackRow])), 0);
    EXPECT_EQ (block.getByte (PresetTest::position4 (0, simulationModeId)), 1);
    int mode = -1;
    EXPECT_EQ (block.getInstanceName (0, mode), "My Room Impulse");
    EXPECT_EQ (mode, 1);
    EXPECT_EQ (block.getByte (PresetTest::position4 (0, nameId)), 'M');
    EXPECT_EQ (block.getByte (PresetTest::position4 (1, ids[0])), 0xFF); // one instance only

    // Rows 8 to 12 came in as 28 to 32 but have no place in the block, so they go back as 0. Row
    // 16 is inverted on the way in and again on the way out, which restores its 1.
    const auto sent = PelloPresetImage::buildValues (block);
    for (int i = 0; i < 25; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (sent[(size_t) i], ids[i] >= 0 ? values[(size_t) i] : 0);
    }
}
