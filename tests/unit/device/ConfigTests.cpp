/*
 * Drives the central model's settings file, Telvo.cfg, with real files in the fixture's base
 * folder: first-start defaults, settings read back, unreadable files set aside, failed or
 * unconfirmed writes, and per-device flags. The model reads the file while it is built, so a test
 * puts the file, or whatever blocks it, in place before its first model() call. Saves reach the
 * disk in the background, so filesWritten has to come between a save and a look at the file,
 * unless the model is destroyed or the test controls the disk syncs itself. Problems come back as
 * text from takeConfigNotice, which hands each one over once.
 */
#include "support/CentralModelFixture.h"
#include "support/DiskSyncs.h"
#include "support/FileWrites.h"
#include "support/MessageLoopWaits.h"

namespace
{
class ConfigTest : public CentralModelFixture
{
protected:
    juce::File configFile() const { return baseFolder().getChildFile ("Telvo.cfg"); }

    // Parses what is on disk at this moment, so a save still under way may not show. The result is
    // null when the file is missing or is not well-formed XML.
    std::unique_ptr<juce::XmlElement> readConfig() const { return juce::parseXML (configFile()); }

    // Must run before the test's first model() call, or the model has already started from
    // defaults. A failed ASSERT in here ends only this helper: the failure is recorded, but the
    // calling test goes on.
    void writeConfig (const juce::String& text) const
    {
        baseFolder().createDirectory();
        ASSERT_TRUE (configFile().replaceWithText (text));
    }
};
} // namespace

TEST_F (ConfigTest, FirstStartWritesDefaultsAndCreatesFolders)
{
    // Building the model is what creates the folders and sets off the first save; the test asks
    // for neither.
    auto& central = model();

    EXPECT_TRUE (baseFolder().getChildFile ("Binaries").isDirectory());
    EXPECT_TRUE (baseFolder().getChildFile ("Presets").isDirectory());
    EXPECT_TRUE (baseFolder().getChildFile ("Impulses").isDirectory());
    // With no file to name a user impulse folder, it starts out the same as the factory one.
    EXPECT_EQ (central.mUserImpulseFolder, central.mFactoryImpulseFolder);
    EXPECT_EQ (central.mFactoryPresetFolder, baseFolder().getChildFile ("Presets/Factory Corvane Pello"));

    ASSERT_TRUE (filesWritten (central));
    auto xml = readConfig();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Telvo"));
    EXPECT_EQ (xml->getIntAttribute ("Version"), 2);
    ASSERT_NE (xml->getChildByName ("UpdateAlert"), nullptr);
    EXPECT_EQ (xml->getChildByName ("UpdateAlert")->getIntAttribute ("value"), 1);
    // Advanced mode is stored by the element being there, not by a value, so off means no element
    // at all.
    EXPECT_EQ (xml->getChildByName ("Advanced"), nullptr);
    EXPECT_TRUE (central.mUpdateAlert);
    EXPECT_FALSE (central.mAdvancedMode);

    // The first write happens before the folders exist: no paths yet. The next save has them.
    EXPECT_EQ (xml->getChildByName ("PresetFolder"), nullptr);
    central.saveConfig();
    ASSERT_TRUE (filesWritten (central));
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
    // Each setting differs from its first-start default (Advanced present, alert 0 instead of 1, a
    // folder other than Presets), so a model that ignored the file would fail the checks below.
    // HandMade is made up here: a save has to carry over elements the model has no use for.
    writeConfig ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><Advanced/><UpdateAlert value=\"0\"/>"
                 "<PresetFolder Path=\""
                 + chosen.getFullPathName() + "\"/><HandMade note=\"keep\"/></Telvo>");

    auto& central = model();
    EXPECT_TRUE (central.mAdvancedMode);
    EXPECT_FALSE (central.mUpdateAlert);
    EXPECT_EQ (central.mPresetFolder, chosen);

    central.saveConfig();
    ASSERT_TRUE (filesWritten (central));
    auto xml = readConfig();
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByName ("Advanced"), nullptr);
    EXPECT_EQ (xml->getChildByName ("UpdateAlert")->getIntAttribute ("value"), 0);
    ASSERT_NE (xml->getChildByName ("HandMade"), nullptr);
    EXPECT_EQ (xml->getChildByName ("HandMade")->getStringAttribute ("note"), "keep");
}

