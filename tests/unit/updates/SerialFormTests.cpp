#include "device/Clock.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceRecords.h"
#include "support/CentralModelFixture.h"
#include "support/DiskSyncs.h"
#include "support/FileWrites.h"
#include "support/IdleWriter.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "updates/UpdateSerialComponent.h"

namespace
{
juce::String french (const char* utf8)
{
    return juce::String::fromUTF8 (utf8);
}

const juce::String IndexGap = "Index non conforme";
const juce::String IndexTaken = french (u8"Numero déja existant");

/** A reader that no device opens: the test gives it the strings of one. */
class StandInReader : public DeviceReaderThread
{
public:
    using DeviceReader::setDeviceStrings;
};

/** The form over a blank Pello, on 15 March 2011 unless a test says otherwise, with a writer and
    a reader that run no thread: the form only reads and fills their mailboxes and flags. */
class SerialFormTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        setToday (15, 3, 2011);
        Clock::setSourcesForTests ([this]
                                   { return mNowMs; },
                                   [this]
                                   { return mToday; });
        model().setSerial (BlankSerial);
        model().mDeviceModel = DeviceModel::Pello;
        model().mDeviceMode = DeviceMode::Normal;
        mReader.mDeviceOpen = true;
        mReader.mFirstReportTime = mNowMs;
        mWriter.mDeviceOpen = true;
        // Telvo.cfg's first save is done: the disk a test holds holds only the form's logs.
        ASSERT_TRUE (filesWritten (model()));
    }

    void TearDown() override
    {
        mForm = nullptr;
        CentralModelFixture::TearDown();
    }

    void setToday (int day, int month, int year) { mToday = juce::Time (year, month - 1, day, 12, 0); }

    UpdateSerialComponent& form()
    {
        if (mForm == nullptr)
            mForm = std::make_unique<UpdateSerialComponent> (PageContext (
                model(), [this]() -> DeviceWriter*
                { return &mWriter; },
                [this]() -> DeviceReader*
                { return &mReader; },
                mMessages));
        return *mForm;
    }

    juce::File logOf (int day, int month, int year)
    {
        return SerialLog::getFile (SerialLog::getFolder (baseFolder()), DeviceModel::Pello, day, month, year);
    }

    void logIndexes (int day, int month, int year, std::initializer_list<int> indexes)
    {
        auto log = SerialLog::read (logOf (day, month, year));
        for (int index : indexes)
            ASSERT_TRUE (log.record (formatSerial ({ 3, day, month, year, index }), SerialLog::Status::Sent, index));
        ASSERT_TRUE (writeLog (log));
    }

    /** Types over the editor's text as the user would, then lets its change message arrive. */
    void type (const juce::String& text)
    {
        auto& editor = form().getSerialEditor();
        editor.selectAll();
        editor.insertTextAtCaret (text);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** Clicks Send as the user does, and lets the click arrive. */
    void send (UpdateSerialComponent& f)
    {
        f.getSendButton().triggerClick();
        EXPECT_TRUE (runPendingMessages());
    }

    void goManual()
    {
        form().getManualButton().setToggleState (true, juce::sendNotificationSync);
    }

    juce::int64 mNowMs = 100000;
    juce::Time mToday;
    RecordingMessageService mMessages;
    IdleWriter mWriter;
    StandInReader mReader;
    std::unique_ptr<UpdateSerialComponent> mForm;
};
} // namespace

