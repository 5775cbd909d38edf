/*
 * Pins down how a preset block stores parameter values, normalised values and instance names, and
 * what it does with input outside its range. A value is addressed by instance and id, and the
 * tests compare the typed accessors with the raw bytes underneath. A byte of 0xFF stands for no
 * value and reads as the id's default. Reads follow the block's layout version, while writes go to
 * the positions of layout 4. The later tests cover the reset for a connected device and the maps
 * from device rows to ids.
 */
#include "PresetTestSupport.h"
#include "data/PresetIdMaps.h"
#include <functional>

using namespace PresetTest;

namespace
{
// Largest value and default of each instance parameter id, from the table of instance bytes.
struct ParameterExpectation
{
    int mId, mMaximum, mDefault;
};

// Ids 16 to 271 are left out because they hold the 256 bytes of the instance name.
const ParameterExpectation InstanceParameters[] = {
    { 10, 1, 0 },
    { 11, 8, 5 },
    { 12, 30, 0 },
    { 13, 127, 64 },
    { 14, 127, 64 },
    { 15, 1, 1 },
    { 272, 1, 0 },
    { 273, 8, 6 },
    { 274, 127, 0 },
    { 275, 127, 0 },
    { 276, 1, 0 },
    { 277, 127, 0 },
    { 278, 127, 25 },
    { 279, 127, 127 },
    { 280, 1, 1 },
    { 281, 127, 78 },
    { 282, 1, 0 },
    { 283, 1, 1 },
    { 284, 40, 20 },
    { 285, 40, 20 },
    { 286, 40, 20 },
    { 287, 40, 20 },
    { 288, 40, 20 },
    { 289, 1, 1 },
    { 290, 127, 25 },
    { 291, 127, 30 },
    { 292, 1, 1 },
    { 293, 63, 0 },
    { 294, 127, 30 },
    { 295, 127, 57 },
    { 296, 127, 40 },
    { 297, 63, 0 },
    { 298, 1, 0 },
    { 299, 1, 95 },
    { 300, 107, 95 },
    { 301, 127, 0 },
    { 302, 1, 0 },
    { 303, 1, 1 },
    { 304, 1, 0 },
    { 305, 1, 0 },
    { 306, 1, 0 },
    { 307, 1, 0 },
};

// One row of the edge case table: the action changes a new block, then the check looks at it
// through a const reference, so it can't alter what it examines.
struct EdgeCase
{
    const char* mName;
    std::function<void (PresetBlock&)> mAction;
    std::function<void (const PresetBlock&)> mCheck;
};
} // namespace

TEST (PresetBlock, StartsWithNoValuesInTheCurrentLayout)
{
    PresetBlock block;
    const auto bytes = bytesOf (block);

    for (int i = 0; i < BlockSize; ++i)
    {
        // Byte 2 is skipped because it carries the layout version, the one byte a new block has
        // set.
        if (i != 2)
        {
            ASSERT_EQ (bytes[(size_t) i], 0xFF) << "byte " << i;
        }
    }

    EXPECT_EQ (bytes[2], 4); // the version byte
    EXPECT_EQ (block.mLayoutVersion, 4);
    EXPECT_EQ (block.mProduct, -1);
    // The byte for id 273 is 0xFF here, so the 6 comes from the default and not from the block.
    EXPECT_EQ (block.getValue (0, 273), 6.0f);
}

TEST (PresetBlock, MaximaAndDefaultsOfEveryParameter)
{
    for (const auto& expected : InstanceParameters)
    {
        SCOPED_TRACE (expected.mId);
        EXPECT_EQ (PresetBlock::getMaximum (expected.mId), expected.mMaximum);
        EXPECT_EQ (PresetBlock::getDefaultValue (expected.mId), (float) expected.mDefault);
    }

    // Ids 1 to 3 lie in the header and are not repeated per instance. Their maxima scale the
    // normalised values: 0.5 of 120 is stored as 60.
    EXPECT_EQ (PresetBlock::getMaximum (1), 120);
    EXPECT_EQ (PresetBlock::getMaximum (2), 120);
    EXPECT_EQ (PresetBlock::getMaximum (3), 1);
    EXPECT_EQ (PresetBlock::getMaximum (16), 1);
    EXPECT_EQ (PresetBlock::getDefaultValue (3), 0.0f);
}

