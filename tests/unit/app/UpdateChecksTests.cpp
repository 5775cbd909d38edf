/*
 * Drives the update checks by hand, tick by tick, against a local server, and looks at the
 * prompts, message boxes and list requests that result. A test describes the device in the model,
 * serves a product list and ticks; a tick that starts a fetch waits for the answer, then tells
 * whether a prompt is open. Answering a prompt only hides it: the next tick deletes it and moves
 * on to the next check. Done flags in the model keep a finished check from running again, so tests
 * set them to skip a check and clear them to repeat it.
 */
#include "app/UpdateChecks.h"
#include "data/FirmwareFiles.h"
#include "support/DownloadFixture.h"
#include "support/FirmwareTestFiles.h"
#include "support/RecordingMessageService.h"
#include "updates/DownloadUpdate.h"

namespace
{
const juce::String Serial = "03001001";
const juce::String NothingNew = "No new update found !";
// Only a hang reaches this.
constexpr juce::uint32 FetchWaitMs = 60000;

/** The update part of the main component's timer over the local update server, ticked by hand,
    with a connected device that a test describes. */
class UpdateChecksTest : public DownloadFixture
{
protected:
    void SetUp() override
    {
        DownloadFixture::SetUp();
        // Gives the prompt a known area to be centred in; the expected centre in a later test is
        // worked out from these two numbers.
        mOwner.setSize (492, 350);
        // The folders are only named here. Whether factory presets can be offered depends on the
        // folder existing, so the tests that need it create it themselves.
        model().mFactoryPresetFolder = mFolder.getFolder().getChildFile ("Factory presets");
        model().mPresetFolder = mFolder.getFolder().getChildFile ("Presets");
    }

    void TearDown() override
    {
        // Comes before the base tear-down, so the checks are closed while what the base class set
        // up is still there.
        mChecks.closeAll();
        DownloadFixture::TearDown();
    }

    void connect (DeviceModel deviceModel, int major, int minor, const juce::String& serial = Serial)
    {
        // Leaves the model as it is for a device in normal use that has reported its data. Tests
        // then change one thing, such as the mode, to see a check held back.
        connectDevice (deviceModel, major, minor);
        model().setSerial (serial);
        model().mDeviceMode = DeviceMode::Normal;
        model().mDataReceived = true;
    }

    /** One tick of the timer; when it started fetching the list, the ticks after it until
        the answer has come and been taken. */
    bool tick (bool firmwarePageShown = false)
    {
        // The first run may only start the fetch and return. The loop then sleeps until the fetch
        // is over and runs once more, so the result comes from the run that used the answer. If no
        // fetch was started, the loop body never runs and the first result stands.
        bool shown = mChecks.run (model(), firmwarePageShown);
        for (const auto deadline = juce::Time::getMillisecondCounter() + FetchWaitMs; mChecks.isFetchingList() && juce::Time::getMillisecondCounter() < deadline;)
        {
            juce::Thread::sleep (5);
            if (! mChecks.isFetchingList())
                shown = mChecks.run (model(), firmwarePageShown);
        }
        return shown;
    }

    UpdateDialogComponent* prompt() const { return mChecks.getPrompt(); }

    /** The user answers the open prompt with its LATER (or NO) button. */
    void answerLater()
    {
        ASSERT_NE (prompt(), nullptr);
        // Calls the handler directly, so no message loop has to deliver a click. The prompt is
        // hidden but still exists afterwards, until the next tick deletes it.
        prompt()->buttonClicked (&prompt()->getNoButton());
        ASSERT_FALSE (prompt()->isVisible());
    }

    int listRequests() const
    {
        int count = 0;
        // Counts only the product list, so that other paths asked of the server do not change the
        // number.
        for (const auto& requested : mServer.getRequestedPaths())
            count += requested == "/products.xml" ? 1 : 0;
        return count;
    }

    int nothingNewBoxes() const
    {
        int count = 0;
        // Both title and text have to match: a box that reports a failed check has the same title
        // but must not count here.
        for (const auto& call : mMessages.getCalls())
            count += call.mTitle == "Update" && call.mText == NothingNew ? 1 : 0;
        return count;
    }

