/*
 * Checks how a preset block is written to and read from XML files, through real files in a
 * temporary folder. Saving tests parse the written file again and compare element names, order and
 * values. Loading tests fill a block with a known byte first, so any byte the document did not set
 * can be recognised afterwards. Positions come from position4, which takes an instance and an id:
 * ids 10 to 15 and 272 to 307 are single values, 16 starts the 256-byte name and 308 the
 * 1,024-byte path.
 */
#include "PresetTestSupport.h"

using namespace PresetTest;

namespace
{
// Document order, which is not byte order at the start: product, version and mix come first but
// sit at bytes 1, 2 and 0. Routing and the instance count do match their index, at bytes 3 and 6.
const char* const HeaderKeys[] = { "PRS_PRODUCT", "PRS_VERSION", "PRS_HR310_MIX", "PRS_ROUTING", "PRS_GLOBAL_LEVEL_IN", "PRS_GLOBAL_LEVEL_OUT", "PRS_NB_INST", "PRS_LINK_PAMP", "PRS_VER_SOFT_MAJ", "PRS_VER_SOFT_INT", "PRS_VER_SOFT_MIN", "PRS_VER_HARD_MAJ", "PRS_VER_HARD_MIN" };

// Indexes 0 to 5 are ids 10 to 15, index 6 is the name at id 16, indexes 7 to 42 are ids 272 to
// 307 (index plus 265, so PRS_MIC at 8 is 273), and index 43 is the path at id 308.
const char* const InstanceKeys[] = { "PRS_AMP_BYPASS", "PRS_AMP_MODEL", "PRS_AMP_GAIN", "PRS_AMP_PRESENCE", "PRS_AMP_DEPTH", "PRS_AMP_CHARACTER", "PRS_NOM_MESURE", "PRS_MODESIMU", "PRS_MIC", "PRS_DISTANCE", "PRS_CENTER", "PRS_FRONTBACK", "PRS_SELVO", "PRS_OVERLOAD", "PRS_DRYWET", "PRS_LOWCUT_BYPASS", "PRS_LOWCUT_FREQ", "PRS_EQ_BYPASS", "PRS_EQ_MODE", "PRS_EQ_F0", "PRS_EQ_F1", "PRS_EQ_F2", "PRS_EQ_F3", "PRS_EQ_F4", "PRS_EXCITER_BYPASS", "PRS_EXCITER_GAIN", "PRS_EXCITER_FREQ", "PRS_COMP_BYPASS", "PRS_COMP_THRESHOLD", "PRS_COMP_RATIO", "PRS_COMP_ATTACK", "PRS_COMP_RELEASE", "PRS_COMP_MAKEUP", "PRS_SPATIAL_BYPASS", "PRS_GAIN_VOL", "PRS_LEVEL_OUT_L", "PRS_LEVEL_OUT_R_BAL", "PRS_SIMU_BYPASS", "PRS_FX_BYPASS", "PRS_MUTE_CHANNEL", "PRS_SOLO", "PRS_LINK", "PRS_ON", "PRS_IMPULSE_PATH" };

/** A preset document with the given elements inside its root. */
juce::String document (const juce::String& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRS>" + content + "</PRS>\n";
}

class PresetXmlFile : public PresetFileTest
{
protected:
    // The result is null when the written file does not parse, so callers assert on it before
    // using it.
    std::unique_ptr<juce::XmlElement> saveAndParse (const PresetBlock& block)
    {
        const auto file = fileNamed ("saved.prs");
        EXPECT_TRUE (writePresetFile (block, file));
        return juce::parseXML (file);
    }

    /** Loads a document into a block whose bytes are all 0x33. */
    PresetBlock loadDocument (const juce::String& content)
    {
        PresetBlock block;
        fill (block, 0x33);
        EXPECT_TRUE (block.loadFile (writeText ("test.prs", document (content))));
        return block;
    }
};
} // namespace