TEST_F (ConfigTest, UnreadableFilesAreSetAsideTheDefaultsWrittenAndTheUserToldOnce)
{
    // 30,000 opening tags, 90,000 characters, with none closed: a parser that calls itself once
    // per level would go 30,000 calls deep.
    std::string deep;
    for (int i = 0; i < 30000; ++i)
        deep += "<a>";

    // Some cases carry settings that must not leak through: the cut-off second one says alert 0
    // and the Other one has Advanced, yet the model has to show alert on and advanced off. The
    // Other case is well-formed XML and is refused for its root name alone.
    const std::string contents[] = {
        "",
        "<Telvo Version=\"2\"><UpdateAlert value=\"0\"",
        "\x01\x02 not xml",
        "<Other><Advanced/></Other>",
        "<Telvo><Advanced/>" + deep + "</Telvo>",
        "<Telvo><?b?>c</Telvo>", // the toolkit's parser loops for ever on this one
        "<Telvo><a -->" + std::string (4096, '\xFF'), // and reads past its buffer on this one
    };

    for (const auto& content : contents)
    {
        // The first 40 characters are enough to tell the cases apart without printing 90,000 of
        // them on a failure.
        SCOPED_TRACE (content.substr (0, 40));
        // The old model goes before its folder does, because a model saves Telvo.cfg as it goes
        // and could put a file back into the emptied folder.
        CentralModel::resetForTests();
        baseFolder().deleteRecursively();
        ASSERT_TRUE (baseFolder().createDirectory());
        {
            // FileOutputStream appends to a file that exists, so the emptied folder is what makes
            // the content exact. The inner scope closes the stream, and so flushes it, before the
            // model opens the file. Raw bytes are written because 0xFF is not valid UTF-8 text.
            juce::FileOutputStream out (configFile());
            ASSERT_TRUE (out.openedOk() && out.write (content.data(), content.size()));
        }

        auto& central = model();
        EXPECT_TRUE (central.mUpdateAlert);
        EXPECT_FALSE (central.mAdvancedMode);
        EXPECT_EQ (central.mPresetFolder, baseFolder().getChildFile ("Presets"));

        const auto aside = baseFolder().getChildFile ("Telvo.cfg.unreadable");
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        // Compared byte for byte: setting a file aside must not convert or shorten what the user
        // had.
        EXPECT_EQ (std::string (static_cast<const char*> (kept.getData()), kept.getSize()), content);

        ASSERT_TRUE (filesWritten (central));
        auto xml = readConfig();
        ASSERT_NE (xml, nullptr) << "the defaults were written";
        EXPECT_TRUE (xml->hasTagName ("Telvo"));

        // Taking the notice also clears it, so it is kept in a variable for both checks, and the
        // second take finds nothing.
        const auto notice = central.takeConfigNotice();
        EXPECT_TRUE (notice.contains ("Telvo.cfg could not be read")) << notice;
        EXPECT_TRUE (notice.contains (aside.getFullPathName())) << notice;
        EXPECT_TRUE (central.takeConfigNotice().isEmpty());
    }
}

TEST_F (ConfigTest, AnOlderUnreadableCopyIsKept)
{
    writeConfig ("first");
    // Both earlier names are taken, the plain one and .2, so the new copy has to go to .3 and
    // neither older file may change.
    ASSERT_TRUE (baseFolder().getChildFile ("Telvo.cfg.unreadable").replaceWithText ("older"));
    ASSERT_TRUE (baseFolder().getChildFile ("Telvo.cfg.unreadable.2").replaceWithText ("older still"));

    const auto notice = model().takeConfigNotice();

    EXPECT_EQ (baseFolder().getChildFile ("Telvo.cfg.unreadable").loadFileAsString(), "older");
    EXPECT_EQ (baseFolder().getChildFile ("Telvo.cfg.unreadable.3").loadFileAsString(), "first");
    EXPECT_TRUE (notice.contains ("Telvo.cfg.unreadable.3")) << notice;
}