    juce::String everything() const
    {
        // Holds news for each of the three checks: a program, firmware 2.0 for the Pello, and two
        // impulses. A Pello at 1.20 therefore gets three prompts in turn.
        return applicationEntry ("2.0.14", mServer.urlFor ("/TelvoSetup.exe"))
               + "<firmware>" + firmwareEntry ("Pello", 2, 0, { mServer.urlFor ("/fw/pello.fwu") }) + "</firmware>"
               + impulseEntry ("Room", mServer.urlFor ("/imp/Room.spk"), 100) + impulseEntry ("Hall", mServer.urlFor ("/imp/Hall.spk"), 100);
    }

    TemporaryFolder mFolder;
    RecordingMessageService mMessages;
    juce::Component mOwner;
    // Declared after mOwner, which it refers to, so that it is destroyed first.
    UpdateChecks mChecks { mOwner, {} };
};

} // namespace

TEST (FindNewerFirmwareFile, ComparesWholeNumbersOfTheModelsOwnFiles)
{
    struct Case
    {
        const char* mWhat;
        DeviceModel mModel;
        int mMajor, mMinor;
        std::function<void (const juce::File&)> mFiles;
        bool mExpected;
    };

    // Versions compare as two whole numbers: against 1.9 on the device, 1.10 has the same major
    // and 10 > 9, so it is newer, though as a decimal fraction it would be smaller. The HR-310 and
    // KS-640 take a pair of files with the model and version in the name, and half a pair is not
    // offered. The number 99999999999 does not fit in a 32-bit int and must still count as newer
    // than 255.
    const Case cases[] = {
        { "1.10 beats 1.9", DeviceModel::Pello, 1, 9, [] (const juce::File& f)
          { writeFwu (f.getChildFile ("a.fwu"), 3, 1, 10); },
          true },
        { "an older file", DeviceModel::Pello, 2, 0, [] (const juce::File& f)
          { writeFwu (f.getChildFile ("a.fwu"), 3, 1, 5); },
          false },
        { "the same version", DeviceModel::Orlo, 1, 10, [] (const juce::File& f)
          { writeFwu (f.getChildFile ("a.fwu"), 4, 1, 10); },
          false },
        { "the other model's file", DeviceModel::Pello, 1, 0, [] (const juce::File& f)
          { writeFwu (f.getChildFile ("orlo.fwu"), 4, 3, 0); },
          false },
        { "a file too short to send", DeviceModel::Pello, 1, 0, [] (const juce::File& f)
          { writeFwu (f.getChildFile ("short.fwu"), 3, 9, 0, 5); },
          false },
        { "a file in a subfolder", DeviceModel::Pello, 1, 0, [] (const juce::File& f)
          { f.getChildFile ("old").createDirectory();
            // Version 3.0 would beat the device's 1.0, so only its place in a subfolder keeps this
            // file from being offered.
            writeFwu (f.getChildFile ("old/a.fwu"), 3, 3, 0); },
          false },
        { "an older and a newer file", DeviceModel::Pello, 1, 12, [] (const juce::File& f)
          { writeFwu (f.getChildFile ("a.fwu"), 3, 1, 9);
            // One newer file is enough, whatever lies beside it: 1.9 is below the device's 1.12,
            // but 1.13 is above it.
            writeFwu (f.getChildFile ("b.fwu"), 3, 1, 13); },
          true },
        { "a pair, 2.10 beats 2.9", DeviceModel::HR310, 2, 9, [] (const juce::File& f)
          { writePair (f, "Corvane_HR310_v2_10"); },
          true },
        { "a part A alone", DeviceModel::HR310, 2, 0, [] (const juce::File& f)
          { writePair (f, "Corvane_HR310_v3_0", false); },
          false },
        { "the KS-640's pair on an HR-310", DeviceModel::HR310, 2, 0, [] (const juce::File& f)
          { writePair (f, "Corvane_KS640_v3_0"); },
          false },
        { "a wrong prefix", DeviceModel::KS640, 1, 0, [] (const juce::File& f)
          { writePair (f, "Other_KS640_v3_0"); },
          false },
        { "the KS-640's own pair", DeviceModel::KS640, 1, 14, [] (const juce::File& f)
          { writePair (f, "Corvane_KS640_v1_15"); },
          true },
        { "an endless number", DeviceModel::KS640, 255, 254, [] (const juce::File& f)
          { writePair (f, "Corvane_KS640_v99999999999_1"); },
          true },
        { "nothing at all", DeviceModel::HR310, 0, 0, [] (const juce::File&) {}, false },
    };

    for (const auto& c : cases)
    {
        // A new folder for each case, so that the files of one cannot answer for the next.
        TemporaryFolder folder;
        c.mFiles (folder.getFolder());
        EXPECT_EQ (UpdateChecks::findNewerFirmwareFile (folder.getFolder(), c.mModel, c.mMajor, c.mMinor), c.mExpected) << c.mWhat;
    }
}