TEST_F (PresetXmlFile, ResetBlockWithOneInstanceSavesEveryKeyInOrder)
{
    PresetBlock block;
    block.reset (DeviceModel::None, 255, 255);
    // Gives the block one instance, which shows up below as PRS_NB_INST 1 and a single INSTANCE
    // element.
    block.setNormalisedValue (3, 1.0f);

    const auto file = fileNamed ("one.prs");
    ASSERT_TRUE (writePresetFile (block, file));
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "PRS");
    // The 13 header elements plus INSTANCES, which comes last.
    ASSERT_EQ (root->getNumChildElements(), 14);

    // Bytes are written as signed numbers, so a header byte of 255 appears as -1.
    const int headerValues[] = { -1, 4, -1, -1, -1, -1, 1, -1, 2, 0, 5, -1, -1 };
    for (int i = 0; i < 13; ++i)
    {
        auto* element = root->getChildElement (i);
        EXPECT_EQ (element->getTagName(), HeaderKeys[i]);
        EXPECT_EQ (element->getStringAttribute ("value"), juce::String (headerValues[i]));
        EXPECT_EQ (element->getNumAttributes(), 1);
    }

    auto* instances = root->getChildElement (13);
    EXPECT_EQ (instances->getTagName(), "INSTANCES");
    ASSERT_EQ (instances->getNumChildElements(), 1);

    auto* instance = instances->getChildElement (0);
    EXPECT_EQ (instance->getTagName(), "INSTANCE");
    EXPECT_EQ (instance->getStringAttribute ("ID"), "0");
    ASSERT_EQ (instance->getNumChildElements(), 44);

    for (int i = 0; i < 44; ++i)
    {
        auto* element = instance->getChildElement (i);
        EXPECT_EQ (element->getTagName(), InstanceKeys[i]);

        if (i == 43)
        {
            // The path element is present but has no "value", so the path itself does not survive
            // a save.
            EXPECT_EQ (element->getNumAttributes(), 0);
        }
        else if (i != 6)
        {
            // Index 6 is left out because it holds the name, a text and not a number.
            EXPECT_EQ (element->getStringAttribute ("value"), "-1") << InstanceKeys[i];
        }
    }
}

TEST_F (PresetXmlFile, InstanceCountDecidesTheInstancesWritten)
{
    struct Case
    {
        juce::uint8 mCountByte;
        int mInstances;
    };

    // Counts above the block's 100 instances write those 100.
    for (const auto& c : { Case { 0, 0 }, Case { 0xFF, 0 }, Case { 0x80, 0 }, Case { 2, 2 }, Case { 100, 100 }, Case { 127, 100 } })
    {
        PresetBlock block;
        // Sets the raw count byte. It is taken as signed: 0xFF is -1 and 0x80 is -128, and both
        // give no instances.
        block.setByte (6, c.mCountByte);
        auto root = saveAndParse (block);
        ASSERT_NE (root, nullptr);
        auto* instances = root->getChildByName ("INSTANCES");
        ASSERT_NE (instances, nullptr);
        EXPECT_EQ (instances->getNumChildElements(), c.mInstances) << (int) c.mCountByte;
        if (c.mInstances > 0)
        {
            EXPECT_EQ (instances->getChildElement (c.mInstances - 1)->getIntAttribute ("ID"), c.mInstances - 1);
        }
    }
}

TEST_F (PresetXmlFile, SaveThenLoadRestoresHeaderInstancesAndNames)
{
    PresetBlock saved;
    saved.reset (DeviceModel::KS640, 1, 3);
    saved.setNormalisedValue (3, 2.0f);
    saved.setNormalisedValue (0, 2.0f);
    // 0x90 is 144, saved as -112; loading keeps the low eight bits, which are 0x90 again.
    saved.setByte (0, 0x90); // a mix byte above 127 is written as a negative value

    for (int k = 0; k < 2; ++k)
    {
        for (int id = 10; id <= 15; ++id)
            saved.setValue (k, id, (float) (id + k));
        // The remainder keeps values within 0 to 127, and adding k makes the two instances differ:
        // id 272 gets 48 in the first and 49 in the second.
        for (int id = 272; id <= 307; ++id)
            saved.setValue (k, id, (float) ((id * 3 + k) % 128));
        for (int i = 0; i < 1024; ++i)
            saved.setByte (position4 (k, 308) + i, (juce::uint8) ('a' + i % 26));
    }

    // Mixes markup characters, both quotes, a tab, a control character that XML 1.0 does not
    // allow, and two-byte UTF-8 letters, so the name only returns intact if writer and reader
    // agree on escaping.
    const juce::String awkward (juce::CharPointer_UTF8 ("<&>\"' \t\x01\xc3\xa9\xc3\xbf end"));
    saved.setInstanceName (0, 1, awkward);
    // As many characters as the name field has bytes.
    saved.setInstanceName (1, 0, juce::String::repeatedString ("n", 256));

    const auto file = fileNamed ("round.prs");
    ASSERT_TRUE (writePresetFile (saved, file));

    PresetBlock loaded;
    fill (loaded, 0x33);
    ASSERT_TRUE (loaded.loadFile (file));

    auto expected = bytesOf (saved);
    // The saved paths were filled with letters, yet the loaded ones must be zero: an element
    // without a value clears the field.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 1024; ++i)
            expected[(size_t) (position4 (k, 308) + i)] = 0; // paths are not written

    for (int i = position4 (2, 10); i < BlockSize; ++i)
        expected[(size_t) i] = 0x33; // instances the file does not name keep their bytes

    EXPECT_EQ (bytesOf (loaded), expected);
    EXPECT_EQ (loaded.mProduct, 2);
    EXPECT_EQ (loaded.mLayoutVersion, 4);

    int mode = -1;
    EXPECT_EQ (loaded.getInstanceName (0, mode), awkward);
    EXPECT_EQ (mode, 1);
}