TEST_F (SerialFormTest, AutomaticModeOffersTodaysNextSerialForTheConnectedModel)
{
    logIndexes (15, 3, 2011, { 1, 3, 2 });
    auto& f = form();

    EXPECT_EQ (f.getWidth(), 500);
    EXPECT_EQ (f.getHeight(), 300);
    EXPECT_EQ (f.getNextIndex(), 4);
    EXPECT_EQ (f.getSerialText(), "030F3304");
    EXPECT_EQ (f.getDeviceBox().getText(), "Corvane Pello");
    EXPECT_EQ (f.getMonthBox().getText(), "mars");
    EXPECT_EQ (f.getYearBox().getText(), "2011");
    EXPECT_EQ (f.getInfoText(), "");
    EXPECT_TRUE (f.isSendEnabled());
    EXPECT_EQ (f.getSendButton().getButtonText(), french (u8"Ecrire le numéro"));

    for (auto* box : { &f.getDeviceBox(), &f.getDayBox(), &f.getMonthBox(), &f.getYearBox(), &f.getIndexBox() })
        EXPECT_FALSE (box->isEnabled());
    EXPECT_FALSE (f.getSerialEditor().isEnabled());

    // Years run from 2008 to next year.
    EXPECT_EQ (f.getYearBox().getItemText (0), "2008");
    EXPECT_EQ (f.getYearBox().getItemId (0), 1);
    EXPECT_EQ (f.getYearBox().getItemText (f.getYearBox().getNumItems() - 1), "2012");

    // Send shows only while a blank device is open, by the writer too (as it opens, the writer
    // clears a serial queued before), and has reported (the time of its first report tells its
    // link from a later one).
    f.timerCallback (UpdateSerialComponent::ShowSendTimer);
    EXPECT_TRUE (f.isSendShown());
    mWriter.mDeviceOpen = false;
    f.timerCallback (UpdateSerialComponent::ShowSendTimer);
    EXPECT_FALSE (f.isSendShown());
    mWriter.mDeviceOpen = true;
    mReader.mDeviceOpen = false;
    f.timerCallback (UpdateSerialComponent::ShowSendTimer);
    EXPECT_FALSE (f.isSendShown());
    mReader.mDeviceOpen = true;
    mReader.mFirstReportTime = 0;
    f.timerCallback (UpdateSerialComponent::ShowSendTimer);
    EXPECT_FALSE (f.isSendShown());
}

TEST_F (SerialFormTest, TypedSerialsAreReadBackAndChecked)
{
    logIndexes (15, 3, 2011, { 1, 3, 2 });
    logIndexes (16, 3, 2011, { 1, 2, 3, 4, 5 });
    goManual();
    auto& f = form();
    ASSERT_TRUE (f.getSerialEditor().isEnabled());

    struct Case
    {
        const char* typed;
        const char* shown; // what the editor takes
        juce::String info;
        bool send;
        int index; // selected in the index box; 0 cleared
    };
    const Case cases[] = {
        { "0305", "0305", IndexTaken, false, 0 }, // too short: every box cleared
        { "030F3302", "030F3302", IndexTaken, false, 2 },
        { "030F3304", "030F3304", "", true, 4 },
        { "030F3306", "030F3306", IndexGap, true, 6 }, // a gap warns but may be sent
        { "010F3304", "010F3304", "", false, 4 }, // an HR-310 serial on a Pello
        { "03103305", "03103305", IndexTaken, false, 5 }, // the typed day's own log counts
        { "03103306", "03103306", "", true, 6 },
        { "030F3401", "030F3401", "", true, 1 }, // a day with no log yet
        { "03323301", "03323301", "Date non conforme", false, 1 }, // day 50
        { "030f3304", "0303304", IndexTaken, false, 0 }, // lower case is not taken
        { "030F3304FF", "030F3304", "", true, 4 }, // eight characters at most
    };

    for (const auto& c : cases)
    {
        type (c.typed);
        EXPECT_EQ (f.getSerialText(), c.shown) << c.typed;
        EXPECT_EQ (f.getInfoText(), c.info) << c.typed;
        EXPECT_EQ (f.isSendEnabled(), c.send) << c.typed;
        EXPECT_EQ (f.getIndexBox().getSelectedId(), c.index) << c.typed;
    }

    type ("0305");
    for (auto* box : { &f.getDeviceBox(), &f.getDayBox(), &f.getMonthBox(), &f.getYearBox(), &f.getIndexBox() })
        EXPECT_EQ (box->getSelectedId(), 0);

    type ("02101201");
    EXPECT_EQ (f.getDeviceBox().getSelectedId(), 2);
    EXPECT_EQ (f.getDayBox().getSelectedId(), 16);
    EXPECT_EQ (f.getMonthBox().getSelectedId(), 1);
    EXPECT_EQ (f.getYearBox().getText(), "2010");
}

TEST_F (SerialFormTest, ChosenDatesSelectTheirOwnLog)
{
    logIndexes (16, 3, 2011, { 1, 2 });
    goManual();
    auto& f = form();
    EXPECT_EQ (f.getSerialText(), "030F3301");

    f.getDayBox().setSelectedId (16, juce::sendNotificationSync);
    EXPECT_EQ (f.getNextIndex(), 3);
    EXPECT_EQ (f.getSerialText(), "03103303");

    f.getIndexBox().setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (f.getSerialText(), "03103307");
    EXPECT_EQ (f.getInfoText(), IndexGap);

    // Back to automatic: today's date and next index again. Manuel, turned off on the way, does
    // nothing of its own.
    f.getAutomaticButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (f.getSerialEditor().isEnabled());
    EXPECT_EQ (f.getSerialText(), "030F3301");
    EXPECT_TRUE (f.isSendEnabled());
    EXPECT_FALSE (f.getDayBox().isEnabled());
}