TEST_F (UpdateChecksTest, FactoryPresetsAreOfferedToAnOldPelloOnce)
{
    struct Case
    {
        const char* mWhat;
        DeviceModel mModel;
        int mMajor, mMinor;
        bool mFolder;
        bool mExpected;
    };

    // The cases mark the limits of the offer: 1.13 is the last Pello version that gets it and 1.14
    // the first that does not. Being older is not enough, as 0.20 is left out too. An unreported
    // version reads as 255.255 and gets no offer.
    const Case cases[] = {
        { "Pello 1.13", DeviceModel::Pello, 1, 13, true, true },
        { "Pello 1.14", DeviceModel::Pello, 1, 14, true, false },
        { "Pello 0.20", DeviceModel::Pello, 0, 20, true, false },
        { "Pello 2.05", DeviceModel::Pello, 2, 5, true, false },
        { "Orlo 1.13", DeviceModel::Orlo, 1, 13, true, false },
        { "version not reported", DeviceModel::Pello, 255, 255, true, false },
        { "no factory presets folder", DeviceModel::Pello, 1, 13, false, false },
    };

    for (const auto& c : cases)
    {
        connect (c.mModel, c.mMajor, c.mMinor);
        // Removes the folder an earlier case may have created, so that mFolder alone decides
        // whether it exists.
        model().mFactoryPresetFolder.deleteRecursively();
        if (c.mFolder)
            model().mFactoryPresetFolder.createDirectory();
        EXPECT_EQ (UpdateChecks::offersFactoryPresets (model()), c.mExpected) << c.mWhat;
    }

    // Answered once (either way), never again for this device; another one is asked.
    model().mFactoryPresetFolder.createDirectory();
    connect (DeviceModel::Pello, 1, 13);
    // The answer is kept in the configuration under the serial number. That is why a second Pello
    // at 1.13 is still asked when only its serial differs.
    model().setConfigFlag (Serial);
    EXPECT_FALSE (UpdateChecks::offersFactoryPresets (model()));
    connect (DeviceModel::Pello, 1, 13, "03001002");
    EXPECT_TRUE (UpdateChecks::offersFactoryPresets (model()));

    // In its loader the device takes no presets.
    model().mDeviceMode = DeviceMode::Update;
    EXPECT_FALSE (UpdateChecks::offersFactoryPresets (model()));
}

