#include "support/CentralModelFixture.h"

namespace
{
class ConfigTest : public CentralModelFixture
{
protected:
    juce::File configFile() const { return baseFolder().getChildFile ("Telvo.cfg"); }

    std::unique_ptr<juce::XmlElement> readConfig() const { return juce::parseXML (configFile()); }

    void writeConfig (const juce::String& text) const
    {
        baseFolder().createDirectory();
        ASSERT_TRUE (configFile().replaceWithText (text));
    }
};
} // namespace

TEST_F (ConfigTest, FirstStartWritesDefaultsAndCreatesFolders)
{
    auto& central = model();

    EXPECT_TRUE (baseFolder().getChildFile ("Binaries").isDirectory());
    EXPECT_TRUE (baseFolder().getChildFile ("Presets").isDirectory());
    EXPECT_TRUE (baseFolder().getChildFile ("Impulses").isDirectory());
    EXPECT_EQ (central.mUserImpulseFolder, central.mFactoryImpulseFolder);
    EXPECT_EQ (central.mFactoryPresetFolder, baseFolder().getChildFile ("Presets/Factory Corvane Pello"));

    auto xml = readConfig();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Telvo"));
    EXPECT_EQ (xml->getIntAttribute ("Version"), 2);
    ASSERT_NE (xml->getChildByName ("UpdateAlert"), nullptr);
    EXPECT_EQ (xml->getChildByName ("UpdateAlert")->getIntAttribute ("value"), 1);
    EXPECT_EQ (xml->getChildByName ("Advanced"), nullptr);
    EXPECT_TRUE (central.mUpdateAlert);
    EXPECT_FALSE (central.mAdvancedMode);

    // The first write happens before the folders exist: no paths yet. The next save has them.
    EXPECT_EQ (xml->getChildByName ("PresetFolder"), nullptr);
    central.saveConfig();
    xml = readConfig();
    ASSERT_NE (xml->getChildByName ("PresetFolder"), nullptr);
    EXPECT_EQ (xml->getChildByName ("PresetFolder")->getStringAttribute ("Path"),
               baseFolder().getChildFile ("Presets").getFullPathName());
    EXPECT_NE (xml->getChildByName ("UserImpulses"), nullptr);
}

TEST_F (ConfigTest, SettingsAreReadAndKept)
{
    auto chosen = baseFolder().getChildFile ("My presets");
    chosen.createDirectory();
    writeConfig ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><Advanced/><UpdateAlert value=\"0\"/>"
                 "<PresetFolder Path=\""
                 + chosen.getFullPathName() + "\"/><HandMade note=\"keep\"/></Telvo>");

    auto& central = model();
    EXPECT_TRUE (central.mAdvancedMode);
    EXPECT_FALSE (central.mUpdateAlert);
    EXPECT_EQ (central.mPresetFolder, chosen);

    central.saveConfig();
    auto xml = readConfig();
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByName ("Advanced"), nullptr);
    EXPECT_EQ (xml->getChildByName ("UpdateAlert")->getIntAttribute ("value"), 0);
    ASSERT_NE (xml->getChildByName ("HandMade"), nullptr);
    EXPECT_EQ (xml->getChildByName ("HandMade")->getStringAttribute ("note"), "keep");
}

TEST_F (ConfigTest, BrokenFilesLeaveTheDefaults)
{
    for (auto text : { "", "<Telvo Version=\"2\"><UpdateAlert value=\"0\"", "\x01\x02 not xml", "<Other><Advanced/></Other>" })
    {
        MainTraitement::resetForTests();
        writeConfig (text);

        auto& central = model();
        EXPECT_TRUE (central.mUpdateAlert) << text;
        EXPECT_FALSE (central.mAdvancedMode) << text;
        EXPECT_EQ (central.mPresetFolder, baseFolder().getChildFile ("Presets")) << text;

        // A save replaces the unreadable file with a valid one.
        central.saveConfig();
        auto xml = readConfig();
        ASSERT_NE (xml, nullptr) << text;
        EXPECT_TRUE (xml->hasTagName ("Telvo"));
    }
}

TEST_F (ConfigTest, DeviceFlags)
{
    auto& central = model();
    EXPECT_EQ (central.getConfigFlag ("01001001"), 0);

    central.setConfigFlag ("HR3101001");
    central.setConfigFlag ("HR3101001");
    central.setConfigFlag ("01001002");
    EXPECT_EQ (central.getConfigFlag ("HR3101001"), 1);
    EXPECT_EQ (central.getConfigFlag ("01001002"), 1);

    auto xml = readConfig();
    int count = 0;
    for (auto* child : xml->getChildIterator())
        count += child->hasTagName ("HR3101001") ? 1 : 0;
    EXPECT_EQ (count, 1);

    // Serials that are not letters and digits never become element names.
    for (auto serial : { "", "../x", "a b", "<x>", "x=\"1\"", "A-1" })
    {
        central.setConfigFlag (serial);
        EXPECT_EQ (central.getConfigFlag (serial), 0) << serial;
    }

    xml = readConfig();
    ASSERT_NE (xml, nullptr) << "the file stays valid XML";
}

TEST_F (ConfigTest, ConfigurationIsSavedWhenTheModelIsDestroyed)
{
    model().mUpdateAlert = false;
    MainTraitement::destroyInstance();

    auto xml = readConfig();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("UpdateAlert")->getIntAttribute ("value"), 0);
}