TEST_F (SerialFormTest, TodayPast2023AsksForADateChosenByHand)
{
    setToday (17, 12, 2026);
    auto& f = form();
    EXPECT_EQ (f.getSerialText(), "0311C1201");
    EXPECT_FALSE (f.isSendEnabled());
    EXPECT_TRUE (f.getInfoText().contains ("2023")) << f.getInfoText();
    EXPECT_TRUE (f.getInfoText().contains ("Manuel")) << f.getInfoText();

    goManual();
    f.getYearBox().setSelectedId (2025 - 2007, juce::sendNotificationSync);
    EXPECT_EQ (f.getSerialText(), "0311C1101");
    EXPECT_FALSE (f.isSendEnabled());
    EXPECT_TRUE (f.getInfoText().contains ("2023")) << f.getInfoText();

    f.getYearBox().setSelectedId (2023 - 2007, juce::sendNotificationSync);
    EXPECT_EQ (f.getSerialText(), "0311CF01");
    EXPECT_TRUE (f.isSendEnabled());
}

TEST_F (SerialFormTest, AnUnreadableLogBlocksSendAndIsToldOnce)
{
    const auto file = logOf (15, 3, 2011);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText ("<TelvoSerialLog Version=\"2\"><Serials>"));

    auto& f = form();
    EXPECT_EQ (f.getSerialText(), "030F3301");
    EXPECT_FALSE (f.isSendEnabled());
    EXPECT_TRUE (f.getInfoText().startsWith ("Journal illisible")) << f.getInfoText();

    f.timerCallback (UpdateSerialComponent::ShowSendTimer);
    f.getAutomaticButton().setToggleState (false, juce::dontSendNotification);
    goManual();
    f.timerCallback (UpdateSerialComponent::ShowSendTimer);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains (file.getFullPathName()));

    // Another day's log is fine.
    f.getDayBox().setSelectedId (14, juce::sendNotificationSync);
    EXPECT_TRUE (f.isSendEnabled());
    EXPECT_EQ (file.loadFileAsString(), "<TelvoSerialLog Version=\"2\"><Serials>");
}

TEST_F (SerialFormTest, SendRecordsTheSerialFirstThenWaitsForTheDevice)
{
    logIndexes (15, 3, 2011, { 1 });
    auto& f = form();
    ASSERT_TRUE (f.isSendEnabled());

    send (f);
    ASSERT_TRUE (runMessagesUntil ([&f]
                                   { return f.isWaitingForRestart(); }));

    EXPECT_TRUE (mWriter.hasQueuedReports());
    EXPECT_FALSE (f.isSendEnabled());
    EXPECT_EQ (f.getInfoText(), french (u8"Attente de redémarrage..."));
    mWriter.sendAll();
    auto log = SerialLog::read (logOf (15, 3, 2011));
    EXPECT_EQ (log.getEntryCount(), 2);
    EXPECT_EQ (log.getStatus ("030F3302"), SerialLog::Status::Sent);

    // The new serial becomes the selection once the device has had time to drop off.
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    EXPECT_EQ (model().getSerial(), BlankSerial);
    mNowMs += UpdateSerialComponent::RestartPauseMs;
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    EXPECT_EQ (model().getSerial(), "030F3302");

    // The old connection still stands: its reports confirm nothing.
    model().mDataReceived = true;
    mReader.mFirstReportTime = 1;
    mNowMs += 5000;
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    EXPECT_TRUE (f.isWaitingForRestart());
    EXPECT_EQ (SerialLog::read (logOf (15, 3, 2011)).getStatus ("030F3302"), SerialLog::Status::Sent);

    // The device came back blank: the same serial may be sent again, and stays on record once.
    model().setSerial (BlankSerial);
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    EXPECT_FALSE (f.isWaitingForRestart());
    EXPECT_TRUE (f.isSendEnabled());
    EXPECT_EQ (f.getSerialText(), "030F3302");
    EXPECT_EQ (f.getInfoText(), french (u8"Numéro non écrit : renvoyer"));

    send (f);
    ASSERT_TRUE (runMessagesUntil ([&f]
                                   { return f.isWaitingForRestart(); }));
    EXPECT_EQ (SerialLog::read (logOf (15, 3, 2011)).getEntryCount(), 2);
    mWriter.sendAll();

    // Another device chosen meanwhile ends the wait, so the main component can close the form.
    mNowMs += UpdateSerialComponent::RestartPauseMs;
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    model().setSerial ("01001001");
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    EXPECT_FALSE (f.isWaitingForRestart());
}