TEST_F (UpdateChecksTest, FactoryPresetsDetailsNameTheFreeBackupFolder)
{
    const auto presets = model().mPresetFolder;
    // With Backup already taken, the text has to name the next free folder, Backup(2).
    ASSERT_TRUE (presets.getChildFile ("Backup").createDirectory());

    const auto expected = juce::String ("This operation will :\n- backup your existing presets in the directory : \"")
                          + presets.getFullPathName() + "/Backup(2)"
                          + "\".\n- install the new factory presets in your device.\n\nClick YES to proceed.\nClick NO to ignore (you will not be asked again).";
    EXPECT_EQ (UpdateChecks::factoryPresetsDetails (presets), expected);

    // Shown whole in the prompt, however long the folder's path.
    mServer.serve ("/products.xml", "<ambrel/>");
    // The program check is skipped and the served list is empty, so the factory presets are the
    // only thing left to offer.
    model().mAppCheckDone = true;
    model().mFactoryPresetFolder.createDirectory();
    connect (DeviceModel::Pello, 1, 13);
    ASSERT_TRUE (tick());
    ASSERT_NE (prompt(), nullptr);
    EXPECT_EQ (prompt()->getMessage(), "New factory presets available.\n\n");
    EXPECT_EQ (prompt()->getDetails(), expected);
    EXPECT_TRUE (prompt()->mFactoryPresetsMode);
    EXPECT_TRUE (model().mFirmwareCheckDone); // the firmware check is left out for this device
}

TEST_F (UpdateChecksTest, EachPromptHoldsTheLaterChecksUntilAnswered)
{
    serveList (everything());
    // At 1.20 the device is also due for the 2.0 firmware in the list, which gives the program
    // prompt something to hold back.
    connect (DeviceModel::Pello, 1, 20);

    // The program: the other checks wait.
    ASSERT_TRUE (tick());
    ASSERT_NE (prompt(), nullptr);
    EXPECT_EQ (prompt()->getMessage(), "A new Telvo version is available for download.\n\n");
    EXPECT_EQ (prompt()->getDetails(), "Fixes");
    EXPECT_TRUE (prompt()->isCurrentlyModal());
    EXPECT_EQ (prompt()->getParentComponent(), &mOwner);
    // Centred at 0.5 and 0.55 of 492 x 350.
    EXPECT_NEAR (prompt()->getBounds().getCentreX(), 246, 1);
    // 0.55 x 350 is 192.5, which whole-pixel bounds may not hit exactly, hence the tolerance of 1.
    EXPECT_NEAR (prompt()->getBounds().getCentreY(), 192.5, 1);
    EXPECT_EQ (listRequests(), 1);

    // While a prompt is open, a tick still returns true but starts nothing, so the number of list
    // requests stays at 1.
    ASSERT_TRUE (tick());
    ASSERT_TRUE (tick());
    EXPECT_EQ (listRequests(), 1);

    // Answered: the next tick deletes it and checks the firmware.
    juce::Component::SafePointer<juce::Component> first (prompt());
    answerLater();
    ASSERT_TRUE (tick());
    // A SafePointer becomes null when its component is deleted, so this proves that the first
    // prompt is gone and was not reused for the second message.
    EXPECT_EQ (first.getComponent(), nullptr);
    ASSERT_NE (prompt(), nullptr);
    EXPECT_EQ (prompt()->getMessage(), "A new firmware version is available for download.\n\n");
    EXPECT_EQ (prompt()->getDetails(), "Better sound");
    EXPECT_EQ (listRequests(), 1); // one list for the whole round

    answerLater();
    ASSERT_TRUE (tick());
    ASSERT_NE (prompt(), nullptr);
    EXPECT_EQ (prompt()->getMessage(), "2 new impulses available for download.\n\n");
    // The names stand one to a line, in the order of the list.
    EXPECT_EQ (prompt()->getDetails(), "\nRoom\nHall");
    EXPECT_TRUE (prompt()->mImpulsesMode);

    // Each check once per run: nothing more is asked.
    answerLater();
    EXPECT_FALSE (tick());
    EXPECT_EQ (prompt(), nullptr);
    EXPECT_FALSE (tick());
    EXPECT_EQ (listRequests(), 1);
    EXPECT_TRUE (mMessages.getCalls().empty());

    // Another device (or the same one again): its firmware is checked anew, and only that.
    model().resetAndSelect ({ DeviceModel::Pello, "03001002", "Bench" });
    EXPECT_FALSE (tick()); // its version is not reported yet
    connect (DeviceModel::Pello, 1, 20, "03001002");
    ASSERT_TRUE (tick());
    EXPECT_EQ (prompt()->getMessage(), "A new firmware version is available for download.\n\n");
    // The round for the new device fetched the list once more instead of using the one from the
    // first round, hence 2.
    EXPECT_EQ (listRequests(), 2);
}

