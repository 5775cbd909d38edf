// The message thread never waits on the device, another thread or the disk: a timer on it keeps
// firing through the program's slowest doings, with the real main component, supervisor,
// reader and writer on simulated devices whose start handshake and opening take 1.5 s each,
// and a disk whose folder flush takes 2 s. The pages' pictures are decoded as in the program, on
// a thread of their own; how long a page takes to build is measured by bench_message_thread_gaps.
#include "app/MainComponent.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/PageRequests.h"
#include "data/AtomicFile.h"
#include "data/FirmwareFiles.h"
#include "device/ConnectionSupervisor.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "librarians/PresetsPage.h"
#include "support/FreshPass.h"
#include "support/LiveConnectionFixture.h"
#include "support/MessageThreadGaps.h"
#include "updates/CorvaneUpdateComponent.h"
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace
{
// The bound a stuck message thread breaks: the timer's 5 ms period plus a loaded machine's
// scheduling, far below any wait the program used to make (a device opening, a flush).
constexpr double LongestGapMs = 50.0;
constexpr int HandshakeMs = 1500;
// Per handle: the reader's opening, then the writer's, make the link's 1.5 s.
constexpr int HandleOpenMs = 700;
constexpr int FolderFlushMs = 2000;
// Deadlines for a hung program, far beyond what a loaded machine needs: nothing is timed.
constexpr int StepDeadlineMs = 120000;

/** The program's reader and writer, whose start handshake takes handshakeMs after each
    replacement. */
class SlowHandshakeThreads : public ConnectionSupervisor::DeviceThreads
{
public:
    bool areBothOpen() override { return mProgram.areBothOpen(); }
    void disconnect() override { mProgram.disconnect(); }
    void enable() override { mProgram.enable(); }
    void close() override { mProgram.close(); }

    void replace() override
    {
        mProgram.replace();
        mHandshakeEndsMs = juce::Time::getMillisecondCounterHiRes() + HandshakeMs;
    }

    bool isHandshakePending() override
    {
        return mProgram.isHandshakePending() || juce::Time::getMillisecondCounterHiRes() < mHandshakeEndsMs;
    }

private:
    ConnectionSupervisor::DeviceThreads& mProgram = ConnectionSupervisor::getProgramDeviceThreads();
    double mHandshakeEndsMs = 0.0;
};

class MessageThreadGapTest : public LiveConnectionFixture
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();
        PageRequests::get().clear();
        mBackend->setOpenDelayMs (HandleOpenMs);
        ConnectionSupervisor::setDeviceThreadsForTests (std::make_shared<SlowHandshakeThreads>());

        // Files sync at once; a folder takes its 2 s.
        AtomicFile::setSyncForTests ([this] (const juce::File& path, const juce::File&)
                                     {
                                         if (! path.isDirectory())
                                             return true;
                                         std::this_thread::sleep_for (std::chrono::milliseconds (FolderFlushMs));
                                         std::lock_guard<std::mutex> lock (mFlushLock);
                                         mFlushedFolders.add (path);
                                         return true; });
    }

    void TearDown() override
    {
        mWindow = nullptr;
        mComponent = nullptr;
        EXPECT_TRUE (finishFreshPasses());
        LiveConnectionFixture::TearDown();
        AtomicFile::setSyncForTests (nullptr);
        ConnectionSupervisor::resetForTests();
        PageRequests::get().clear();
    }

    void startProgram()
    {
        mComponent = std::make_unique<MainComponent> ([] {});
        mWindow = std::make_unique<juce::DocumentWindow> ("Telvo", juce::Colours::lightgrey, juce::DocumentWindow::allButtons, false);
        mWindow->setContentNonOwned (mComponent.get(), true);
        model().mUpdateAlert = false;
    }

    /** Runs the program until the condition holds; the longest message-thread gap meanwhile is
        recorded under what. */
    void runThrough (const char* what, const std::function<bool()>& condition)
    {
        SCOPED_TRACE (what);
        mGaps.takeLongestGapMs();
        ASSERT_TRUE (runUntil (condition, StepDeadlineMs));
        const auto gapMs = mGaps.takeLongestGapMs();
        std::cout << what << ": longest message-thread gap " << juce::String (gapMs, 1) << " ms" << std::endl;
        RecordProperty (juce::String (what).replace (" ", "_").replace ("'", "").toStdString() + "_gap_ms", juce::roundToInt (gapMs));
        EXPECT_LT (gapMs, LongestGapMs);
    }

    template <typename Page>
    Page* shownPage() const
    {
        return dynamic_cast<Page*> (mComponent->getShownPageComponent());
    }

    MessageThreadGaps mGaps;
    std::mutex mFlushLock;
    juce::Array<juce::File> mFlushedFolders;
    std::unique_ptr<MainComponent> mComponent;
    std::unique_ptr<juce::DocumentWindow> mWindow;
};
} // namespace

