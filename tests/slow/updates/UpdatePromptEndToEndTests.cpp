#include "app/MainComponent.h"
#include "data/FirmwareFiles.h"
#include "support/LiveConnectionFixture.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingMessageService.h"
#include "updates/DownloadUpdate.h"

namespace
{
constexpr int PromptMs = 15000;
// A deadline for a stuck update: a loaded machine with the sanitizers needs far less.
constexpr int UpdateMs = 90000;
const juce::String NothingNew = "No new update found !";

/** A message box as the user meets it: the program (and so the main component's timer) keeps
    running while it is open. */
class OpenBoxMessageService : public RecordingMessageService
{
public:
    void showMessage (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon) override
    {
        RecordingMessageService::showMessage (title, text, icon);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (OpenMs);
    }

    static constexpr int OpenMs = 400;
};

/** The main component with its real timer, the device link on simulated devices and the
    local update server named in Telvo.cfg. */
class UpdatePromptEndToEnd : public LiveConnectionFixture
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();
        ASSERT_TRUE (mFolder.getFolder().getChildFile ("Telvo.cfg").replaceWithText ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><UpdateServer Address=\"" + mServer.getAddress() + "\"/></Telvo>\n"));
    }

    void TearDown() override
    {
        mWindow = nullptr;
        mMain = nullptr;
        LiveConnectionFixture::TearDown();
    }

    MainComponent& start()
    {
        mMain = std::make_unique<MainComponent> ([this]
                                                 { ++mQuits; });
        mWindow = std::make_unique<juce::DocumentWindow> ("Telvo", juce::Colours::lightgrey, juce::DocumentWindow::allButtons, false);
        mWindow->setContentNonOwned (mMain.get(), true);
        return *mMain;
    }

    UpdateDialogComponent* prompt() const { return mMain->getUpdateChecks().getPrompt(); }

    bool waitForPrompt (const juce::String& headline)
    {
        return runUntil ([&]
                         { return prompt() != nullptr && prompt()->isVisible() && prompt()->getMessage() == headline; },
                         PromptMs);
    }

    void chooseCheckForUpdates()
    {
        auto& menus = mMain->getMenus();
        menus.menuItemSelected (4, menus.getMenuBarNames().indexOf ("Help"));
    }

    int listRequests() const
    {
        int count = 0;
        for (const auto& path : mServer.getRequestedPaths())
            count += path == "/products.xml" ? 1 : 0;
        return count;
    }

    void serveList (const juce::String& body)
    {
        mServer.serve ("/products.xml", "<?xml version=\"1.0\"?>\n<ambrel>" + body + "</ambrel>\n");
    }

    juce::String impulseEntry (const juce::String& name, const juce::String& path, size_t size) const
    {
        return "<impulse><name>" + name + "</name><fileurl>" + mServer.urlFor (path) + "</fileurl><filesize>" + juce::String ((juce::int64) size)
               + "</filesize><filechecksum>1;2</filechecksum></impulse>";
    }

    static juce::MemoryBlock pattern (size_t size, int seed)
    {
        juce::MemoryBlock data (size);
        for (size_t i = 0; i < size; ++i)
            data[i] = (char) ((i * 7 + (size_t) seed) & 0xFF);
        return data;
    }

    /** Yes on the impulse prompt over a slow server; the progress values the prompt showed,
        once the download has ended or stopAt (when given) has held. */
    std::vector<double> downloadImpulse (std::function<bool()> stopAt = {})
    {
        std::vector<double> seen;
        prompt()->buttonClicked (&prompt()->getYesButton());
        EXPECT_TRUE (prompt()->isProgressBarShown());
        EXPECT_FALSE (prompt()->getYesButton().isEnabled());

        runUntil ([&]
                  {
                      if (prompt() == nullptr || ! prompt()->isVisible())
                          return true;
                      if (seen.empty() || seen.back() != prompt()->getProgress())
                          seen.push_back (prompt()->getProgress());
                      return stopAt && stopAt(); },
                  UpdateMs);
        return seen;
    }

    LocalHttpServer mServer;
    std::unique_ptr<MainComponent> mMain;
    std::unique_ptr<juce::DocumentWindow> mWindow;
    int mQuits = 0;
};
} // namespace

TEST_F (UpdatePromptEndToEnd, ImpulseDownloadShowsItsProgressAndTheFileArrives)
{
    OpenBoxMessageService messages;
    // Ten steps of the download's 32 KiB copies.
    const auto body = pattern (320 * 1024, 4);
    mServer.setSlowPace (16 * 1024, 20);
    mServer.serve ("/imp/Room.spk", body, LocalHttpServer::Mode::Slow);
    serveList (impulseEntry ("Room", "/imp/Room.spk", body.getSize()));

    start();
    ASSERT_TRUE (waitForPrompt ("A new impulse available for download.\n\n"));
    const auto seen = downloadImpulse();

    // The bar moved through the download in steps, and the prompt closed at its end.
    ASSERT_GE (seen.size(), 4u);
    EXPECT_TRUE (std::is_sorted (seen.begin(), seen.end()));
    EXPECT_GT (seen[seen.size() / 2], 0.0);
    EXPECT_LT (seen[seen.size() / 2], 1.0);
    ASSERT_TRUE (runUntil ([&]
                           { return prompt() == nullptr; },
                           PromptMs));

    juce::MemoryBlock arrived;
    EXPECT_TRUE (model().mFactoryImpulseFolder.getChildFile ("Room.spk").loadFileAsData (arrived));
    EXPECT_EQ (arrived, body);
    EXPECT_TRUE (messages.getCalls().empty());
}

