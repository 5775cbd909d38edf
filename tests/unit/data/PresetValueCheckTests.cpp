// Preset files checked against the model's table before anything is sent: every format, every
// model, the rows' limits and the message that names the file and the row. The limits below
// are the device values of each row as the model tables give them (0 up to maximum - minimum,
// 0..127 for a percentage).
#include "PresetTestSupport.h"
#include "data/PresetValueCheck.h"

using namespace PresetTest;

namespace
{
/** An XML preset file with header keys and instance 0's keys. */
juce::String xmlPreset (std::initializer_list<std::pair<const char*, int>> header, std::initializer_list<std::pair<const char*, int>> instance)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRS>");
    for (const auto& [key, value] : header)
        text << "<" << key << " value=\"" << value << "\"/>";
    text << "<INSTANCES><INSTANCE ID=\"0\">";
    for (const auto& [key, value] : instance)
        text << "<" << key << " value=\"" << value << "\"/>";
    return text + "</INSTANCE></INSTANCES></PRS>\n";
}

/** A layout-3 binary file of one instance, every instance byte "no value" but those given by
    preset parameter id. Its bytes from 2 on are the block's from 1 on. */
std::vector<juce::uint8> legacyPreset (std::initializer_list<std::pair<int, int>> values)
{
    std::vector<juce::uint8> bytes (2 + 1322, 0xFF);
    bytes[0] = 3; // product
    bytes[1] = 3; // layout
    for (size_t i = 2; i < 12; ++i)
        bytes[i] = 0;
    bytes[5] = 1; // instance count: block byte 4
    for (const auto& [id, value] : values)
        bytes[(size_t) (1 + position3 (0, id))] = (juce::uint8) value;
    return bytes;
}

/** A ".preset" file: a name, then integer k at byte 10 + 4k (0 unless given). */
std::vector<juce::uint8> hr310Import (std::initializer_list<std::pair<int, int>> integers)
{
    std::vector<juce::uint8> bytes (146, 0);
    putText (bytes, 0, "Imported");
    for (const auto& [k, value] : integers)
        putInt (bytes, (size_t) (10 + 4 * k), (juce::uint32) value);
    return bytes;
}

/** A ".pks" file: product 2, the routing, and integer k of channel A's or B's record. */
std::vector<juce::uint8> ks640Import (int routing, std::initializer_list<std::pair<int, int>> channelA, std::initializer_list<std::pair<int, int>> channelB = {})
{
    std::vector<juce::uint8> bytes (352, 0);
    putInt (bytes, 0, 2);
    putInt (bytes, 12, (juce::uint32) routing);
    putText (bytes, 20, "Channel A");
    putText (bytes, 186, "Channel B");
    for (const auto& [k, value] : channelA)
        putInt (bytes, (size_t) (20 + 10 + 4 * k), (juce::uint32) value);
    for (const auto& [k, value] : channelB)
        putInt (bytes, (size_t) (186 + 10 + 4 * k), (juce::uint32) value);
    return bytes;
}

struct Case
{
    const char* mWhat;
    DeviceModel mModel;
    const char* mFileName;
    std::function<std::vector<juce::uint8>()> mBinary; // or
    std::function<juce::String()> mText;
    const char* mRefusal; // the row part of the message; null when the file is taken
};
} // namespace

class PresetValueCheckTest : public PresetFileTest
{
protected:
    juce::File write (const Case& c)
    {
        return c.mBinary != nullptr ? writeFile (c.mFileName, c.mBinary()) : writeText (c.mFileName, c.mText());
    }
};