TEST_F (MessageThreadGapTest, TheMessageThreadKeepsRunningThroughTheSlowestDoings)
{
    // A Pello in its loader, with a firmware for it, and an HR-310.
    auto pello = plug (DeviceModel::Pello);
    pello->withState ([] (SimulatedDeviceState& state)
                      { state.mMode = DeviceMode::Update; });
    auto hr = plug (DeviceModel::HR310, 1);
    // No picture decoded yet, as when the program starts.
    releaseDecodedPictures();
    startProgram();

    juce::MemoryBlock firmware (19 + 60 * 20);
    auto* bytes = static_cast<juce::uint8*> (firmware.getData());
    bytes[1] = (juce::uint8) ((int) DeviceModel::Pello ^ FirmwareHeaderMask);
    bytes[4] = (juce::uint8) (2 ^ FirmwareHeaderMask);
    bytes[5] = (juce::uint8) (9 ^ FirmwareHeaderMask);
    ASSERT_TRUE (model().mDownloadFolder.getChildFile ("update.fwu").replaceWithData (firmware.getData(), firmware.getSize()));

    runThrough ("start-up", [&]
                {
                    auto* page = shownPage<CorvaneUpdateComponent>();
                    return isConnectedTo (pello) && page != nullptr && page->isUpdateButtonShown(); });

    shownPage<CorvaneUpdateComponent>()->getUpdateButton().triggerClick();
    runThrough ("firmware update's restart", [&]
                { return isConnectedTo (pello) && model().mDeviceMode == DeviceMode::Normal
                         && model().getFirmwareVersion() == 209 && model().getPresetName (99).isNotEmpty(); });

    // A run of 100 saves from the presets page; it ends once its files are on the disk.
    PageRequests::get().request (RequestedPage::Presets);
    ASSERT_TRUE (runUntil ([&]
                           { return shownPage<PresetsPage>() != nullptr; },
                           StepDeadlineMs));
    auto& frame = shownPage<PresetsPage>()->getFrame();
    frame.getDeviceList().selectRangeOfRows (0, 99);
    auto& files = frame.getFileList();
    files.mDropRow = 0;
    files.mInsertDrop = true;
    files.mDropPending = true;
    frame.wakeEngine();
    runThrough ("end of a 100-preset run", [&]
                { return ! files.mDropPending && frame.getRun().isIdle() && frame.areControlsEnabled(); });
    {
        // The files that come while the folder's sync holds share the next one: a few syncs
        // for the whole run, not one per file (Telvo.cfg's folder is synced on its own).
        std::lock_guard<std::mutex> lock (mFlushLock);
        const auto folderSyncs = std::count (mFlushedFolders.begin(), mFlushedFolders.end(), model().mPresetFolder);
        EXPECT_GE (folderSyncs, 1);
        EXPECT_LT (folderSyncs, model().mPresetFolder.getNumberOfChildFiles (juce::File::findFiles, "*.prs"));
    }
    PageRequests::get().clear();

    // Page Down: the HR-310.
    mComponent->keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey), mComponent.get());
    runThrough ("device switch", [&]
                { return isConnectedTo (hr); });

    // Device menu: the Pello again.
    auto& menus = mComponent->getMenus();
    const int deviceMenu = menus.getMenuBarNames().indexOf ("Device");
    menus.getMenuForIndex (deviceMenu, "Device");
    menus.menuItemSelected (100, deviceMenu);
    runThrough ("Device-menu switch", [&]
                { return isConnectedTo (pello); });
}