// Each case runs on a block of its own, so the order of the cases doesn't matter. An ASSERT inside
// a check leaves just that lambda, and the cases after it still run.
TEST (PresetBlock, EdgeCases)
{
    const EdgeCase cases[] = {
        { "after reset every parameter of every instance reads as its default",
          [] (PresetBlock& b)
          { b.reset (DeviceModel::HR310, 1, 2); },
          [] (const PresetBlock& b)
          {
              EXPECT_EQ (b.getValue (0, 273), 6.0f);
              // Goes through the 100 instances the block has room for, numbered 0 to 99.
              for (int k = 0; k < 100; ++k)
                  for (const auto& p : InstanceParameters)
                      ASSERT_EQ (b.getValue (k, p.mId), (float) p.mDefault) << "instance " << k << " id " << p.mId;
          } },
        { "front/back 0 is stored as 1 and read back as stored",
          [] (PresetBlock& b)
          { b.setValue (3, 276, 0.0f); },
          [] (const PresetBlock& b)
          {
              // Writing inverts id 276 but reading does not, so a value written and read back
              // comes out flipped. A caller has to allow for this.
              EXPECT_EQ (b.getByte (position4 (3, 276)), 1);
              EXPECT_EQ (b.getValue (3, 276), 1.0f);
          } },
        { "front/back 1 is stored as 0",
          [] (PresetBlock& b)
          { b.setValue (0, 276, 1.0f); },
          [] (const PresetBlock& b)
          {
              EXPECT_EQ (b.getByte (position4 (0, 276)), 0);
              EXPECT_EQ (b.getValue (0, 276), 0.0f);
          } },
        { "127.9 is truncated to 127",
          [] (PresetBlock& b)
          { b.setValue (1, 274, 127.9f); },
          [] (const PresetBlock& b)
          {
              // The fraction is cut off, not rounded; rounding would give 128, which no longer
              // reads as a value.
              EXPECT_EQ (b.getByte (position4 (1, 274)), 127);
              EXPECT_EQ (b.getValue (1, 274), 127.0f);
          } },
        { "-1 is stored as 0xFF and reads as the default",
          [] (PresetBlock& b)
          {
              // A real value goes in first, so the check proves that -1 clears it and doesn't just
              // find the initial 0xFF.
              b.setValue (0, 281, 10.0f);
              b.setValue (0, 281, -1.0f);
          },
          [] (const PresetBlock& b)
          {
              EXPECT_EQ (b.getByte (position4 (0, 281)), 0xFF);
              EXPECT_EQ (b.getValue (0, 281), 78.0f);
          } },
        { "a byte above 127 reads as the default",
          [] (PresetBlock& b)
          { b.setValue (0, 273, 128.0f); },
          [] (const PresetBlock& b)
          {
              // The write is not clamped to the maximum of 8: 128 is stored as 0x80. The range
              // check happens on reading, where a byte above 127 gives the default 6.
              EXPECT_EQ (b.getByte (position4 (0, 273)), 0x80);
              EXPECT_EQ (b.getValue (0, 273), 6.0f);
          } },
        { "id -1 changes nothing",
          [] (PresetBlock& b)
          { b.setValue (0, -1, 5.0f); },
          [] (const PresetBlock& b)
          { EXPECT_EQ (bytesOf (b), bytesOf (PresetBlock())); } },
        { "layout 3 reads two bytes lower and writes at the current positions",
          [] (PresetBlock& b)
          {
              // Byte 274 is id 273 in layout 3 and byte 276 is the same id in layout 4. Giving
              // them different contents shows which position a read uses; bytes 4 and 6 do the
              // same for header id 3.
              b.setByte (274, 7);
              b.setByte (276, 3);
              b.setByte (4, 2);
              b.setByte (6, 1);
              b.mLayoutVersion = 3;
              b.setValue (0, 273, 5.0f);
              b.setNormalisedValue (0, 1.0f);
          },
          [] (const PresetBlock& b)
          {
              // The 7 comes from byte 274, although the write of 5 has gone to byte 276. In an old
              // layout a written value is therefore not the one read back.
              EXPECT_EQ (b.getValue (0, 273), 7.0f);
              EXPECT_EQ (b.getNormalisedValue (3), 2.0f);
              EXPECT_EQ (b.getByte (276), 5);
              EXPECT_EQ (b.getByte (3), 1);
          } },
        { "the instance count takes 2 although its largest value is 1",
          [] (PresetBlock& b)
          { b.setNormalisedValue (3, 2.0f); },
          [] (const PresetBlock& b)
          {
              // The stored value is 2.0 times the maximum of 1, so normalised values above 1 must
              // not be clamped.
              EXPECT_EQ (b.getByte (6), 2);
              EXPECT_EQ (b.getNormalisedValue (3), 2.0f);
          } },
        { "normalised values are rounded to the id's range",
          [] (PresetBlock& b)
          { b.setNormalisedValue (1, 0.5f); },
          [] (const PresetBlock& b)
          {
              EXPECT_EQ (b.getByte (4), 60);
              EXPECT_EQ (b.getNormalisedValue (1), 0.5f);
          } },
        { "a name of 300 characters keeps its first 256",
          [] (PresetBlock& b)
          { b.setInstanceName (2, 1, juce::String::repeatedString ("abc", 100)); },
          [] (const PresetBlock& b)
          {
              // Starts at -1 so that the check on the mode can't pass unless the call sets it.
              int mode = -1;
              EXPECT_EQ (b.getInstanceName (2, mode), juce::String::repeatedString ("abc", 100).substring (0, 256));
              EXPECT_EQ (mode, 1);
              // Character 255 of the repeated "abc" is an 'a', since 255 is a multiple of 3. The
              // name fills its field to the last byte and leaves no room for a terminating zero,
              // and the mode byte follows directly.
              EXPECT_EQ (b.getByte (position4 (2, 16) + 255), 'a');
              EXPECT_EQ (b.getByte (position4 (2, 272)), 1);
          } },
        { "a name of 10 characters zeroes the other 246 name bytes",
          [] (PresetBlock& b)
          { b.setInstanceName (0, 0, "Cabinet 10"); },
          [] (const PresetBlock& b)
          {
              int mode = -1;
              EXPECT_EQ (b.getInstanceName (0, mode), "Cabinet 10");
              EXPECT_EQ (mode, 0);
              // Leftover bytes would otherwise show the end of an earlier, longer name.
              for (int i = 10; i < 256; ++i)
                  ASSERT_EQ (b.getByte (position4 (0, 16) + i), 0) << i;
          } },
        { "layout 1 reads 32 name characters two bytes lower",
          [] (PresetBlock& b)
          {
              // Writes 40 letters, more than the 32 that layout 1 reads, so the name must stop at
              // the field's length and not at a zero byte.
              for (int i = 0; i < 40; ++i)
                  b.setByte (position3 (0, 16) + i, (juce::uint8) ('A' + i % 26));
              b.setByte (position3 (0, 272), 2);
              b.mLayoutVersion = 1;
          },
          [] (const PresetBlock& b)
          {
              int mode = -1;
              EXPECT_EQ (b.getInstanceName (0, mode), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF");
              EXPECT_EQ (mode, 2);
          } },
    };

    for (const auto& edgeCase : cases)
    {
        SCOPED_TRACE (edgeCase.mName);
        PresetBlock block;
        edgeCase.mAction (block);
        edgeCase.mCheck (block);
    }
}

// Instances run from 0 to 99 and ids end at 1331. The calls below step over each limit, and one
// comparison of the whole block then shows that no byte has moved.
TEST (PresetBlock, AccessOutsideTheBlockIsIgnored)
{
    PresetBlock block;
    const auto before = bytesOf (block);

    block.setValue (100, 273, 1.0f);
    block.setValue (-1, 273, 1.0f);
    block.setValue (0, 1332, 1.0f);
    block.setValue (0, -4, 1.0f);
    // An instance this large would overflow an int if its position were calculated before the
    // range check.
    block.setValue (std::numeric_limits<int>::max(), 273, 1.0f);
    block.setNormalisedValue (5000, 1.0f);
    block.setInstanceName (100, 1, "x");
    block.setByte (BlockSize, 1);
    block.setByte (-1, 1);
    // Converting infinity or NaN to an integer is undefined in C++, so both have to be caught
    // before the cast.
    block.setValue (0, 274, std::numeric_limits<float>::infinity());
    block.setValue (0, 275, std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ (bytesOf (block), before);
    EXPECT_EQ (block.getValue (100, 273), 6.0f);
    // The last id of the last instance is still inside the block; its 0xFF reads as the default 0.
    EXPECT_EQ (block.getValue (99, 1331), 0.0f);

    int mode = 0;
    EXPECT_EQ (block.getInstanceName (100, mode), juce::String());
    // A mode of -1 tells the caller that there is no such instance.
    EXPECT_EQ (mode, -1);

    block.mLayoutVersion = 3;
    // In layout 3 the position is id + 1, so id -3 gives byte -2. In layout 4 the same id is byte
    // 0, so the check must use the position of the layout being read.
    EXPECT_EQ (block.getValue (0, -3), 0.0f); // would lie before the block in the old layouts
}

// Each character takes one byte holding its code: é is two bytes in UTF-8 but is stored as the
// single byte 0xE9, so µ lands at index 5.
TEST (PresetBlock, NameBytesAboveAsciiSurviveAsTheirCharacters)
{
    PresetBlock block;
    block.setInstanceName (0, 0, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc2\xb5")));

    EXPECT_EQ (block.getByte (position4 (0, 16) + 3), 0xE9);
    EXPECT_EQ (block.getByte (position4 (0, 16) + 5), 0xB5);

    int mode = 0;
    EXPECT_EQ (block.getInstanceName (0, mode), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc2\xb5")));
}

namespace
{
class PresetBlockReset : public CentralModelFixture
{
};
} // namespace

TEST_F (PresetBlockReset, TakesTheConnectedDevice)
{
    struct Case
    {
        DeviceModel mModel;
        int mProductByte;
    };

    for (const auto& c : { Case { DeviceModel::Pello, 3 }, Case { DeviceModel::Orlo, 5 }, Case { DeviceModel::HR310, 1 }, Case { DeviceModel::KS640, 2 } })
    {
        model().mDeviceModel = c.mModel;
        model().mDeviceVersion = DeviceVersion {}.withFirmware (1, 14);

        PresetBlock block;
        // Puts a value and an old layout version into the block, so the reset has something to
        // clear.
        block.setValue (7, 300, 12.0f);
        block.mLayoutVersion = 2;
        model().resetPresetBlock (block);

        // Bytes 11 and 12 are the firmware version 1.14 set above, and byte 1 is the product. The
        // first parameter of instance 0, id 10, follows at byte 13.
        const juce::uint8 header[] = { 0xFF, (juce::uint8) c.mProductByte, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 5, 1, 14 };
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ (block.getByte (i), header[i]) << "header byte " << i;

        EXPECT_EQ (block.getByte (position4 (7, 300)), 0xFF);
        EXPECT_EQ (block.mProduct, c.mProductByte);
        EXPECT_EQ (block.mLayoutVersion, 4);
        EXPECT_EQ (block.mResetFlag, 1);
    }

    // Without a device the product byte stays at 0xFF, which is -1 as a signed byte.
    model().mDeviceModel = DeviceModel::None;
    PresetBlock block;
    model().resetPresetBlock (block);
    EXPECT_EQ (block.getByte (1), 0xFF);
    EXPECT_EQ (block.mProduct, -1);
}

// A row shifted in one of the maps would send a value to the wrong parameter, so rows from
// different parts of each map are checked.
TEST (PresetBlock, IdMapsPointAtTheParameterOfTheSameName)
{
    // A few rows of each model against the instance-byte table.
    EXPECT_EQ (PelloPresetIdMap[6], 302); // "Simu OnOff"
    EXPECT_EQ (PelloPresetIdMap[13], 273); // "Microphone"
    EXPECT_EQ (PelloPresetIdMap[24], 300); // "OutVolume"
    for (int row = 8; row <= 12; ++row)
        EXPECT_EQ (PelloPresetIdMap[(size_t) row], -1); // cabinet and waves

    EXPECT_EQ (HR310PresetIdMap[13], 283); // "EQ Mode"
    EXPECT_EQ (HR310PresetIdMap[32], 303); // the effects switch
    EXPECT_EQ (HR310PresetIdMap[34], 10); // side A's power amp
    EXPECT_EQ (HR310PresetIdMap[41], 273); // side B's microphone
    EXPECT_EQ (HR310PresetIdMap[50], -1); // "EQ"

    EXPECT_EQ (KS640PresetIdMap[1], 10); // "PwAmp OnOff"
    EXPECT_EQ (KS640PresetIdMap[36], 301); // the right output level
    EXPECT_EQ (KS640PresetIdMap[40], -1); // "EQ"
}