TEST_F (SerialFormTest, ALogThatCannotBeWrittenSendsNothing)
{
    auto& f = form();
    ASSERT_TRUE (f.isSendEnabled());

    // A file where the model's folder should be.
    const auto folder = logOf (15, 3, 2011).getParentDirectory();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));

    send (f);
    ASSERT_TRUE (runMessagesUntil ([&f]
                                   { return ! f.isLogWritePending(); }));
    EXPECT_FALSE (mWriter.hasQueuedReports());
    EXPECT_FALSE (f.isWaitingForRestart());
    EXPECT_FALSE (f.isTimerRunning (UpdateSerialComponent::ConfirmationTimer));
    EXPECT_EQ (f.getInfoText(), french (u8"Journal non écrit : numéro non envoyé"));

    f.timerCallback (UpdateSerialComponent::ShowSendTimer);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains (folder.getFullPathName()));
}

TEST_F (SerialFormTest, ASerialAlreadyInALogIsRefused)
{
    // Edited by hand: the entry of index attribute 1 holds the serial of index 5, and the 14th's
    // log holds a serial of the 16th.
    const auto write = [] (const juce::File& file, const juce::String& entries)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("<TelvoSerialLog Version=\"2\"><Serials>" + entries + "</Serials></TelvoSerialLog>"));
    };
    write (logOf (15, 3, 2011), "<Serial value=\"030F3305\" status=\"1\" index=\"1\"/>");
    write (logOf (14, 3, 2011), "<Serial value=\"030E3301\" status=\"1\" index=\"1\"/><Serial value=\"03103302\" status=\"1\" index=\"2\"/>");

    // Automatic mode goes past the serial's own index.
    auto& f = form();
    EXPECT_EQ (f.getNextIndex(), 6);
    EXPECT_EQ (f.getSerialText(), "030F3306");
    EXPECT_TRUE (f.isSendEnabled());

    // The logs were read as the form opened: typing reads none (they could be anywhere by now).
    const auto moved = baseFolder().getChildFile ("logs elsewhere");
    ASSERT_TRUE (SerialLog::getFolder (baseFolder()).moveFileTo (moved));

    goManual();
    struct Case
    {
        const char* typed;
        juce::String info;
        bool send;
    };
    const Case cases[] = {
        { "030F3305", IndexTaken, false },
        { "030F3302", IndexTaken, false },
        { "030F3306", "", true },
        { "03103302", IndexTaken, false }, // the 16th has no log, but the 14th's holds it
        { "03103301", "", true },
        { "03103303", IndexGap, true },
    };

    for (const auto& c : cases)
    {
        type (c.typed);
        EXPECT_EQ (f.getInfoText(), c.info) << c.typed;
        EXPECT_EQ (f.isSendEnabled(), c.send) << c.typed;
    }

    // Send is refused as well when the button is reached anyway.
    type ("03103302");
    f.buttonClicked (&f.getSendButton());
    EXPECT_FALSE (mWriter.hasQueuedReports());
}