TEST_F (UpdatePromptEndToEnd, NoCheckRunsDuringADownloadAndNothingNewIsSaidOnce)
{
    OpenBoxMessageService messages;
    const auto body = pattern (320 * 1024, 5);
    mServer.setSlowPace (4096, 20);
    mServer.serve ("/imp/Hall.spk", body, LocalHttpServer::Mode::Slow);
    serveList (impulseEntry ("Hall", "/imp/Hall.spk", body.getSize()));

    start();
    ASSERT_TRUE (waitForPrompt ("A new impulse available for download.\n\n"));
    const int requestsBefore = listRequests();

    // LATER during the download: the prompt goes, the download goes on.
    downloadImpulse ([this]
                     { return prompt()->getProgress() > 0.1; });
    prompt()->buttonClicked (&prompt()->getNoButton());
    auto* download = mMain->getUpdateChecks().getDownload();
    ASSERT_NE (download, nullptr);
    ASSERT_TRUE (download->isDownloading());

    // Asked for meanwhile, the checks wait for the download: nothing is asked or said while it
    // runs (a check that ran found it ended, and it stays ended).
    chooseCheckForUpdates();
    bool checkedDuringDownload = false;
    ASSERT_TRUE (runUntil ([&]
                           {
                               if (download->isDownloading() && (listRequests() != requestsBefore || ! messages.getCalls().empty()))
                                   checkedDuringDownload = true;
                               return ! download->isDownloading(); },
                           UpdateMs));
    EXPECT_FALSE (checkedDuringDownload);

    // Then they run; the box's own modal loop runs the timer again, which opens no other.
    ASSERT_TRUE (runUntil ([&]
                           { return ! messages.getCalls().empty(); },
                           PromptMs));
    runUntil ([]
              { return false; },
              3 * OpenBoxMessageService::OpenMs);

    ASSERT_EQ (messages.getCalls().size(), 1u);
    EXPECT_EQ (messages.getCalls()[0].mTitle, "Update");
    EXPECT_EQ (messages.getCalls()[0].mText, NothingNew);
    EXPECT_EQ (listRequests(), requestsBefore + 1); // one list for the program and the impulses
    EXPECT_TRUE (model().mFactoryImpulseFolder.getChildFile ("Hall.spk").existsAsFile());
}

TEST_F (UpdatePromptEndToEnd, PelloFirmwareOfferTakenToTheLoaderAndBack)
{
    RecordingMessageService messages;
    messages.queueAnswer (0); // OK to "Do you want to proceed ?"

    auto firmware = pattern ((size_t) (PelloFirmwareMinimumSize + 60 * 40 + 11), 1);
    auto* bytes = static_cast<juce::uint8*> (firmware.getData());
    bytes[1] = (juce::uint8) (3 ^ FirmwareHeaderMask);
    bytes[4] = (juce::uint8) (2 ^ FirmwareHeaderMask);
    bytes[5] = (juce::uint8) (9 ^ FirmwareHeaderMask);
    mServer.serve ("/fw/Pello_2_09.fwu", firmware);
    const auto impulse = pattern (1000, 2);
    mServer.serve ("/imp/Hall.spk", impulse);
    serveList ("<firmware><Pello><id>Pello</id><vermaj>2</vermaj><vermin>9</vermin><fileurl>" + mServer.urlFor ("/fw/Pello_2_09.fwu")
               + "</fileurl><name>Pello 2.09</name><filesize>" + juce::String ((int) firmware.getSize())
               + "</filesize><description>Better sound</description></Pello></firmware>"
               + impulseEntry ("Hall", "/imp/Hall.spk", impulse.getSize()));

    auto pello = plug (DeviceModel::Pello);
    pello->withState ([] (SimulatedDeviceState& state)
                      {
                          state.mFirmwareMajor = 1;
                          state.mFirmwareMinor = 20; });

    // The checks start once the device is in: the firmware offer comes before the impulse's.
    model().mUpdateAlert = false;
    start();
    ASSERT_TRUE (runUntil ([&]
                           { return isConnectedTo (pello) && model().getFirmwareVersion() == 120; },
                           UpdateMs));
    model().mUpdateAlert = true;
    ASSERT_TRUE (waitForPrompt ("A new firmware version is available for download.\n\n"));
    EXPECT_EQ (prompt()->getDetails(), "Better sound");
    prompt()->buttonClicked (&prompt()->getYesButton());

    // The impulse offer waits until the firmware is in: no prompt covers the way to the
    // firmware page.
    bool promptOnTheWay = false;
    ASSERT_TRUE (runUntil ([&]
                           {
                               promptOnTheWay |= model().mDeviceMode == DeviceMode::Update && prompt() != nullptr && prompt()->isVisible();
                               return isConnectedTo (pello) && model().mDeviceMode == DeviceMode::Normal
                                      && model().getFirmwareVersion() == 209; },
                           UpdateMs));
    EXPECT_FALSE (promptOnTheWay);

    ASSERT_EQ (messages.getCalls().size(), 1u);
    EXPECT_EQ (messages.getCalls()[0].mText, "Firmware update : Do you want to proceed ?");
    const auto transfers = pello->getReceivedTransfers();
    ASSERT_FALSE (transfers.empty());
    EXPECT_EQ (transfers.back().mKind, TransferKind::PelloFirmware);
    EXPECT_EQ (transfers.back().mData, firmware);
    EXPECT_EQ (mQuits, 0);
    EXPECT_TRUE (waitForPrompt ("A new impulse available for download.\n\n"));
}
