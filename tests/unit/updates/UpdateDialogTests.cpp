/*
 * Tests the update prompt from the user's answer to its closing, with real downloads from a local
 * server and everything beyond that faked or recorded. A test publishes a list, has the download
 * object check it for items, builds a prompt in one of its modes, then answers by calling the
 * button handler. Where a download follows, the shared helper waits for it and delivers the timer
 * tick by hand, because the prompt acts on the finished download in that tick. The outcome is read
 * from the prompt's state, the model's flags, the page requests, the writer's queue and the
 * recorded messages. Several tests loop over cases on one fixture, so each pass first resets what
 * the previous one left behind.
 */
#include "controls/EmbeddedImageLoading.h"
#include "controls/PageRequests.h"
#include "device/Clock.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "support/DownloadFixture.h"
#include "support/FileWrites.h"
#include "support/RecordingMessageService.h"
#include "updates/UpdateDialogComponent.h"

namespace
{
// Upper bound on the wait for a local download, so a stalled transfer fails an assertion instead
// of hanging the run.
constexpr int DownloadTimeoutMs = 20000;
const juce::String Serial = "03123456";

/** A prompt over the local update server, with a writer and a reader that run no thread, a
    clock moved by hand and its outside actions recorded. */
class UpdateDialogTest : public DownloadFixture
{
protected:
    void SetUp() override
    {
        DownloadFixture::SetUp();
        // The lambda reads mNowMs on each call, so a test moves the clock simply by changing the
        // member.
        Clock::setSourcesForTests ([this]
                                   { return mNowMs; },
                                   {});
        // The page requests live in one global object, so they are cleared here and again in
        // TearDown to keep tests independent of each other.
        PageRequests::get().clear();
        model().setSerial (Serial);
        model().mDeviceMode = DeviceMode::Normal;
        model().mDataReceived = true;
    }

    void TearDown() override
    {
        // The prompt goes before the base fixture is torn down, because it was built from that
        // fixture's model and download.
        mDialog = nullptr;
        PageRequests::get().clear();
        DownloadFixture::TearDown();
    }

    // Builds a fresh prompt and drops the one before it, so a reference returned by an earlier
    // call is dangling after the next. With all flags false the prompt is in download mode.
    UpdateDialogComponent& dialog (bool firmwareOnDisk = false, bool factoryPresets = false, bool impulses = false)
    {
        UpdateDialogComponent::Actions actions;
        actions.mStartInstaller = [this] (const juce::File& file)
        {
            mStarted.add (file);
            // The result is read when the installer is started, not when the prompt is built, so
            // mStartResult only has to be set before the tick that starts it.
            return mStartResult;
        };
        actions.mQuitProgram = [this]
        { ++mQuits; };

        mDialog = std::make_unique<UpdateDialogComponent> (PageContext (
                                                               model(), [this]() -> DeviceWriter*
                                                               { return &mWriter; },
                                                               [this]() -> DeviceReader*
                                                               { return &mReader; },
                                                               mMessages),
                                                           *mDownload,
                                                           actions);
        // The mode flags are plain members set after construction, so applyMode() has to follow
        // them for the pictures and buttons to match.
        mDialog->mFirmwareOnDiskMode = firmwareOnDisk;
        mDialog->mFactoryPresetsMode = factoryPresets;
        mDialog->mImpulsesMode = impulses;
        mDialog->applyMode();
        mDialog->setVisible (true);
        return *mDialog;
    }

    // Calls the handler directly, with no message loop. This does not flip a toggle button's own
    // state, so tests set that state themselves before clicking one.
    void click (juce::Button& button) { mDialog->buttonClicked (&button); }

