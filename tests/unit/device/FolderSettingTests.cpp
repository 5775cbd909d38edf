/*
 * Checks which preset folder paths from Telvo.cfg the model accepts, and that a refused one
 * creates nothing, is told once and gives way to the default. Each start writes a new Telvo.cfg
 * before the model is built, as the path is judged at that point.
 */
#include "data/FolderSetting.h"
#include "support/CentralModelFixture.h"

namespace
{
class FolderSettingTest : public CentralModelFixture
{
protected:
    // A sibling of the base folder, so whatever appears in it comes from the setting under test
    // and not from the model's own folders.
    juce::File outside() const { return baseFolder().getSiblingFile ("outside"); }

    /** Telvo.cfg naming path as the preset folder, then a fresh central model over it. */
    void startWithPresetFolder (const juce::String& path)
    {
        // The model standing saves Telvo.cfg as it goes.
        CentralModel::resetForTests();
        baseFolder().createDirectory();
        auto xml = juce::XmlElement ("Telvo");
        xml.setAttribute ("Version", 2);
        xml.createNewChildElement ("PresetFolder")->setAttribute ("Path", path);
        ASSERT_TRUE (baseFolder().getChildFile ("Telvo.cfg").replaceWithText (xml.toString()));
        CentralModel::setOptions ({ baseFolder(), false });
    }
};
} // namespace

TEST_F (FolderSettingTest, RefusedFolderSettingsCreateNothingAndAreToldOnce)
{
    outside().createDirectory();
    ASSERT_TRUE (outside().getChildFile ("plain").replaceWithText ("x"));
    const auto defaultFolder = baseFolder().getChildFile ("Presets");

    // 3,000 levels of two characters add 6,000 to the path, which has to be refused for its
    // length.
    juce::String deep = outside().getFullPathName();
    for (int level = 0; level < 3000; ++level)
        deep << "/d";

    struct Case
    {
        juce::String path;
        bool used;
        const char* reason;
    };

    // The outside folder exists, so a/b/c/d needs four new folders and is accepted, while
    // e/f/g/h/i needs five and is refused.
    const Case cases[] = {
        { outside().getChildFile ("a/b/c/d").getFullPathName(), true, "" },
        { outside().getChildFile ("e/f/g/h/i").getFullPathName(), false, "would have to be created" },
        { outside().getChildFile ("plain/sub").getFullPathName(), false, "not a folder" },
        { "Presets/mine", false, "not an absolute path" },
        { "~/mine", false, "not an absolute path" },
        { deep, false, "longer than" },
    };

    for (const auto& c : cases)
    {
        startWithPresetFolder (c.path);
        auto& central = model();
        const auto notice = central.takeConfigNotice();

        EXPECT_EQ (central.mPresetFolder == juce::File (c.path), c.used) << c.reason;
        EXPECT_EQ (notice.isEmpty(), c.used) << c.reason;
        EXPECT_TRUE (notice.contains (c.reason)) << notice;
        if (! c.used)
            EXPECT_EQ (central.mPresetFolder, defaultFolder) << c.reason;
    }

    // Not even the first level of a refused path may be left behind: e belongs to the five-level
    // case and d to the overlong one.
    EXPECT_FALSE (outside().getChildFile ("e").exists());
    EXPECT_FALSE (outside().getChildFile ("d").exists());
    EXPECT_TRUE (outside().getChildFile ("a/b/c/d").isDirectory());
}

TEST_F (FolderSettingTest, ARefusedSettingIsToldOnceAndReplacedByTheDefault)
{
    startWithPresetFolder ("relative/presets");
    auto& central = model();
    EXPECT_FALSE (central.takeConfigNotice().isEmpty());
    // Saving replaces the refused path with the default, so the model built next has nothing to
    // complain about.
    central.saveConfig();

    CentralModel::resetForTests();
    EXPECT_TRUE (model().takeConfigNotice().isEmpty());
    EXPECT_EQ (model().mPresetFolder, baseFolder().getChildFile ("Presets"));
}