TEST_F (SerialFormTest, TheSerialGoesOutOnlyOnceTheDiskHasItsLogEntry)
{
    const auto log = logOf (15, 3, 2011);

    // The second time round, the disk refuses the confirmation.
    for (const bool confirmationRefused : { false, true })
    {
        SCOPED_TRACE (confirmationRefused);
        mForm = nullptr;
        mMessages.clear();
        model().setSerial (BlankSerial);
        model().mDataReceived = false;
        const auto queuedBefore = mWriter.getQueuePosition();
        auto& f = form();
        const auto serial = f.getSerialText();
        DiskSyncs syncs;

        // On record once renamed; the message thread goes on while the disk holds the log's
        // folder, and nothing is sent meanwhile.
        send (f);
        EXPECT_TRUE (syncs.messagesFlowWhileHeld());
        EXPECT_EQ (SerialLog::read (log).getStatus (serial), SerialLog::Status::Sent);
        f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
        EXPECT_TRUE (f.isLogWritePending());
        EXPECT_FALSE (f.isWaitingForRestart());
        EXPECT_FALSE (f.isSendEnabled());
        EXPECT_EQ (mWriter.getQueuePosition(), queuedBefore);
        EXPECT_EQ (f.getInfoText(), french (u8"Attente de redémarrage..."));

        syncs.open();
        ASSERT_TRUE (runMessagesUntil ([&f]
                                       { return f.isWaitingForRestart(); }));
        EXPECT_TRUE (syncs.getSynced().contains (log));
        EXPECT_GT (mWriter.getQueuePosition(), queuedBefore);
        EXPECT_EQ (f.getInfoText(), french (u8"Attente de redémarrage..."));
        mWriter.sendAll();

        // The device came back under the serial: the confirmation is written, and the form
        // waits for the disk again before it lets the main component close it.
        DiskSyncs confirmation;
        if (confirmationRefused)
            confirmation.fail (log);
        mNowMs += UpdateSerialComponent::RestartPauseMs;
        f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
        model().mDataReceived = true;
        mReader.setDeviceStrings (serial, {});
        mReader.mFirstReportTime = mNowMs;
        mNowMs += UpdateSerialComponent::SettledConnectionMs + 1;
        f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
        EXPECT_TRUE (confirmation.messagesFlowWhileHeld());
        EXPECT_EQ (SerialLog::read (log).getStatus (serial), SerialLog::Status::Confirmed);
        EXPECT_TRUE (f.isTimerRunning (UpdateSerialComponent::ConfirmationTimer));

        // A refusal is told at once: the main component closes the form on its next tick.
        confirmation.open();
        ASSERT_TRUE (runMessagesUntil ([&f]
                                       { return ! f.isTimerRunning (UpdateSerialComponent::ConfirmationTimer); }));
        EXPECT_EQ (f.getInfoText(), confirmationRefused ? french (u8"Numéro écrit, journal non confirmé") : french (u8"Numéro écrit"));
        ASSERT_EQ (mMessages.getCalls().size(), confirmationRefused ? 1u : 0u);
        if (confirmationRefused)
        {
            EXPECT_TRUE (mMessages.getCalls()[0].mText.contains (log.getFullPathName()));
        }
        EXPECT_FALSE (syncs.wasOnMessageThread() || confirmation.wasOnMessageThread());
    }
}

TEST_F (SerialFormTest, ALogTheDiskDoesNotConfirmSendsNothingAndIsPutBack)
{
    const auto log = logOf (15, 3, 2011);
    logIndexes (15, 3, 2011, { 1 });
    const auto before = log.loadFileAsString();
    auto& f = form();
    const auto serial = f.getSerialText();

    DiskSyncs syncs;
    syncs.open();
    syncs.fail (log);
    send (f);
    ASSERT_TRUE (runMessagesUntil ([&f]
                                   { return ! f.isLogWritePending(); }));
    EXPECT_FALSE (mWriter.hasQueuedReports());
    EXPECT_FALSE (f.isTimerRunning (UpdateSerialComponent::ConfirmationTimer));
    EXPECT_EQ (f.getInfoText(), french (u8"Journal non confirmé : numéro non envoyé"));
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, french (u8"Numéro de série"));
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains (log.getFullPathName()));

    // The entry written for it is gone again: the log says nothing of a serial never sent.
    EXPECT_EQ (log.loadFileAsString(), before);
    EXPECT_FALSE (SerialLog::read (log).getStatus (serial).has_value());

    // The same serial may be tried again.
    EXPECT_EQ (f.getSerialText(), serial);
    EXPECT_TRUE (f.isSendEnabled());
}