TEST_F (UpdateChecksTest, OneImpulseIsNamedInTheSingular)
{
    // No device is connected, and that does not hold back the impulse check.
    serveList (impulseEntry ("Room", mServer.urlFor ("/imp/Room.spk"), 100));
    ASSERT_TRUE (tick());
    EXPECT_EQ (prompt()->getMessage(), "A new impulse available for download.\n\n");
    EXPECT_EQ (prompt()->getDetails(), "\nRoom");
}

TEST_F (UpdateChecksTest, ServerTextsAreCappedFixedTextsAreNot)
{
    // 15 x 10 gives 150 characters, of which the prompt keeps the first 100. The text for factory
    // presets is built by the program and has no such limit.
    const auto longText = juce::String::repeatedString ("0123456789", 15);
    serveList (applicationEntry ("2.0.14", mServer.urlFor ("/TelvoSetup.exe")).replace ("<description>Fixes</description>", "<description>" + longText + "</description>"));
    ASSERT_TRUE (tick());
    EXPECT_EQ (prompt()->getDetails(), longText.substring (0, 100));
}

TEST_F (UpdateChecksTest, FirmwareOnDiskIsOfferedWhenTheServerHasNothingNewer)
{
    // The server's 1.20 equals the version on the device, so it is not news. Only the 1.21 file
    // written below can open the prompt.
    serveList ("<firmware>" + firmwareEntry ("Pello", 1, 20, { mServer.urlFor ("/fw/pello.fwu") }) + "</firmware>");
    model().mAppCheckDone = true;
    model().mImpulseCheckDone = true;
    connect (DeviceModel::Pello, 1, 20);
    writeFwu (model().mDownloadFolder.getChildFile ("new.fwu"), 3, 1, 21);

    // Not under the firmware page, nor for a device in its loader: the files may be in use.
    EXPECT_FALSE (tick (true));
    model().mDeviceMode = DeviceMode::Update;
    EXPECT_FALSE (tick());
    // The two ticks that were held back did not even fetch the list. The check also stayed open,
    // or the tick in normal mode below would find nothing to do.
    EXPECT_EQ (listRequests(), 0);

    model().mDeviceMode = DeviceMode::Normal;
    ASSERT_TRUE (tick());
    EXPECT_EQ (prompt()->getMessage(), "A new firmware version is available on your computer.\n\n");
    EXPECT_FALSE (prompt()->areDetailsShown());
    EXPECT_TRUE (prompt()->mFirmwareOnDiskMode);
}

TEST_F (UpdateChecksTest, ManualCheckWithNothingNewSaysSoExactlyOnce)
{
    // 2.0.13 does not count as a new program, while the 2.0.14 that other tests serve does.
    serveList (applicationEntry ("2.0.13", mServer.urlFor ("/TelvoSetup.exe")));
    connect (DeviceModel::Pello, 1, 20);
    EXPECT_FALSE (tick());
    EXPECT_EQ (nothingNewBoxes(), 0); // the automatic checks say nothing

    model().mUpdateAlert = false;
    EXPECT_FALSE (tick());
    EXPECT_EQ (listRequests(), 1);

    // Help > Check for updates turns the alerts on and runs every check again.
    mChecks.startManualCheck (model());
    EXPECT_TRUE (model().mUpdateAlert);
    EXPECT_EQ (mChecks.getManualCheckCount(), 1);
    // False although the user gets an answer: the result is about prompts, and this answer is a
    // message box.
    EXPECT_FALSE (tick());
    EXPECT_EQ (listRequests(), 2);
    EXPECT_EQ (nothingNewBoxes(), 1);
    // The round has used up the request. The ticks that follow must therefore not bring the box a
    // second time.
    EXPECT_EQ (mChecks.getManualCheckCount(), 0);

    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ (nothingNewBoxes(), 1);
    EXPECT_EQ (mMessages.getCalls().size(), 1u);
}

