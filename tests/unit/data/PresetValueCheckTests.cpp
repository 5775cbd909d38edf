// Preset files checked against the model's table before anything is sent: every format, every
// model, the rows' limits and the message that names the file and the row. The limits below
// are the device values of each row as the model tables give them (0 up to maximum - minimum,
// 0..127 for a percentage).
#include "PresetTestSupport.h"
#include "data/PresetValueCheck.h"
#include "support/OutOfRangePresetFiles.h"

using namespace PresetTest;

namespace
{
using Keys = std::vector<std::pair<const char*, juce::String>>;

/** An XML preset file with header keys and an instance's keys, their values as written. */
juce::String xmlText (const Keys& header, const Keys& instance, int instanceId = 0)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRS>");
    for (const auto& [key, value] : header)
        text << "<" << key << " value=\"" << value << "\"/>";
    text << "<INSTANCES><INSTANCE ID=\"" << instanceId << "\">";
    for (const auto& [key, value] : instance)
        text << "<" << key << " value=\"" << value << "\"/>";
    return text + "</INSTANCE></INSTANCES></PRS>\n";
}

/** An XML preset file with header keys and instance 0's keys. */
juce::String xmlPreset (std::initializer_list<std::pair<const char*, int>> header, std::initializer_list<std::pair<const char*, int>> instance)
{
    const auto keys = [] (std::initializer_list<std::pair<const char*, int>> numbers)
    {
        Keys written;
        for (const auto& [key, number] : numbers)
            written.push_back ({ key, juce::String (number) });
        return written;
    };
    return xmlText (keys (header), keys (instance));
}

/** A layout-1 (145 bytes) or layout-2 (1,617 bytes) file, every byte "no value" but the
    product bytes and those given by preset parameter id of instance 0. Block byte b of
    instance 0 comes from file byte b - 8 in both (from the name on, layout 1 keeps 32 name
    characters: its bytes from id 272 come from b - 232). */