    /** Yes in download mode, then the download's end and the tick that follows it. */
    void downloadAndTick()
    {
        click (mDialog->getYesButton());
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ (mDialog->getState(), UpdateDialogComponent::State::Downloading);
        EXPECT_FALSE (mDialog->getYesButton().isEnabled());
        EXPECT_TRUE (mDialog->isProgressBarShown());

        // This wait uses real time, since the download runs in real time while the clock in mNowMs
        // stands still.
        const auto deadline = juce::Time::getMillisecondCounter() + DownloadTimeoutMs;
        while (mDownload->isDownloading() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (5);
        ASSERT_FALSE (mDownload->isDownloading());

        // No timer is relied on: this one call makes the prompt notice the end of the download,
        // whether it succeeded or failed.
        mDialog->timerCallback();
    }

    // Needs both the closed state and a hidden component. The prompt object outlives its closing,
    // so its state, message and progress can still be read afterwards.
    bool isClosed() const { return mDialog->getState() == UpdateDialogComponent::State::Closed && ! mDialog->isVisible(); }

    static juce::Image picture (const char* name) { return loadEmbeddedImage (getEmbeddedPicture (name)); }

    juce::File downloads() { return model().mDownloadFolder; }

    // Leaves exactly one firmware item waiting: the device is connected with 1, 20 and the list
    // offers 2, 0. Old items are cleared first, so the count asserted belongs to this check alone,
    // even when a loop calls this again.
    void offerPelloFirmware()
    {
        connectDevice (DeviceModel::Pello, 1, 20);
        mServer.serve ("/fw/pello.fwu", bodyOf (4096, 1));
        serveList ("<firmware>" + firmwareEntry ("Pello", 2, 0, { mServer.urlFor ("/fw/pello.fwu") }) + "</firmware>");
        mDownload->clearItems();
        fetchList();
        mDownload->checkFirmwareUpdate();
        ASSERT_EQ (mDownload->getItemCount(), 1);
    }

    juce::int64 mNowMs = 500000;
    // Answers are queued here before the prompt asks, and each message shown is kept for checking.
    RecordingMessageService mMessages;
    DeviceWriterThread mWriter;
    DeviceReaderThread mReader;
    std::unique_ptr<UpdateDialogComponent> mDialog;
    juce::Array<juce::File> mStarted;
    InstallerStart::Result mStartResult = InstallerStart::Result::Started;
    int mQuits = 0;
};
} // namespace

TEST_F (UpdateDialogTest, EachModeShowsItsPicturesAndTheLayout)
{
    struct Case
    {
        bool mOnDisk, mPresets, mImpulses;
        const char* mYes;
        const char* mNo;
        bool mToggleShown;
    };

    const Case cases[] = {
        { false, false, false, "update_button_download_install", "update_button_later", true },
        { true, false, false, "update_button_install", "update_button_later", true },
        { false, false, true, "update_button_download", "update_button_later", true },
        { false, true, false, "alert_button_yes", "alert_button_no", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mYes);
        auto& d = dialog (c.mOnDisk, c.mPresets, c.mImpulses);
        // The cast to a reference throws if the button is not an ImageButton, which fails the test
        // before any picture is compared.
        auto& yes = dynamic_cast<juce::ImageButton&> (d.getYesButton());
        auto& no = dynamic_cast<juce::ImageButton&> (d.getNoButton());

        // Two juce::Image objects are equal when they share the same pixel data, not when their
        // pixels match, so both sides must come from the same loaded picture.
        EXPECT_EQ (yes.getNormalImage(), picture (c.mYes));
        EXPECT_EQ (yes.getDownImage(), picture ((juce::String (c.mYes) + "_lit").toRawUTF8()));
        EXPECT_EQ (no.getNormalImage(), picture (c.mNo));
        EXPECT_EQ (d.getToggle().isVisible(), c.mToggleShown);

        EXPECT_EQ (d.getWidth(), 411);
        EXPECT_EQ (d.getHeight(), 312);
        EXPECT_EQ (yes.getBounds().getY(), 244);
        EXPECT_EQ (yes.getBounds().getWidth(), 95);
        // 411 / 2 is 205 in whole numbers: Yes must end left of it and No must begin right of it,
        // so the two cannot overlap.
        EXPECT_LT (yes.getBounds().getRight(), 411 / 2);
        EXPECT_EQ (no.getBounds().getY(), 244);
        EXPECT_GT (no.getBounds().getX(), 411 / 2);
        EXPECT_FALSE (d.areDetailsShown());
        EXPECT_FALSE (d.isProgressBarShown());
        EXPECT_EQ (d.getMessage(), "Update");
    }

    dialog().setDetails ("Fixes");
    EXPECT_TRUE (mDialog->areDetailsShown());
    EXPECT_EQ (mDialog->getDetails(), "Fixes");
}

TEST_F (UpdateDialogTest, DoNotInformToggleTurnsAlertsOffAndTheSaveKeepsIt)
{
    // The toggle shows the opposite of the alerts setting.
    model().mUpdateAlert = false;
    EXPECT_TRUE (dialog().getToggle().getToggleState());
    model().mUpdateAlert = true;
    auto& d = dialog();
    EXPECT_FALSE (d.getToggle().getToggleState());

    // The state is set silently and the handler called afterwards, as it would be after a real
    // click has already flipped the toggle.
    d.getToggle().setToggleState (true, juce::dontSendNotification);
    click (d.getToggle());
    EXPECT_FALSE (model().mUpdateAlert);
    EXPECT_FALSE (isClosed());

    click (d.getNoButton());
    EXPECT_TRUE (isClosed());
    EXPECT_FALSE (model().mUpdateAlert);

    ASSERT_TRUE (model().saveConfig());
    ASSERT_TRUE (filesWritten (model()));
    const auto saved = juce::parseXML (model().getConfigFile());
    ASSERT_NE (saved, nullptr);
    ASSERT_NE (saved->getChildByName ("UpdateAlert"), nullptr);
    // The default of -1 tells a missing attribute from a stored 0.
    EXPECT_EQ (saved->getChildByName ("UpdateAlert")->getIntAttribute ("value", -1), 0);

    // Switched back before answering: the alerts stay on.
    auto& again = dialog();
    // The alerts are still off from the first half, so ending with them on shows that the second
    // click wrote the setting back.
    again.getToggle().setToggleState (true, juce::dontSendNotification);
    click (again.getToggle());
    again.getToggle().setToggleState (false, juce::dontSendNotification);
    click (again.getToggle());
    click (again.getNoButton());
    EXPECT_TRUE (model().mUpdateAlert);
}

TEST_F (UpdateDialogTest, FactoryPresetsAnswerIsRecordedEitherWay)
{
    for (bool yes : { true, false })
    {
        SCOPED_TRACE (yes ? "yes" : "no");
        // Each answer gets its own serial, because the flag is stored per serial and the first
        // pass would already have set it for the second.
        const auto serial = juce::String (yes ? "03000001" : "03000002");
        model().setSerial (serial);
        model().mInstallFactoryPresets = false;
        // Memory stands in for a page asked for earlier: Yes must displace it and No must leave
        // it. Presets is withdrawn because the Yes pass leaves it requested, which would fail the
        // No pass.
        PageRequests::get().request (RequestedPage::Memory);
        PageRequests::get().withdraw (RequestedPage::Presets);
        ASSERT_EQ (model().getConfigFlag (serial), 0);

        auto& d = dialog (false, true, false);
        click (yes ? d.getYesButton() : d.getNoButton());

        EXPECT_TRUE (isClosed());
        // The flag becomes 1 for No as well: it records that the question was answered, while
        // mInstallFactoryPresets holds the answer.
        EXPECT_EQ (model().getConfigFlag (serial), 1);
        EXPECT_EQ (model().mInstallFactoryPresets.load(), yes);
        // The preset manager is the page asked for: no other request stands before it.
        EXPECT_EQ (PageRequests::get().isRequested (RequestedPage::Presets), yes);
        EXPECT_EQ (PageRequests::get().isRequested (RequestedPage::Memory), ! yes);
    }
}

TEST_F (UpdateDialogTest, PelloFirmwareAfterItsDownloadAsksThenEntersTheLoader)
{
    for (int answer : { 0, 1 }) // OK, Cancel
    {
        SCOPED_TRACE (answer);
        offerPelloFirmware();
        // Removes the file of the previous pass, so each pass has to download its own.
        downloads().getChildFile ("pello.fwu").deleteFile();
        // The writer is shared by both passes and runs no thread to empty its queue, so growth is
        // measured from here and not from zero.
        const auto before = mWriter.getQueuePosition();
        model().mFirmwareUpdateRequested = false;
        mMessages.clear();
        // The answer has to be queued before the tick, because the question is asked inside it.
        mMessages.queueAnswer (answer);

        // Modal as its owner makes it: the question waits for no box but its turn, so the
        // prompt is no longer modal when it is asked.
        dialog().enterModalState (false);
        downloadAndTick();

        ASSERT_EQ (mMessages.getCalls().size(), 1u);
        EXPECT_EQ (mMessages.getCalls()[0].mModalWhenAsked, nullptr);
        EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Firmware update");
        EXPECT_EQ (mMessages.getCalls()[0].mText, "Firmware update : Do you want to proceed ?");
        EXPECT_EQ (mMessages.getCalls()[0].mButtons, juce::StringArray ({ "OK", "Cancel" }));
        // OK queues something for the device and raises the flag; Cancel does neither. The prompt
        // closes in both cases.
        EXPECT_EQ (mWriter.getQueuePosition() > before, answer == 0);
        EXPECT_EQ (model().mFirmwareUpdateRequested.load(), answer == 0);
        EXPECT_TRUE (isClosed());
        EXPECT_EQ (mDialog->getProgress(), 1.0);
    }
}

TEST_F (UpdateDialogTest, HRFirmwareShowsTheRestartAndClosesOnceTheLoaderHasSettled)
{
    for (bool onDisk : { false, true })
    {
        SCOPED_TRACE (onDisk ? "firmware on disk" : "downloaded firmware");
        connectDevice (DeviceModel::HR310, 2, 3);
        // The previous pass ends with the device in update mode and the request raised, so both
        // are put back before the prompt is built.
        model().mDeviceMode = DeviceMode::Normal;
        model().mFirmwareUpdateRequested = false;
        auto& d = dialog (onDisk);

        if (onDisk)
        {
            click (d.getYesButton());
        }
        else
        {
            mServer.serve ("/fw/a.fwa", bodyOf (3000, 1));
            mServer.serve ("/fw/b.fwb", bodyOf (2000, 2));
            serveList ("<firmware>" + firmwareEntry ("HR310", 2, 12, { mServer.urlFor ("/fw/a.fwa"), mServer.urlFor ("/fw/b.fwb") }) + "</firmware>");
            mDownload->clearItems();
            fetchList();
            mDownload->checkFirmwareUpdate();
            // One firmware entry with two addresses makes two items, and both must arrive before
            // the prompt moves on.
            ASSERT_EQ (mDownload->getItemCount(), 2);
            downloadAndTick();
        }

        ASSERT_EQ (d.getState(), UpdateDialogComponent::State::WaitingForRestart);
        EXPECT_EQ (d.getMessage(), "Firmware update : To proceed, please restart your Device while keeping the button \"PROGRAM\" pushed.");
        EXPECT_TRUE (d.isRestartPictureShown());
        EXPECT_FALSE (d.getYesButton().isVisible());
        EXPECT_FALSE (d.getToggle().isVisible());
        EXPECT_FALSE (d.isProgressBarShown());
        EXPECT_EQ (d.getNoButton().getBounds(), juce::Rectangle<int> (181, 244, 56, 13));

        // Still running normally: the user has not restarted it yet.
        mReader.mFirstReportTime = mNowMs - 5000;
        d.timerCallback();
        EXPECT_FALSE (isClosed());

        // Back in its loader: the prompt waits for a second of reports from it.
        model().mDeviceMode = DeviceMode::Update;
        mReader.mFirstReportTime = mNowMs;
        // The limit is checked on both sides: at 999 ms after the first report the prompt still
        // waits, and the 1 ms added below makes exactly 1000, which is enough.
        mNowMs += 999;
        d.timerCallback();
        EXPECT_FALSE (isClosed());
        EXPECT_FALSE (model().mFirmwareUpdateRequested);

        mNowMs += 1;
        d.timerCallback();
        EXPECT_TRUE (isClosed());
        EXPECT_TRUE (model().mFirmwareUpdateRequested);
        EXPECT_FALSE (mWriter.isCommandQueued ((int) DeviceCommand::EnterFirmwareUpdate)); // the user restarts it, not a command
    }
}

TEST_F (UpdateDialogTest, PelloFirmwareOnDiskEntersTheLoaderAtOnce)
{
    // The connected model is an Orlo, which like the Pello is sent into its loader by a command,
    // where the HR310 waits for the user to restart it.
    connectDevice (DeviceModel::Orlo, 1, 2);
    auto& d = dialog (true);
    click (d.getYesButton());

    EXPECT_TRUE (isClosed());
    // The command can still be found in the queue because the writer runs no thread that would
    // send it.
    EXPECT_TRUE (mWriter.isCommandQueued ((int) DeviceCommand::EnterFirmwareUpdate));
    EXPECT_TRUE (model().mFirmwareUpdateRequested);
    // With the firmware already on disk, Yes is the only confirmation; the second question belongs
    // to the downloaded case.
    EXPECT_TRUE (mMessages.getCalls().empty());
}

TEST_F (UpdateDialogTest, ImpulsesCloseOnceDownloaded)
{
    mServer.serve ("/imp/Room.spk", bodyOf (5000, 3));
    // The size in the entry matches the 5000 bytes served.
    serveList (impulseEntry ("Room", mServer.urlFor ("/imp/Room.spk"), 5000));
    fetchList();
    mDownload->checkImpulseUpdates();
    ASSERT_EQ (mDownload->getItemCount(), 1);

    dialog (false, false, true);
    downloadAndTick();

    EXPECT_TRUE (isClosed());
    EXPECT_TRUE (model().mFactoryImpulseFolder.getChildFile ("Room.spk").existsAsFile());
    EXPECT_TRUE (mMessages.getCalls().empty());
}

TEST_F (UpdateDialogTest, OnlyAVerifiedInstallerIsStartedAndOnlyThenTheProgramQuits)
{
    const auto installer = downloads().getChildFile ("TelvoSetup.run");

    struct Case
    {
        bool mServed;
        InstallerStart::Result mResult;
        bool mStarted, mQuits, mClosed, mMessage;
    };

    // Started quits without a message. Revealed closes the prompt with one message but keeps the
    // program running. Failed keeps the prompt open. In the last row the server answers not found,
    // so the start action is never reached and its result does not matter.
    const Case cases[] = {
        { true, InstallerStart::Result::Started, true, true, true, false },
        { true, InstallerStart::Result::Revealed, true, false, true, true },
        { true, InstallerStart::Result::Failed, true, false, false, false },
        { false, InstallerStart::Result::Started, false, false, false, false },
    };

    for (const auto& c : cases)
    {
        // Adding 10 for the row that is not served keeps its trace apart from the first row, which
        // has the same result.
        SCOPED_TRACE ((int) c.mResult + (c.mServed ? 0 : 10));
        // An installer left by an earlier row must not be there for the row whose download fails.
        installer.deleteFile();
        mServer.serve ("/TelvoSetup.run", bodyOf (6000, 5), c.mServed ? LocalHttpServer::Mode::Ok : LocalHttpServer::Mode::NotFound);
        serveList (applicationEntry ("2.0.14", mServer.urlFor ("/TelvoSetup.run")));
        mDownload->clearItems();
        fetchList();
        mDownload->checkApplicationUpdate();
        ASSERT_EQ (mDownload->getItemCount(), 1);
        mStarted.clear();
        mQuits = 0;
        mMessages.clear();
        mStartResult = c.mResult;

        dialog();
        downloadAndTick();

        EXPECT_EQ (mStarted.size(), c.mStarted ? 1 : 0);
        // Guards the index: a row that starts nothing has an empty list.
        if (c.mStarted)
        {
            EXPECT_EQ (mStarted[0], installer);
        }
        EXPECT_EQ (mQuits, c.mQuits ? 1 : 0);
        EXPECT_EQ (isClosed(), c.mClosed);
        EXPECT_EQ (mMessages.getCalls().size(), c.mMessage ? 1u : 0u);

        if (! c.mClosed)
        {
            // It says what failed and lets the user try again.
            EXPECT_EQ (mDialog->getState(), UpdateDialogComponent::State::Asking);
            EXPECT_TRUE (mDialog->getMessage().contains ("TelvoSetup.run")) << mDialog->getMessage();
            EXPECT_TRUE (mDialog->getYesButton().isEnabled());
            EXPECT_FALSE (mDialog->isProgressBarShown());
        }
    }
}

TEST_F (UpdateDialogTest, AFailureTooLongForTheHeadlineStaysAboveTheDivider)
{
    // The short name and the long one must meet the same limits; the long one alone would fill
    // more than a line.
    for (const auto* name : { "Setup.run", "TelvoSetup_with_a_very_long_name_from_the_server_that_fills_more_than_a_line.run" })
    {
        SCOPED_TRACE (name);
        mServer.serve (juce::String ("/") + name, "x", LocalHttpServer::Mode::NotFound);
        serveList (applicationEntry ("2.0.14", mServer.urlFor (juce::String ("/") + name)));
        mDownload->clearItems();
        fetchList();
        mDownload->checkApplicationUpdate();
        ASSERT_EQ (mDownload->getItemCount(), 1);

        dialog();
        // Details are set beforehand, so the failure text has to appear even where the prompt was
        // already showing some.
        mDialog->setDetails ("Fixes");
        downloadAndTick();

        // The headline keeps to its two lines; the whole text is shown below it.
        ASSERT_EQ (mDialog->getState(), UpdateDialogComponent::State::Asking);
        // Measured with the prompt's own line counter, so the limit follows its font and width
        // rather than a number of characters.
        EXPECT_LE (UpdateDialogComponent::countHeadlineLines (mDialog->getMessage()), 2) << mDialog->getMessage();
        EXPECT_TRUE (mDialog->getDetails().contains (name)) << mDialog->getDetails();
        EXPECT_TRUE (mDialog->getDetails().endsWith ("Please check your connection and try again.")) << mDialog->getDetails();
    }
}