TEST_F (UpdateChecksTest, ManualCheckThatOffersSomethingEndsWithoutTheBox)
{
    struct Case
    {
        const char* mWhat;
        bool mNewProgram;
        bool mFileOnDisk;
        int mBoxes;
    };

    // A firmware file on the computer is no news from the server: the box still comes.
    const Case cases[] = {
        { "a new program", true, false, 0 },
        { "a firmware file on disk only", false, true, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        mMessages.clear();
        serveList (applicationEntry (c.mNewProgram ? "2.0.14" : "2.0.13", mServer.urlFor ("/TelvoSetup.exe")));
        connect (DeviceModel::Pello, 1, 20);
        // A file written for one case must not turn up in another that expects none.
        model().mDownloadFolder.getChildFile ("new.fwu").deleteFile();
        if (c.mFileOnDisk)
            writeFwu (model().mDownloadFolder.getChildFile ("new.fwu"), 3, 1, 21);

        mChecks.startManualCheck (model());
        // Goes through the whole round: each answer lets the next tick delete the prompt and run
        // the checks still open, and the first tick without a prompt ends the loop. The boxes are
        // counted only then.
        while (tick())
            answerLater();

        EXPECT_EQ (nothingNewBoxes(), c.mBoxes);
        EXPECT_EQ (mChecks.getManualCheckCount(), 0);
    }
}

TEST_F (UpdateChecksTest, DoNotInformMeStopsTheNextCheckAtOnce)
{
    serveList (everything());
    ASSERT_TRUE (tick());

    // Sets the state without telling listeners, so the handler runs just once, through the direct
    // call below.
    prompt()->getToggle().setToggleState (true, juce::dontSendNotification);
    prompt()->buttonClicked (&prompt()->getToggle());
    answerLater();

    // The tick that deletes the answered prompt asks nothing more.
    EXPECT_FALSE (tick());
    // The list still holds two new impulses, so the missing prompt comes from the toggle and not
    // from a lack of news.
    EXPECT_EQ (prompt(), nullptr);
    EXPECT_FALSE (tick());
    EXPECT_EQ (listRequests(), 1);

    // Check for updates brings the prompts back.
    mChecks.startManualCheck (model());
    ASSERT_TRUE (tick());
    EXPECT_EQ (prompt()->getMessage(), "A new Telvo version is available for download.\n\n");
    // The new prompt starts with the toggle off; the earlier choice is not carried over to it.
    EXPECT_FALSE (prompt()->getToggle().getToggleState());
}

TEST_F (UpdateChecksTest, AnUnreachableServerOpensNothing)
{
    model().mUpdateServer = "http://127.0.0.1:" + juce::String (LocalHttpServer::findRefusedPort());
    connect (DeviceModel::HR310, 2, 0);

    EXPECT_FALSE (tick());
    EXPECT_EQ (prompt(), nullptr);
    // A check that failed also counts as done, so an unreachable server is not tried again at
    // every tick.
    EXPECT_TRUE (model().mAppCheckDone && model().mFirmwareCheckDone && model().mImpulseCheckDone);

    // A check the user asked for says that it failed, not that nothing is new.
    mChecks.startManualCheck (model());
    EXPECT_FALSE (tick());
    EXPECT_EQ (nothingNewBoxes(), 0);
    // Asserted rather than expected, because the lines below read the first box and must not run
    // without one.
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains (model().mUpdateServer + "/products.xml")) << mMessages.getCalls()[0].mText;
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains ("could not be reached")) << mMessages.getCalls()[0].mText;
}