TEST_F (SerialFormTest, TheSerialGoesOnlyToTheDeviceSendWasPressedFor)
{
    const auto log = logOf (15, 3, 2011);

    // What happens while the disk holds the log's entry.
    struct Case
    {
        const char* what;
        std::function<void()> meanwhile;
        const char* info; // empty: sent
    };
    const Case cases[] = {
        { "nothing", [] {}, "" },
        // Another blank device chosen: its link answered first at another time.
        { "another blank KS-640", [this]
          {
              model().mDeviceModel = DeviceModel::KS640;
              mReader.mFirstReportTime = mNowMs + 7; },
          u8"Appareil changé : numéro non envoyé" },
        { "another blank Pello", [this]
          { mReader.mFirstReportTime = mNowMs + 9; },
          u8"Appareil changé : numéro non envoyé" },
        { "the link closed", [this]
          { mWriter.mDeviceOpen = false; },
          u8"Appareil déconnecté : numéro non envoyé" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        mForm = nullptr;
        model().mDeviceModel = DeviceModel::Pello;
        mReader.mFirstReportTime = mNowMs;
        mWriter.mDeviceOpen = true;
        auto& f = form();
        const auto serial = f.getSerialText();
        const auto queuedBefore = mWriter.getQueuePosition();

        DiskSyncs syncs;
        send (f);
        EXPECT_TRUE (syncs.messagesFlowWhileHeld());
        c.meanwhile();
        syncs.open();
        ASSERT_TRUE (runMessagesUntil ([&f]
                                       { return ! f.isLogWritePending(); }));

        const bool sent = juce::String (c.info).isEmpty();
        EXPECT_EQ (mWriter.getQueuePosition() > queuedBefore, sent);
        EXPECT_EQ (f.isWaitingForRestart(), sent);
        EXPECT_EQ (SerialLog::read (log).getStatus (serial), sent ? std::optional (SerialLog::Status::Sent) : std::nullopt);
        if (! sent)
        {
            EXPECT_EQ (f.getInfoText(), french (c.info));
            EXPECT_FALSE (f.isTimerRunning (UpdateSerialComponent::ConfirmationTimer));
        }
        EXPECT_TRUE (mMessages.getCalls().empty());
    }
}

TEST_F (SerialFormTest, ALogWriteTheDiskNeverAnswersIsGivenUpWithinItsLimit)
{
    const auto log = logOf (15, 3, 2011);
    auto& f = form();
    const auto serial = f.getSerialText();
    const auto queuedBefore = mWriter.getQueuePosition();

    auto syncs = std::make_unique<DiskSyncs>();
    send (f);
    EXPECT_TRUE (syncs->messagesFlowWhileHeld());

    // The form waits up to its limit, and not past it.
    mNowMs += UpdateSerialComponent::LogWriteLimitMs;
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    EXPECT_TRUE (f.isLogWritePending());
    EXPECT_TRUE (mMessages.getCalls().empty());
    mNowMs += 1;
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    EXPECT_EQ (f.getInfoText(), french (u8"Disque trop lent : numéro non envoyé"));
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains (log.getFullPathName()));
    EXPECT_EQ (mWriter.getQueuePosition(), queuedBefore);

    // The disk answers at last: nothing goes out, and the entry is put back after it.
    syncs->open();
    ASSERT_TRUE (runMessagesUntil ([&f]
                                   { return ! f.isTimerRunning (UpdateSerialComponent::ConfirmationTimer); }));
    syncs = nullptr;
    EXPECT_EQ (mWriter.getQueuePosition(), queuedBefore);
    EXPECT_FALSE (SerialLog::read (log).getStatus (serial).has_value());
    EXPECT_TRUE (f.isSendEnabled());
    EXPECT_EQ (mMessages.getCalls().size(), 1u);
}

// The link ends before its writer wrote the serial out: the device never had it, and the log
// says so again.
TEST_F (SerialFormTest, ASerialItsLinkNeverSentIsTakenOutOfTheLogAgain)
{
    const auto log = logOf (15, 3, 2011);
    logIndexes (15, 3, 2011, { 1 });
    const auto before = log.loadFileAsString();
    auto& f = form();
    const auto serial = f.getSerialText();

    send (f);
    ASSERT_TRUE (runMessagesUntil ([&f]
                                   { return f.isWaitingForRestart(); }));
    mWriter.resetQueue();
    mNowMs += UpdateSerialComponent::RestartPauseMs;
    f.timerCallback (UpdateSerialComponent::ConfirmationTimer);
    ASSERT_TRUE (runMessagesUntil ([&f]
                                   { return ! f.isLogWritePending() && ! f.isWaitingForRestart(); }));

    EXPECT_EQ (f.getInfoText(), french (u8"Appareil déconnecté : numéro non envoyé"));
    EXPECT_EQ (model().getSerial(), BlankSerial);
    EXPECT_EQ (log.loadFileAsString(), before);
    EXPECT_FALSE (SerialLog::read (log).getStatus (serial).has_value());
}