TEST_F (PresetXmlFile, LoadsWhatTheFileNamesAndNothingElse)
{
    // Numbers are read leniently: " 12abc" gives 12, and only the low byte is stored, so 300
    // becomes 44 and -2 becomes 0xFE.
    auto block = loadDocument ("<PRS_PRODUCT value=\"3\"/>"
                               "<PRS_NB_INST value=\"300\"/>"
                               "<PRS_ROUTING value=\"-2\"/>"
                               "<INSTANCES>"
                               "<INSTANCE ID=\"5\"><PRS_MIC/><PRS_DISTANCE value=\" 12abc\"/><PRS_NOM_MESURE value=\"Cab\"/></INSTANCE>"
                               "<OTHER ID=\"6\"><PRS_CENTER value=\"44\"/><PRS_CENTER value=\"45\"/></OTHER>"
                               "<INSTANCE><PRS_SELVO value=\"-2147483648\"/><PRS_OVERLOAD value=\"99999999999999999999999\"/></INSTANCE>"
                               "</INSTANCES>");

    EXPECT_EQ (block.getByte (1), 3);
    EXPECT_EQ (block.getByte (6), 300 & 0xFF);
    EXPECT_EQ (block.getByte (3), 0xFE);
    EXPECT_EQ (block.getByte (0), 0x33);
    EXPECT_EQ (block.getByte (2), 0x33);
    EXPECT_EQ (block.mProduct, 3);
    EXPECT_EQ (block.mLayoutVersion, 0x33);

    EXPECT_EQ (block.getByte (position4 (5, 273)), 0); // no "value": 0
    EXPECT_EQ (block.getByte (position4 (5, 274)), 12);
    EXPECT_EQ (block.getByte (position4 (5, 275)), 0x33);
    EXPECT_EQ (block.getByte (position4 (5, 16)), 'C');
    // The three letters of "Cab" are followed by zeros up to the end of the 256-byte field, so
    // nothing of an earlier name remains.
    EXPECT_EQ (block.getByte (position4 (5, 16) + 3), 0);
    EXPECT_EQ (block.getByte (position4 (5, 16) + 255), 0);
    EXPECT_EQ (block.getByte (position4 (5, 308)), 0x33); // no path element: path kept

    EXPECT_EQ (block.getByte (position4 (6, 275)), 44); // any tag is an instance; first key wins
    EXPECT_EQ (block.getByte (position4 (0, 277)), 0); // no "ID": instance 0
    EXPECT_EQ (block.getByte (position4 (0, 278)), 0);
}

TEST_F (PresetXmlFile, InstanceIdsOutsideTheBlockAreIgnored)
{
    // The block holds instances 0 to 99, so 100 is the first id past the end. 4294967296 is 2^32,
    // which would become instance 0 if cut to 32 bits; the whole-block comparison would show that
    // as a changed byte.
    auto block = loadDocument ("<INSTANCES>"
                               "<INSTANCE ID=\"100\"><PRS_MIC value=\"1\"/></INSTANCE>"
                               "<INSTANCE ID=\"-1\"><PRS_MIC value=\"1\"/></INSTANCE>"
                               "<INSTANCE ID=\"4294967296\"><PRS_MIC value=\"1\"/></INSTANCE>"
                               "<INSTANCE ID=\"99\"><PRS_MIC value=\"2\"/></INSTANCE>"
                               "</INSTANCES>");

    auto expected = std::vector<juce::uint8> ((size_t) BlockSize, 0x33);
    expected[(size_t) position4 (99, 273)] = 2;
    EXPECT_EQ (bytesOf (block), expected);
}