TEST_F (ConfigTest, AFileThatCannotBeWrittenIsToldOnceAndSavesSayTheyFailed)
{
    // A folder in the way of Telvo.cfg stops the write whoever runs the test, root included.
    baseFolder().getChildFile ("Telvo.cfg/keep").create();

    auto& central = model();
    // True here although the write failed: it tells that no write is still pending, not that the
    // writes succeeded.
    ASSERT_TRUE (filesWritten (central));
    const auto notice = central.takeConfigNotice();
    EXPECT_TRUE (notice.contains ("Telvo.cfg could not be written")) << notice;

    // Two more saves run into the same folder, one asked for directly and one set off by a flag.
    // Neither may raise the notice again, since it was taken above.
    central.saveConfig();
    central.setConfigFlag ("HR3101001");
    ASSERT_TRUE (filesWritten (central));
    EXPECT_TRUE (central.takeConfigNotice().isEmpty());

    // With the obstacle gone the same model must write again; an earlier failure may not switch
    // saving off.
    ASSERT_TRUE (baseFolder().getChildFile ("Telvo.cfg").deleteRecursively());
    EXPECT_TRUE (central.saveConfig());
    ASSERT_TRUE (filesWritten (central));
    EXPECT_NE (readConfig(), nullptr);
}

TEST_F (ConfigTest, DeviceFlags)
{
    auto& central = model();
    EXPECT_EQ (central.getConfigFlag ("01001001"), 0);

    central.setConfigFlag ("HR3101001");
    // Setting the same flag twice is deliberate: the count below has to stay at 1.
    central.setConfigFlag ("HR3101001");
    central.setConfigFlag ("01001002");

    // Read from what is being written, before the disk has it, then from the file.
    EXPECT_EQ (central.getConfigFlag ("HR3101001"), 1);
    EXPECT_EQ (central.getConfigFlag ("01001002"), 1);
    ASSERT_TRUE (filesWritten (central));
    EXPECT_EQ (central.getConfigFlag ("HR3101001"), 1);

    auto xml = readConfig();
    int count = 0;
    // Counts by hand because getChildByName returns the first match and would hide a duplicate.
    for (auto* child : xml->getChildIterator())
        count += child->hasTagName ("HR3101001") ? 1 : 0;
    EXPECT_EQ (count, 1);

    // Serials that are not letters and digits never become element names.
    for (auto serial : { "", "../x", "a b", "<x>", "x=\"1\"", "A-1" })
    {
        // The serial would become an element name, so "<x>" or "a b" would break the document.
        // "A-1" is a legal XML name and is refused all the same, because the rule is letters and
        // digits only. A refused serial is dropped quietly and reads as 0.
        central.setConfigFlag (serial);
        EXPECT_EQ (central.getConfigFlag (serial), 0) << serial;
    }

    ASSERT_TRUE (filesWritten (central));
    xml = readConfig();
    ASSERT_NE (xml, nullptr) << "the file stays valid XML";
}

TEST_F (ConfigTest, ConfigurationIsSavedWhenTheModelIsDestroyed)
{
    // Changed without a call to saveConfig, so it is left to the model's destruction to store the
    // value.
    model().mUpdateAlert = false;
    // Has to finish the write before it returns, as the file is read straight afterwards with no
    // wait.
    CentralModel::destroyInstance();

    auto xml = readConfig();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("UpdateAlert")->getIntAttribute ("value"), 0);
}

