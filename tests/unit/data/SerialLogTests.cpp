#include "data/SerialLog.h"
#include "data/SerialLogIndex.h"
#include "support/CentralModelFixture.h"
#include "support/FileWrites.h"
#include <unistd.h>

TEST (SerialNumber, FormatsAndParsesTheFiveFields)
{
    struct Case
    {
        SerialFields fields;
        const char* serial;
    };
    // model, day, month, year, index
    const Case cases[] = {
        { { 1, 5, 1, 2010, 1 }, "01051201" }, // an HR-310 on 5 January 2010
        { { 2, 31, 12, 2023, 255 }, "021FCFFF" }, // a KS-640 on the last day that fits
        { { 3, 15, 3, 2011, 10 }, "030F330A" },
        { { 4, 1, 10, 2008, 16 }, "0401A010" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (formatSerial (c.fields), c.serial);
        const auto parsed = parseSerial (c.serial);
        ASSERT_TRUE (parsed.has_value()) << c.serial;
        EXPECT_TRUE (*parsed == c.fields) << c.serial;
    }

    // The year field has four bits: 2024 needs a fifth digit, which no device takes.
    EXPECT_EQ (formatSerial ({ 3, 1, 1, 2024, 1 }), "030111001"); // year digit "10"

    for (const char* text : { "", "0105120", "010512011", "0105120G", "FFFF FFF" })
        EXPECT_FALSE (parseSerial (text).has_value()) << text;

    // Read as the bits lie, whatever they name.
    const auto blank = parseSerial ("FFFFFFFF");
    ASSERT_TRUE (blank.has_value());
    EXPECT_TRUE ((*blank == SerialFields { 255, 255, 15, 2023, 255 }));
}

TEST (SerialLogFile, IsNamedByModelAndDay)
{
    const juce::File folder ("/logs/Serial_Logs");
    EXPECT_EQ (SerialLog::getFolder (juce::File ("/logs")), folder);

    EXPECT_EQ (SerialLog::getFile (folder, DeviceModel::Pello, 15, 3, 2011),
               folder.getChildFile ("Corvane_Pello/seriallog_0F33_2011_3_15.xml"));
    EXPECT_EQ (SerialLog::getFile (folder, DeviceModel::HR310, 31, 12, 2023),
               folder.getChildFile ("Corvane_HR-310/seriallog_1FCF_2023_12_31.xml"));
    EXPECT_EQ (SerialLog::getFile (folder, DeviceModel::KS640, 1, 1, 2008).getParentDirectory().getFileName(), "Corvane_KS-640");
    EXPECT_EQ (SerialLog::getFile (folder, DeviceModel::Orlo, 1, 1, 2008).getParentDirectory().getFileName(), "Corvane_Orlo");
}

class SerialLogTest : public ::testing::Test
{
protected:
    juce::File logFile() const { return mFolder.getFolder().getChildFile ("Corvane_Pello/seriallog_0F33_2011_3_15.xml"); }

    TemporaryFolder mFolder;
};

TEST_F (SerialLogTest, KeepsEverySerialOfTheDayAndOffersTheNextIndex)
{
    auto log = SerialLog::read (logFile());
    EXPECT_TRUE (log.isReadable());
    EXPECT_EQ (log.getNextIndex(), 1);

    // Written out of order: the next index follows the highest.
    for (int index : { 1, 3, 2 })
    {
        auto day = SerialLog::read (logFile());
        const auto serial = formatSerial ({ 3, 15, 3, 2011, index });
        ASSERT_TRUE (day.record (serial, SerialLog::Status::Sent, index));
        ASSERT_TRUE (writeLog (day)); // the model's folder is made on the way
    }

    auto day = SerialLog::read (logFile());
    EXPECT_EQ (day.getNextIndex(), 4);
    EXPECT_EQ (day.getEntryCount(), 3);

    // The confirmation changes the status of the entry and adds none.
    ASSERT_TRUE (day.record ("030F3303", SerialLog::Status::Confirmed, 3));
    ASSERT_TRUE (writeLog (day));

    const auto text = logFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TelvoSerialLog"));
    EXPECT_EQ (xml->getIntAttribute ("Version"), 2);
    ASSERT_EQ (xml->getNumChildElements(), 1);
    const auto* serials = xml->getChildByName ("Serials");
    ASSERT_NE (serials, nullptr);

    const char* values[] = { "030F3301", "030F3303", "030F3302" };
    const int statuses[] = { 0, 1, 0 };
    const int indexes[] = { 1, 3, 2 };
    ASSERT_EQ (serials->getNumChildElements(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto* entry = serials->getChildElement (i);
        EXPECT_TRUE (entry->hasTagName ("Serial"));
        EXPECT_EQ (entry->getStringAttribute ("value"), values[i]);
        EXPECT_EQ (entry->getIntAttribute ("status"), statuses[i]);
        EXPECT_EQ (entry->getIntAttribute ("index"), indexes[i]);
    }
}

TEST_F (SerialLogTest, AddsItsEntriesToALogWrittenElsewhere)
{
    // A log without "Serials", and one whose other content must survive.
    ASSERT_TRUE (logFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (logFile().replaceWithText ("<TelvoSerialLog Version=\"2\"><Note text=\"kept\"/></TelvoSerialLog>"));

    auto log = SerialLog::read (logFile());
    EXPECT_EQ (log.getNextIndex(), 1);
    ASSERT_TRUE (log.record ("030F3301", SerialLog::Status::Sent, 1));
    ASSERT_TRUE (writeLog (log));

    const auto xml = juce::parseXML (logFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByName ("Note"), nullptr);
    ASSERT_NE (xml->getChildByName ("Serials"), nullptr);
    EXPECT_EQ (xml->getChildByName ("Serials")->getNumChildElements(), 1);
    EXPECT_EQ (SerialLog::read (logFile()).getStatus ("030F3301"), SerialLog::Status::Sent);
}

TEST_F (SerialLogTest, AnUnreadableLogIsNeverRewritten)
{
    ASSERT_TRUE (logFile().getParentDirectory().createDirectory().wasOk());
    const char* unreadable[] = {
        "<TelvoSerialLog Version=\"2\"><Serials><Serial value=\"030F3301\" index=\"1\"",
        "<OtherRoot/>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><TelvoSerialLog/>",
    };

    for (const char* content : unreadable)
    {
        ASSERT_TRUE (logFile().replaceWithText (content));
        auto log = SerialLog::read (logFile());
        EXPECT_FALSE (log.isReadable()) << content;
        EXPECT_TRUE (log.getError().isNotEmpty()) << content;
        EXPECT_EQ (log.getNextIndex(), 1) << content;
        EXPECT_FALSE (log.record ("030F3302", SerialLog::Status::Sent, 2));
        EXPECT_FALSE (log.toFileWrite().has_value());
        EXPECT_EQ (logFile().loadFileAsString(), content);
    }
}

TEST_F (SerialLogTest, IndexesFromOutsideStayInTheDailyRange)
{
    ASSERT_TRUE (logFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (logFile().replaceWithText ("<TelvoSerialLog Version=\"2\"><Serials>"
                                            "<Serial value=\"a\" status=\"0\" index=\"-7\"/>"
                                            "<Serial value=\"b\" status=\"0\" index=\"99999999999999999999\"/>"
                                            "</Serials></TelvoSerialLog>"));
    // A day whose last index is taken has no next index a device could take.
    EXPECT_EQ (SerialLog::read (logFile()).getNextIndex(), 256);
}

TEST_F (SerialLogTest, EveryEntryCountsForTheNextIndexWhereverItStandsByIndexAndBySerial)
{
    ASSERT_TRUE (logFile().getParentDirectory().createDirectory().wasOk());

    struct Case
    {
        const char* body;
        int next;
    };

    const Case cases[] = {
        { "<Serials><Serial index=\"2\"/></Serials><Serials><Serial index=\"9\"/></Serials>", 10 },
        { "<Serials><Serial index=\"3\"/></Serials><Serial index=\"7\"/>", 8 },
        { "<Other><Serials><Serial index=\"5\"/></Serials></Other>", 6 },
        { "<Serials><Serial index=\"4\"><Serial index=\"6\"/></Serial></Serials>", 7 },
        // Index and serial disagree (a log edited by hand): the higher counts. The serial holds
        // index 5, its attribute says 1: index 5 is taken.
        { "<Serials><Serial value=\"030F3305\" status=\"1\" index=\"1\"/></Serials>", 6 },
        { "<Serials><Serial value=\"030F3302\" status=\"0\" index=\"9\"/></Serials>", 10 },
        { "<Serials><Serial value=\"030F3301\" index=\"1\"/><Serial value=\"030F330C\" status=\"0\"/></Serials>", 13 },
        // Digits in lower case and blanks around them are the same number.
        { "<Serials><Serial value=\" 030f33a0 \" status=\"1\" index=\"2\"/></Serials>", 161 },
        // Merged from a log of another day or model: its index is taken here too.
        { "<Serials><Serial value=\"0110A207\" status=\"1\" index=\"3\"/></Serials>", 8 },
        // A value that is no serial leaves the attribute alone.
        { "<Serials><Serial value=\"030F33\" index=\"4\"/><Serial value=\"zz\" index=\"2\"/></Serials>", 5 },
        { "<Serials><Serial value=\"030F33FF\" status=\"1\" index=\"1\"/></Serials>", 256 },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (logFile().replaceWithText ("<TelvoSerialLog Version=\"2\">" + juce::String (c.body) + "</TelvoSerialLog>"));
        EXPECT_EQ (SerialLog::read (logFile()).getNextIndex(), c.next) << c.body;
    }
}

TEST_F (SerialLogTest, AFailedWriteLeavesTheOldLog)
{
    auto log = SerialLog::read (logFile());
    ASSERT_TRUE (log.record ("030F3301", SerialLog::Status::Sent, 1));
    ASSERT_TRUE (writeLog (log));
    const auto before = logFile().loadFileAsString();

    // The folder cannot be written any more.
    ASSERT_TRUE (logFile().getParentDirectory().setReadOnly (true));
    auto again = SerialLog::read (logFile());
    ASSERT_TRUE (again.record ("030F3302", SerialLog::Status::Sent, 2));
    const bool written = writeLog (again);
    logFile().getParentDirectory().setReadOnly (false);

    if (geteuid() != 0) // root writes anyway
    {
        EXPECT_FALSE (written);
    }
    if (! written)
    {
        EXPECT_EQ (logFile().loadFileAsString(), before);
    }
}

TEST_F (SerialLogTest, TheIndexHoldsEverySerialWhereverItIsFiledAndFollowsWhatIsWritten)
{
    const auto folder = mFolder.getFolder();
    const auto write = [] (const juce::File& file, const juce::String& entries)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("<TelvoSerialLog Version=\"2\"><Serials>" + entries + "</Serials></TelvoSerialLog>"));
    };

    // 15 March 2011's Pello log holds a serial of the 16th, merged from another machine; the
    // HR-310 folder holds a Pello serial; an unreadable log and a file of another name are
    // passed over.
    const auto pello15 = SerialLog::getFile (folder, DeviceModel::Pello, 15, 3, 2011);
    const auto hr = SerialLog::getFile (folder, DeviceModel::HR310, 2, 1, 2010);
    write (pello15, "<Serial value=\"030F3301\" status=\"1\" index=\"1\"/><Serial value=\"03103304\" status=\"0\" index=\"2\"/>");
    write (hr, "<Serial value=\"01021201\" status=\"1\" index=\"1\"/><Serial value=\"030F3307\" status=\"1\" index=\"2\"/>");
    write (pello15.getSiblingFile ("notes.xml"), "<Serial value=\"03103309\" status=\"1\" index=\"9\"/>");
    ASSERT_TRUE (pello15.getSiblingFile ("seriallog_1033_2011_3_16.xml").replaceWithText ("<TelvoSerialLog><Serials><Serial value=\"03103305\""));

    struct Case
    {
        const char* serial;
        bool held;
    };

    const Case cases[] = {
        { "030F3301", true },
        { "03103304", true },
        { "030f3307", true },
        { " 01021201 ", true },
        { "03103305", false }, // only in the unreadable log
        { "03103309", false }, // not a serial log
        { "030F3302", false },
    };

    auto index = SerialLogIndex::read (folder);
    for (const auto& c : cases)
        EXPECT_EQ (index.holds (c.serial), c.held) << c.serial;

    // Each day's next index, or why its log cannot be read; a day without a log starts at 1.
    const auto unreadable = pello15.getSiblingFile ("seriallog_1033_2011_3_16.xml");
    EXPECT_EQ (index.getNextIndex (pello15), 5);
    EXPECT_EQ (index.getNextIndex (hr), 8); // 030F3307 holds index 7
    EXPECT_TRUE (index.getError (hr).isEmpty());
    EXPECT_TRUE (index.getError (unreadable).isNotEmpty());
    EXPECT_EQ (index.getNextIndex (SerialLog::getFile (folder, DeviceModel::Orlo, 1, 1, 2012)), 1);

    // Read once: the files may change, the index follows only the logs it is given.
    ASSERT_TRUE (pello15.deleteFile());
    EXPECT_TRUE (index.holds ("030F3301"));
    auto day = SerialLog::read (hr);
    ASSERT_TRUE (day.record ("030F3308", SerialLog::Status::Sent, 3));
    index.update (day);
    EXPECT_TRUE (index.holds ("030F3308"));
    EXPECT_EQ (index.getNextIndex (hr), 9);
    index.update (SerialLog::read (hr));
    EXPECT_FALSE (index.holds ("030F3308"));

    EXPECT_FALSE (SerialLogIndex::read (folder.getChildFile ("missing")).holds ("030F3301"));
}