TEST_F (PresetXmlFile, LongTextsAreCut)
{
    const auto longName = juce::String::repeatedString ("x", 300);
    const auto longPath = juce::String::repeatedString ("p", 2000);
    auto block = loadDocument ("<INSTANCES><INSTANCE ID=\"1\"><PRS_NOM_MESURE value=\"" + longName
                               + "\"/><PRS_IMPULSE_PATH value=\"" + longPath + "\"/></INSTANCE></INSTANCES>");

    // A cut text fills its field to the last byte with no terminating zero. The name ends at id
    // 271 and leaves 272 alone; the path ends 1,023 bytes after its start and leaves the next
    // instance's first byte alone.
    EXPECT_EQ (block.getByte (position4 (1, 16) + 255), 'x');
    EXPECT_EQ (block.getByte (position4 (1, 272)), 0x33);
    EXPECT_EQ (block.getByte (position4 (1, 308) + 1023), 'p');
    EXPECT_EQ (block.getByte (position4 (2, 10)), 0x33);
}

TEST_F (PresetXmlFile, VersionThreeLoadsAtCurrentPositionsButReadsLower)
{
    auto block = loadDocument ("<PRS_VERSION value=\"3\"/><INSTANCES><INSTANCE ID=\"0\"><PRS_MIC value=\"7\"/></INSTANCE></INSTANCES>");

    // Loading places values by the version 4 layout whatever version the document states, while
    // getValue follows mLayoutVersion. Asking for id 275 under version 3 therefore finds the 7
    // stored at 273.
    EXPECT_EQ (block.getByte (position4 (0, 273)), 7);
    EXPECT_EQ (block.mLayoutVersion, 3);
    EXPECT_EQ (block.getValue (0, 275), 7.0f); // two bytes lower: the microphone byte
}

TEST_F (PresetXmlFile, ExtensionsAreMatchedExactly)
{
    // Different case, a second extension, an unrelated one or none at all: each of these names
    // must still be read as XML.
    for (const auto* name : { "a.PKS", "b.Preset", "c.pks.prs", "d.xml", "e" })
    {
        SCOPED_TRACE (name);
        PresetBlock block;
        ASSERT_TRUE (block.loadFile (writeText (name, document ("<PRS_PRODUCT value=\"5\"/>"))));
        EXPECT_EQ (block.mProduct, 5);
    }
}

TEST_F (PresetXmlFile, MissingFileIsFalseAndChangesNothing)
{
    PresetBlock block;
    fill (block, 0x21);

    // Refused without a message.
    for (const auto* name : { "missing.prs", "missing.preset", "missing.pks" })
        EXPECT_EQ (block.loadFile (fileNamed (name)).mError, "") << name;

    // A folder exists but is no file, and is refused just as quietly as a missing one.
    const auto folder = block.loadFile (mFolder.getFolder());
    EXPECT_FALSE (folder);
    EXPECT_EQ (folder.mError, "");
    EXPECT_EQ (bytesOf (block), std::vector<juce::uint8> ((size_t) BlockSize, 0x21));
}

TEST_F (PresetXmlFile, UnreadableDocumentsAreRefused)
{
    const auto valid = document ("<PRS_PRODUCT value=\"3\"/>");
    // 200,000 elements opened and never closed, a depth that could exhaust the stack of a parser
    // that recurses for each level.
    const auto deep = juce::String::repeatedString ("<a>", 200000);

    // Besides empty, cut and deeply nested texts, there is an entity that refers to itself twice,
    // and a document that is well formed apart from having 5 MiB of spaces before its root.
    const juce::String texts[] = {
        "",
        "<",
        valid.substring (0, valid.length() / 2),
        document (deep),
        "<?xml version=\"1.0\"?><!DOCTYPE PRS [<!ENTITY a \"&a;&a;\">]><PRS><PRS_PRODUCT value=\"&a;\"/></PRS>",
        "<?xml version=\"1.0\"?>" + juce::String::repeatedString (" ", 5 * 1024 * 1024) + "<PRS/>",
        "<PRS><?b?>c</PRS>", // the toolkit's parser never returns from this one
    };

    for (const auto& text : texts)
    {
        // Only the first 60 characters are traced, since some of these texts run to hundreds of
        // thousands of characters or more.
        SCOPED_TRACE (text.substring (0, 60));
        expectRefused (writeText ("bad.prs", text));
    }
}