TEST_F (ConfigTest, EverySaveIsWrittenOffTheMessageThread)
{
    const auto chosen = baseFolder().getChildFile ("Chosen presets");
    CentralModel::setFolderChooser ([&chosen] (const juce::String&, const juce::File&)
                                    { return chosen; });

    // One way of causing a save, paired with a check on the parsed file that this particular save
    // has arrived.
    struct Save
    {
        const char* what;
        std::function<void (CentralModel&)> save;
        std::function<bool (const juce::XmlElement&)> written;
    };
    const Save saves[] = {
        { "the defaults at the first start", [] (CentralModel&) {}, [] (const juce::XmlElement& xml)
          { return xml.getChildByName ("UpdateAlert") != nullptr; } },
        { "a chosen folder", [&chosen] (CentralModel& central)
          {
              chosen.createDirectory();
              central.chooseFolder (FolderChoice::Presets); },
          [&chosen] (const juce::XmlElement& xml)
          { return xml.getChildByName ("PresetFolder")->getStringAttribute ("Path") == chosen.getFullPathName(); } },
        { "a device flag", [] (CentralModel& central)
          { central.setConfigFlag ("HR3101001"); },
          [] (const juce::XmlElement& xml)
          { return xml.getChildByName ("HR3101001") != nullptr; } },
        { "the update-alert flag", [] (CentralModel& central)
          {
              central.mUpdateAlert = false;
              central.saveConfig(); },
          [] (const juce::XmlElement& xml)
          { return xml.getChildByName ("UpdateAlert")->getIntAttribute ("value") == 0; } },
    };

    // The model is built under the held disk: its first save is the first case.
    auto syncs = std::make_unique<DiskSyncs>();
    for (const auto& save : saves)
    {
        SCOPED_TRACE (save.what);
        auto& central = model();
        save.save (central);

        // In place once the flusher has renamed it; the message thread goes on while the
        // folder's sync is held.
        EXPECT_TRUE (syncs->messagesFlowWhileHeld());
        // Read while the sync is still held: the new content is already there under its final name
        // before the disk has confirmed it.
        auto xml = readConfig();
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (save.written (*xml));

        syncs->open();
        // Waits for both conditions, the file listed as synced and no sync still held, so that the
        // thread check below looks at a finished sync.
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return syncs->getSynced().contains (configFile()) && ! syncs->isHolding(); }));
        EXPECT_FALSE (syncs->wasOnMessageThread());
        EXPECT_TRUE (central.takeConfigNotice().isEmpty());
        // Reset first, because a plain assignment would build the new DiskSyncs while the old one
        // still stands.
        syncs.reset();
        syncs = std::make_unique<DiskSyncs>();
    }

    // The chooser refers to the local folder variable, so it is removed before that goes out of
    // scope.
    CentralModel::setFolderChooser (nullptr);
}

TEST_F (ConfigTest, AWriteTheDiskDoesNotConfirmIsToldOnce)
{
    // Set up before model() is called, since the first save starts while the model is built. The
    // syncs are opened so that none is held, and then made to fail for this one file.
    DiskSyncs syncs;
    syncs.open();
    syncs.fail (configFile());

    // The defaults written at the first start, then saves the disk keeps refusing.
    auto& central = model();
    juce::String notice;
    // The condition stores the notice as it takes it; asking again after the wait would find it
    // already gone.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return (notice = central.takeConfigNotice()).isNotEmpty(); }));
    EXPECT_TRUE (notice.contains ("Telvo.cfg was written")) << notice;
    EXPECT_TRUE (notice.contains ("the disk did not confirm it")) << notice;
    EXPECT_TRUE (notice.contains (baseFolder().getFullPathName())) << notice;
    EXPECT_NE (readConfig(), nullptr) << "in place all the same";

    // Told once: neither this save nor the last one, which waits for the disk, says it again.
    EXPECT_TRUE (central.saveConfig());
    EXPECT_TRUE (CentralModel::destroyInstance().isEmpty());
    EXPECT_FALSE (syncs.wasOnMessageThread());
}