TEST_F (UpdateChecksTest, AManualCheckThatCannotReadTheListSaysWhyAndStartUpChecksStaySilent)
{
    struct Case
    {
        const char* mWhat;
        // The body the server sends, except in the Redirect case, where it is the address the
        // server points to.
        juce::String mAnswer;
        LocalHttpServer::Mode mMode;
        juce::StringArray mReason; // every piece appears in the message
    };

    const Case cases[] = {
        { "missing", "Not here", LocalHttpServer::Mode::NotFound, { "status 404" } },
        { "not XML", "Telvo 2.0.14 is out", LocalHttpServer::Mode::Ok, { "not a product list" } },
        { "another root", "<catalogue><products/></catalogue>", LocalHttpServer::Mode::Ok, { "not a product list", "<ambrel>" } },
        { "cut short", "<ambrel>" + everything() + "</ambrel>", LocalHttpServer::Mode::Truncated, { "cut short" } },
        { "redirected away", "file:///etc/products.xml", LocalHttpServer::Mode::Redirect, { "redirected to file:///etc/products.xml", "refused" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        mMessages.clear();
        mServer.serve ("/products.xml", c.mAnswer, c.mMode);
        connect (DeviceModel::Pello, 1, 20);

        // At start-up: nothing is said.
        model().mAppCheckDone = false;
        // Each round leaves the done flags set, so without clearing them the start-up tick of the
        // later cases would check nothing and its silence would prove nothing.
        model().mImpulseCheckDone = false;
        model().mFirmwareCheckDone = false;
        EXPECT_FALSE (tick());
        EXPECT_TRUE (model().mAppCheckDone && model().mFirmwareCheckDone && model().mImpulseCheckDone);
        EXPECT_TRUE (mMessages.getCalls().empty());

        // Asked for: one box that says the check failed, where and why.
        mChecks.startManualCheck (model());
        EXPECT_FALSE (tick());
        EXPECT_EQ (prompt(), nullptr);
        ASSERT_EQ (mMessages.getCalls().size(), 1u);
        const auto& box = mMessages.getCalls()[0];
        EXPECT_EQ (box.mTitle, "Update");
        EXPECT_TRUE (box.mText.contains ("failed")) << box.mText;
        EXPECT_TRUE (box.mText.contains (mServer.urlFor ("/products.xml"))) << box.mText;
        // Looks for pieces rather than the full sentence. For another root, the box has to say
        // both that this is no product list and which root was expected.
        for (const auto& piece : c.mReason)
            EXPECT_TRUE (box.mText.contains (piece)) << box.mText;

        // The failure is reported once per request, so further ticks must add no box.
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ (mMessages.getCalls().size(), 1u);
    }

    // Once the list is read again, nothing new is nothing new.
    mMessages.clear();
    serveList (applicationEntry ("2.0.13", mServer.urlFor ("/TelvoSetup.exe")));
    mChecks.startManualCheck (model());
    EXPECT_FALSE (tick());
    EXPECT_EQ (nothingNewBoxes(), 1);
    EXPECT_EQ (mMessages.getCalls().size(), 1u);
}

TEST_F (UpdateChecksTest, ASilentOrTricklingServerNeverHoldsTheMessageLoop)
{
    struct Case
    {
        const char* mWhat;
        LocalHttpServer::Mode mMode;
    };

    // A list far longer than the trickle could bring before its deadline.
    const auto longList = "<ambrel>" + juce::String::repeatedString ("<x/>", 200000) + "</ambrel>";
    // The filler alone comes to 200000 x 4 = 800000 characters.
    mServer.setSlowPace (10, 50);

    for (const auto& c : { Case { "silent", LocalHttpServer::Mode::Silent }, Case { "trickling", LocalHttpServer::Mode::Slow } })
    {
        SCOPED_TRACE (c.mWhat);
        mServer.serve ("/products.xml", longList, c.mMode);
        model().mAppCheckDone = false;
        model().mImpulseCheckDone = false;
        // Drops a list kept from an earlier round, which could otherwise answer the check without
        // a request to the slow server. There may be no download object yet, hence the test for
        // null.
        if (auto* download = mChecks.getDownload())
            download->forgetList();

        // The main component's timer, on the message loop.
        struct Ticker : juce::Timer
        {
            // A local struct cannot use the variables of the function around it, so its work is
            // handed in as a lambda that captures them.
            std::function<void()> mTick;
            void timerCallback() override { mTick(); }
        } ticker;
        int ticksWhileFetching = 0;
        ticker.mTick = [&]
        {
            // Calls run() itself instead of tick(), whose sleeping would hold up the very loop
            // this test watches.
            mChecks.run (model(), false);
            // Counted after run() has returned, so each count is a tick that came back while the
            // fetch was still going on.
            ticksWhileFetching += mChecks.isFetchingList() ? 1 : 0;
        };
        ticker.startTimer (20);

        // No device is connected, so only the program and impulse checks are waited for. The
        // deadline matters only if a check never gives up.
        const auto deadline = juce::Time::getMillisecondCounter() + FetchWaitMs;
        while (! (model().mAppCheckDone && model().mImpulseCheckDone) && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        ticker.stopTimer();

        // The check gave up on its own (the server never ends the answer), and the loop kept
        // turning meanwhile.
        EXPECT_TRUE (model().mAppCheckDone && model().mImpulseCheckDone);
        // A run() that waited for the answer would return with the fetch already over and leave
        // this count at 0. More than 2 shows that the timer kept firing during the fetch.
        EXPECT_GT (ticksWhileFetching, 2);
        EXPECT_EQ (prompt(), nullptr);
        EXPECT_TRUE (mMessages.getCalls().empty());
    }
}

TEST_F (UpdateChecksTest, WithoutAnUpdateServerNothingIsAskedAndHelpSaysHowToSetOne)
{
    serveList (everything());
    // The server stays up and has news for every check, so what follows is caused by the missing
    // address alone.
    model().mUpdateServer = {};
    connect (DeviceModel::Pello, 1, 20);

    EXPECT_FALSE (tick());
    EXPECT_EQ (prompt(), nullptr);
    // With nobody to ask, the checks still count as done and are not taken up again at each tick.
    EXPECT_TRUE (model().mAppCheckDone && model().mFirmwareCheckDone && model().mImpulseCheckDone);

    mChecks.startManualCheck (model());
    EXPECT_FALSE (tick());
    // Still 0 after a manual check: the box below is shown without any request being made.
    EXPECT_EQ (listRequests(), 0);
    EXPECT_EQ (nothingNewBoxes(), 0);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mText, UpdateChecks::noUpdateServerText (model()));
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains ("<UpdateServer Address="));
    // The box names the configuration file by its full path, so the user knows where the setting
    // belongs.
    EXPECT_TRUE (mMessages.getCalls()[0].mText.contains (model().getConfigFile().getFullPathName()));
}

TEST_F (UpdateChecksTest, ImpulseNamesOfAnyScriptAreOfferedOthersAreNamedWithTheReason)
{
    serveList (impulseEntry (juce::String::fromUTF8 (u8"Grün (Hall) #2"), mServer.urlFor ("/imp/a.spk"), 100)
               + impulseEntry (juce::String::fromUTF8 (u8"Зал"), mServer.urlFor ("/imp/b.spk"), 100)
               + impulseEntry ("../evil", mServer.urlFor ("/imp/c.spk"), 100)
               + impulseEntry ("a/b", mServer.urlFor ("/imp/d.spk"), 100));
    // Leaves the impulses as the only check with something to offer here.
    model().mAppCheckDone = true;
    ASSERT_TRUE (tick());

    // The number covers only the two names that can be used. The other two appear in the details,
    // each with its own reason.
    EXPECT_EQ (prompt()->getMessage(), "2 new impulses available for download.\n\n");
    EXPECT_EQ (prompt()->getDetails(), juce::String::fromUTF8 (u8"\nGrün (Hall) #2\nЗал\n\nNot offered, as their names cannot be file names:\n"
                                                               u8"../evil: the name starts with a dot\na/b: the name contains \"/\" or \"\\\""));
    juce::StringArray targets;
    // The refused names have no download item at all, so no target file is ever formed from them.
    // An accepted name is kept as it is, with spaces, brackets and non-Latin letters, and only
    // gets .spk added.
    for (const auto& item : mChecks.getDownload()->getItems())
        targets.add (item.mTargetFile.getFileName());
    EXPECT_EQ (targets, juce::StringArray (juce::String::fromUTF8 (u8"Grün (Hall) #2.spk"), juce::String::fromUTF8 (u8"Зал.spk")));
}