std::vector<juce::uint8> olderLayout (int layout, std::initializer_list<std::pair<int, int>> values)
{
    std::vector<juce::uint8> bytes (layout == 1 ? 145 : 1617, 0xFF);
    bytes[0] = 3;
    bytes[1] = (juce::uint8) layout;
    bytes[2] = 0;
    for (const auto& [id, value] : values)
    {
        const int block = position3 (0, id);
        bytes[(size_t) (layout == 1 && id >= 272 ? block - 232 : block - 8)] = (juce::uint8) value;
    }
    return bytes;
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

TEST_F (PresetValueCheckTest, EveryFormatOnEveryModelIsRefusedWithTheFilesOwnNumberAndChangesNothing)
{
    for (const auto model : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
    {
        for (const auto& preset : OutOfRangePresetFiles::forModel (model))
        {
            SCOPED_TRACE (juce::String ((int) model) + " " + preset.mName);
            const auto file = preset.writeInto (mFolder.getFolder());

            PresetBlock block;
            block.reset (model, 1, 0);
            block.setValue (0, 274, 50);
            block.setValue (1, 273, 3);
            const auto before = bytesOf (block);

            const auto result = loadPresetFileFor (block, file, model);
            EXPECT_FALSE (result);
            EXPECT_EQ (result.mError, "Cannot load file: " + file.getFullPathName() + "\n" + preset.mProblem);
            EXPECT_EQ (bytesOf (block), before);
        }
    }
}

TEST_F (PresetValueCheckTest, NumbersAreJudgedAsTheFileStatesThem)
{
    struct Reading
    {
        const char* mWhat;
        DeviceModel mModel;
        const char* mFileName;
        std::function<std::vector<juce::uint8>()> mBinary; // or
        std::function<juce::String()> mText;
        const char* mRefusal; // the row or key part of the message; null when the file is taken
        int mId; // of instance 0, read back from a file that is taken
        float mRead;
    };
    const Reading cases[] = {
        // XML numbers are read as before where the number fits: blanks ahead, decimals cut,
        // text as 0, -1 as the mark of a byte with no value (the row's default).
        { "leading blanks", DeviceModel::Pello, "Blank.prs", nullptr, []
          { return xmlText ({}, { { "PRS_MIC", " 7" } }); },
          nullptr,
          273,
          7.0f },
        { "a decimal point", DeviceModel::Pello, "Point.prs", nullptr, []
          { return xmlText ({}, { { "PRS_MIC", "5.9" } }); },
          nullptr,
          273,
          5.0f },
        { "text", DeviceModel::Pello, "Text.prs", nullptr, []
          { return xmlText ({}, { { "PRS_MIC", "loud" } }); },
          nullptr,
          273,
          0.0f },
        { "no value", DeviceModel::Pello, "None.prs", nullptr, []
          { return xmlText ({}, { { "PRS_MIC", "-1" } }); },
          nullptr,
          273,
          6.0f },
        { "300 with a decimal point", DeviceModel::Pello, "Point300.prs", nullptr, []
          { return xmlText ({}, { { "PRS_MIC", "300.0" } }); },
          "Row 13 \"Microphone\" holds 300, outside 0 to 7." },
        { "the lowest byte", DeviceModel::Orlo, "Low.prs", nullptr, []
          { return xmlText ({}, { { "PRS_EQ_F0", "-128" } }); },
          "Row 19 \"EQ Gain1\" holds -128, outside 0 to 40." },
        { "front/back past a switch", DeviceModel::Pello, "Side.prs", nullptr, []
          { return xmlText ({}, { { "PRS_FRONTBACK", "5" } }); },
          "Row 16 \"FrontBack\" holds 5, outside 0 to 1." },
        // Numbers no row takes: refused only when a byte cannot hold them.
        { "a byte no device takes, past a byte", DeviceModel::Pello, "Solo.prs", nullptr, []
          { return xmlText ({}, { { "PRS_SOLO", "300" } }); },
          "Key \"PRS_SOLO\" of instance 0 holds 300, outside -128 to 127." },
        { "a byte no device takes, negative", DeviceModel::KS640, "SoloLow.prs", nullptr, []
          { return xmlText ({}, { { "PRS_SOLO", "-5" } }); },
          nullptr,
          305,
          0.0f },
        { "an instance the Pello does not take", DeviceModel::Pello, "Five.prs", nullptr, []
          { return xmlText ({}, { { "PRS_DISTANCE", "300" } }, 5); },
          "Key \"PRS_DISTANCE\" of instance 5 holds 300, outside -128 to 127." },
        { "the layout, ahead of the rows it moves", DeviceModel::Pello, "Layout.prs", nullptr, []
          { return xmlText ({ { "PRS_VERSION", "259" } }, { { "PRS_DISTANCE", "300" } }); },
          "Key \"PRS_VERSION\" holds 259, outside -128 to 127." },
        { "the mix on a Pello", DeviceModel::Pello, "MixPello.prs", nullptr, []
          { return xmlText ({ { "PRS_HR310_MIX", "300" } }, {}); },
          "Key \"PRS_HR310_MIX\" holds 300, outside -128 to 127." },
        // Header numbers a row takes
        { "the mix on an HR-310", DeviceModel::HR310, "Mix.prs", nullptr, []
          { return xmlText ({ { "PRS_HR310_MIX", "300" } }, {}); },
          "Row 49 \"Balance\" holds 300, outside 0 to 127." },
        { "no mix", DeviceModel::HR310, "NoMix.prs", nullptr, []
          { return xmlText ({ { "PRS_HR310_MIX", "-1" } }, {}); },
          nullptr },
        { "the routing", DeviceModel::KS640, "Routing.prs", nullptr, []
          { return xmlText ({ { "PRS_ROUTING", "999" } }, {}); },
          "Row 84 \"SetupRootingOut\" holds 999, outside 0 to 2." },
        // The equaliser's switch and mode, which the HR-310 takes in one row
        { "equaliser switch", DeviceModel::HR310, "EqOn.prs", nullptr, []
          { return xmlText ({}, { { "PRS_EQ_BYPASS", "300" } }); },
          "Row 50 \"EQ\" holds 300, outside 0 to 1." },
        { "equaliser mode past its two", DeviceModel::HR310, "EqMode.prs", nullptr, []
          { return xmlText ({}, { { "PRS_EQ_BYPASS", "1" }, { "PRS_EQ_MODE", "2" } }); },
          "Row 13 \"EQ Mode\" holds 2, outside 0 to 1." },
        // Older binary layouts hold bytes: 0xFF is no value, any other byte is the number.
        { "layout 3, no value", DeviceModel::Pello, "Empty.prs", []
          { return legacyPreset ({ { 273, 0xFF } }); },
          nullptr,
          nullptr,
          273,
          6.0f },
        { "layout 3, a byte past 127", DeviceModel::Pello, "High.prs", []
          { return legacyPreset ({ { 273, 128 } }); },
          nullptr,
          "Row 13 \"Microphone\" holds 128, outside 0 to 7." },
        { "layout 1, an amp model the old numbering lacks", DeviceModel::Pello, "One.prs", []
          { return olderLayout (1, { { 11, 200 } }); },
          nullptr,
          "Row 1 \"PwAmp Model\" holds 200, outside 0 to 7." },
        { "layout 1, an old amp model", DeviceModel::Pello, "OneOld.prs", []
          { return olderLayout (1, { { 11, 1 } }); },
          nullptr,
          nullptr,
          11,
          0.0f },
        { "layout 1, microphone", DeviceModel::KS640, "OneMic.prs", []
          { return olderLayout (1, { { 273, 250 } }); },
          nullptr,
          "Row 8 \"Microphone\" (channel A) holds 250, outside 0 to 7." },
        { "layout 2, microphone", DeviceModel::HR310, "Two.prs", []
          { return olderLayout (2, { { 273, 200 } }); },
          nullptr,
          "Row 2 \"Microphone\" (side A) holds 200, outside 0 to 7." },
        // Imports have no mark for no value; their switches take any integer.
        { "an import's -1", DeviceModel::HR310, "Minus.preset", []
          { return hr310Import ({ { 3, -1 } }); },
          nullptr,
          "Row 2 \"Microphone\" (side A) holds -1, outside 0 to 7." },
        { "an import's switch of 5", DeviceModel::HR310, "Switch.preset", []
          { return hr310Import ({ { 6, 5 } }); },
          nullptr,
          nullptr,
          276,
          0.0f },
        { "an import's product", DeviceModel::KS640, "Product.pks", []
          { auto bytes = ks640Import (0, {}); putInt (bytes, 0, 300); return bytes; },
          nullptr,
          "Key \"PRS_PRODUCT\" holds 300, outside -128 to 127." },
        { "an import's routing", DeviceModel::KS640, "Route.pks", []
          { return ks640Import (300, {}); },
          nullptr,
          "Row 84 \"SetupRootingOut\" holds 300, outside 0 to 2." },
        // The imports' equaliser: 0 off, 1 and 2 its two modes, as one number
        { "equaliser 300", DeviceModel::HR310, "Eq300.preset", []
          { return hr310Import ({ { 24, 300 } }); },
          nullptr,
          "Row 13 \"EQ Mode\" holds 300, outside 0 to 2." },
        { "equaliser -5", DeviceModel::HR310, "EqLow.preset", []
          { return hr310Import ({ { 24, -5 } }); },
          nullptr,
          "Row 13 \"EQ Mode\" holds -5, outside 0 to 2." },
        { "equaliser 3", DeviceModel::HR310, "Eq3.preset", []
          { return hr310Import ({ { 24, 3 } }); },
          nullptr,
          "Row 13 \"EQ Mode\" holds 3, outside 0 to 2." },
        { "equaliser 2", DeviceModel::HR310, "Eq2.preset", []
          { return hr310Import ({ { 24, 2 } }); },
          nullptr,
          nullptr,
          283,
          1.0f },
        { "equaliser 300 on a Pello", DeviceModel::Pello, "EqPello.preset", []
          { return hr310Import ({ { 24, 300 } }); },
          nullptr,
          "Row 18 \"EQ Mode\" holds 300, outside 0 to 2." },
        { "channel B's equaliser", DeviceModel::KS640, "EqB.pks", []
          { return ks640Import (0, {}, { { 10, 999 } }); },
          nullptr,
          "Row 60 \"EQ Mode\" (channel B) holds 999, outside 0 to 2." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        const auto file = c.mBinary != nullptr ? writeFile (c.mFileName, c.mBinary()) : writeText (c.mFileName, c.mText());
        PresetBlock block;
        block.reset (c.mModel, 1, 0);
        const auto before = bytesOf (block);
        const auto result = loadPresetFileFor (block, file, c.mModel);

        if (c.mRefusal == nullptr)
        {
            EXPECT_TRUE (result) << result.mError;
            if (c.mId != 0)
                EXPECT_EQ (block.getValue (0, c.mId), c.mRead);
        }
        else
        {
            EXPECT_FALSE (result);
            EXPECT_EQ (result.mError, "Cannot load file: " + file.getFullPathName() + "\n" + c.mRefusal);
            EXPECT_EQ (bytesOf (block), before);
        }
    }
}

TEST_F (PresetValueCheckTest, ARefusedFileLeavesNothingForAFileThatLeavesKeysOut)
{
    // The preset pages load into their block without clearing it: a key the next file leaves
    // out keeps what the last file taken gave it, never what a refused file held.
    PresetBlock block;
    block.reset (DeviceModel::Pello, 1, 0);
    ASSERT_TRUE (loadPresetFileFor (block, writeText ("Near.prs", xmlText ({}, { { "PRS_DISTANCE", "50" } })), DeviceModel::Pello));
    EXPECT_FALSE (loadPresetFileFor (block, writeText ("Far.prs", xmlText ({}, { { "PRS_DISTANCE", "300" }, { "PRS_MIC", "2" } })), DeviceModel::Pello));
    ASSERT_TRUE (loadPresetFileFor (block, writeText ("Mic.prs", xmlText ({}, { { "PRS_CENTER", "10" } })), DeviceModel::Pello));

    EXPECT_EQ (block.getValue (0, 274), 50.0f);
    EXPECT_EQ (block.getValue (0, 273), 6.0f); // the default: no file taken named it
    EXPECT_EQ (block.getValue (0, 275), 10.0f);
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