TEST_F (PresetValueCheckTest, EveryFormatIsRefusedForAValueOutsideItsRowAndTakenAtItsLimit)
{
    const Case cases[] = {
        // XML, Pello and Orlo rows
        { "amp model past the eight models", DeviceModel::Pello, "Amp.prs", nullptr, []
          { return xmlPreset ({ { "PRS_NB_INST", 1 } }, { { "PRS_AMP_MODEL", 76 } }); },
          "Row 1 \"PwAmp Model\" holds 76, outside 0 to 7." },
        { "amp model 7, the last", DeviceModel::Pello, "Amp7.prs", nullptr, []
          { return xmlPreset ({ { "PRS_NB_INST", 1 } }, { { "PRS_AMP_MODEL", 7 } }); },
          nullptr },
        { "simulation mode far out", DeviceModel::Orlo, "Mode.prs", nullptr, []
          { return xmlPreset ({ { "PRS_NB_INST", 1 } }, { { "PRS_MODESIMU", 118 } }); },
          "Row 7 \"Simu Mode\" holds 118, outside 0 to 4." },
        { "output level one past", DeviceModel::Pello, "Out.prs", nullptr, []
          { return xmlPreset ({ { "PRS_NB_INST", 1 } }, { { "PRS_LEVEL_OUT_L", 96 } }); },
          "Row 24 \"OutVolume\" holds 96, outside 0 to 95." },
        { "output level at its end", DeviceModel::Pello, "Out95.prs", nullptr, []
          { return xmlPreset ({ { "PRS_NB_INST", 1 } }, { { "PRS_LEVEL_OUT_L", 95 } }); },
          nullptr },
        { "equaliser mode of a switch", DeviceModel::Pello, "Eq.prs", nullptr, []
          { return xmlPreset ({ { "PRS_NB_INST", 1 } }, { { "PRS_EQ_MODE", 2 } }); },
          "Row 18 \"EQ Mode\" holds 2, outside 0 to 1." },
        // XML on the HR-310: its balance comes from the header
        { "negative mix", DeviceModel::HR310, "Mix.prs", nullptr, []
          { return xmlPreset ({ { "PRS_HR310_MIX", -5 }, { "PRS_NB_INST", 2 } }, {}); },
          "Row 49 \"Balance\" holds -5, outside 0 to 127." },
        // Older binary layout
        { "legacy equaliser gain past 40", DeviceModel::Pello, "Old.prs", []
          { return legacyPreset ({ { 284, 41 } }); },
          nullptr,
          "Row 19 \"EQ Gain1\" holds 41, outside 0 to 40." },
        { "legacy equaliser gain at 40", DeviceModel::Pello, "Old40.prs", []
          { return legacyPreset ({ { 284, 40 } }); },
          nullptr,
          nullptr },
        // ".preset", one instance: side B repeats side A
        { "microphone past the eight", DeviceModel::HR310, "Mic.preset", []
          { return hr310Import ({ { 3, 9 } }); },
          nullptr,
          "Row 2 \"Microphone\" (side A) holds 9, outside 0 to 7." },
        { "threshold past 63", DeviceModel::HR310, "Comp.preset", []
          { return hr310Import ({ { 12, 64 } }); },
          nullptr,
          "Row 23 \"Comp Threshold\" holds 64, outside 0 to 63." },
        { "input level past 107", DeviceModel::HR310, "In.preset", []
          { return hr310Import ({ { 20, 108 } }); },
          nullptr,
          "Row 29 \"Input Vol\" holds 108, outside 0 to 107." },
        { "every integer 0", DeviceModel::HR310, "Zero.preset", []
          { return hr310Import ({}); },
          nullptr,
          nullptr },
        // ".pks", two channels and the routing
        { "channel B amp model", DeviceModel::KS640, "AmpB.pks", []
          { return ks640Import (0, {}, { { 32, 76 } }); },
          nullptr,
          "Row 43 \"PwAmp Model\" (channel B) holds 76, outside 0 to 7." },
        { "channel A simulation mode", DeviceModel::KS640, "ModeA.pks", []
          { return ks640Import (0, { { 2, 118 } }); },
          nullptr,
          "Row 10 \"Simu Mode\" (channel A) holds 118, outside 0 to 4." },
        { "routing past 2", DeviceModel::KS640, "Routing.pks", []
          { return ks640Import (7, {}); },
          nullptr,
          "Row 84 \"SetupRootingOut\" holds 7, outside 0 to 2." },
        { "right output in dB past 107", DeviceModel::KS640, "Right.pks", []
          { return ks640Import (1, { { 27, 120 } }, { { 27, 120 } }); },
          nullptr,
          "Row 36 \"Output Vol\" (channel A) holds 120, outside 0 to 107." },
        { "right output as a balance", DeviceModel::KS640, "Balance.pks", []
          { return ks640Import (2, { { 27, 120 } }, { { 27, 120 } }); },
          nullptr,
          nullptr },
        { "every integer 0", DeviceModel::KS640, "Zero.pks", []
          { return ks640Import (0, {}); },
          nullptr,
          nullptr },
        // A file of another model is checked against the connected one's table
        { "a set-up's amp model on a Pello", DeviceModel::Pello, "Other.pks", []
          { return ks640Import (0, { { 32, 76 } }); },
          nullptr,
          "Row 1 \"PwAmp Model\" holds 76, outside 0 to 7." },
        { "no model, nothing to check", DeviceModel::None, "None.pks", []
          { return ks640Import (9, { { 32, 76 } }); },
          nullptr,
          nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        const auto file = write (c);
        PresetBlock block;
        const auto result = loadPresetFileFor (block, file, c.mModel);

        if (c.mRefusal == nullptr)
        {
            EXPECT_TRUE (result) << result.mError;
            EXPECT_FALSE (findValueOutOfRange (block, c.mModel).has_value());
        }
        else
        {
            EXPECT_FALSE (result);
            EXPECT_EQ (result.mError, "Cannot load file: " + file.getFullPathName() + "\n" + c.mRefusal);
        }
    }
}

TEST_F (PresetValueCheckTest, AFileThatCannotBeReadKeepsItsOwnMessage)
{
    const auto file = writeFile ("Short.preset", std::vector<juce::uint8> (49, 0));
    PresetBlock block;
    const auto result = loadPresetFileFor (block, file, DeviceModel::HR310);
    EXPECT_FALSE (result);
    EXPECT_EQ (result.mError, "Cannot read file: " + file.getFullPathName());
}

TEST_F (PresetValueCheckTest, EachPelloRowIsTakenAtItsLimitAndRefusedOnePast)
{
    // Row, name and largest device value, from the Pello and Orlo table; the preset id that
    // holds the row.
    struct Row
    {
        int mRow;
        const char* mName;
        int mLargest;
        int mId;
    };
    const Row rows[] = {
        { 0, "PwAmp OnOff", 1, 10 },
        { 1, "PwAmp Model", 7, 11 },
        { 2, "PwAmp Volume", 30, 12 },
        { 5, "PwAmp Character", 1, 15 },
        { 6, "Simu OnOff", 1, 302 },
        { 7, "Simu Mode", 4, 272 },
        { 13, "Microphone", 7, 273 },
        { 17, "EQ OnOff", 1, 282 },
        { 18, "EQ Mode", 1, 283 },
        { 19, "EQ Gain1", 40, 284 },
        { 23, "EQ Gain5", 40, 288 },
        { 24, "OutVolume", 95, 300 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mName);
        PresetBlock block;
        block.reset (DeviceModel::Pello, 1, 0);
        const int position = PresetBlock::getPosition (0, row.mId, PresetCurrentLayout);

        block.setByte (position, (juce::uint8) row.mLargest);
        EXPECT_FALSE (findValueOutOfRange (block, DeviceModel::Pello).has_value());

        block.setByte (position, (juce::uint8) (row.mLargest + 1));
        const auto problem = findValueOutOfRange (block, DeviceModel::Pello);
        ASSERT_TRUE (problem.has_value());
        EXPECT_EQ (problem->mRow, row.mRow);
        EXPECT_EQ (problem->mRowName, row.mName);
        EXPECT_EQ (problem->mValue, row.mLargest + 1);
        EXPECT_EQ (problem->mMaximum, row.mLargest);
    }

    // The percentages travel as device values 0..127, which a byte with a value never exceeds.
    PresetBlock block;
    block.reset (DeviceModel::Pello, 1, 0);
    for (const int id : { 13, 14, 274, 275 })
        block.setByte (PresetBlock::getPosition (0, id, PresetCurrentLayout), 127);
    EXPECT_FALSE (findValueOutOfRange (block, DeviceModel::Pello).has_value());
}

TEST_F (PresetValueCheckTest, ABlockWithNoValuesFitsEveryModel)
{
    for (const auto model : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
    {
        SCOPED_TRACE ((int) model);
        PresetBlock block;
        block.reset (model, 1, 0);
        const auto problem = findValueOutOfRange (block, model);
        EXPECT_FALSE (problem.has_value()) << (problem ? problem->describe() : juce::String());
    }
}
