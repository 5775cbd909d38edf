// Every page of every model opened over a base folder full of what a user's folders may hold
// besides good files (named pipes, links to /dev/zero, dangling and looping links, folders named
// like files, names that are not UTF-8 or hold a line break, empty, garbage and sparse files),
// through the program's page registry with its supervisor, reader and writer running: no step
// may block the message loop, and nothing in the folders may change.
#include "app/PageFactory.h"
#include "controls/PageContext.h"
#include "data/FirmwareFiles.h"
#include "librarians/ImpulsesPageBase.h"
#include "librarians/PresetsPage.h"
#include "support/HostileFolder.h"
#include "support/LiveConnectionFixture.h"
#include "support/RecordingMessageService.h"
#include <condition_variable>
#include <thread>

namespace
{
constexpr int ConnectMs = 20000;
/** A step that takes this long is stuck: far beyond a loaded machine with the sanitizers. */
constexpr int StepDeadlineMs = 60000;
constexpr int LoopTurnMs = 20000;

/** Ends the process when a step does not return by its deadline: a blocked message thread
    would otherwise hang the test run without a word. */
class StepWatchdog
{
public:
    StepWatchdog()
        : mThread ([this]
                   { watch(); })
    {
    }

    ~StepWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock (mLock);
            mEnding = true;
        }
        mChanged.notify_all();
        mThread.join();
    }

    void start (const std::string& step)
    {
        std::lock_guard<std::mutex> lock (mLock);
        mStep = step;
        ++mGeneration;
        mChanged.notify_all();
    }

    void finish() { start ({}); }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mLock);
        while (! mEnding)
        {
            if (mStep.empty())
            {
                mChanged.wait (lock);
                continue;
            }

            const auto generation = mGeneration;
            if (! mChanged.wait_for (lock, std::chrono::milliseconds (StepDeadlineMs), [&]
                                     { return mEnding || mGeneration != generation; }))
            {
                std::fprintf (stderr, "Stuck for %d ms in step: %s\n", StepDeadlineMs, mStep.c_str());
                std::abort();
            }
        }
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::string mStep;
    juce::uint64 mGeneration = 0;
    bool mEnding = false;
    std::thread mThread;
};

/** Counts its ticks: the message loop turns while they grow. */
struct LoopProbe : public juce::Timer
{
    LoopProbe() { startTimer (10); }
    ~LoopProbe() override { stopTimer(); }
    void timerCallback() override { ++mTicks; }
    int mTicks = 0;
};

struct ModelPages
{
    DeviceModel mModel;
    std::vector<MainPage> mPages;
};

const ModelPages modelPages[] = {
    { DeviceModel::Pello, { MainPage::PelloEditor, MainPage::PelloImpulses, MainPage::PelloPresets, MainPage::Setup, MainPage::FirmwareUpdate } },
    { DeviceModel::Orlo, { MainPage::PelloEditor, MainPage::PelloImpulses, MainPage::PelloPresets, MainPage::Setup, MainPage::FirmwareUpdate } },
    { DeviceModel::HR310, { MainPage::HR310Editor, MainPage::HR310Impulses, MainPage::HR310Presets, MainPage::Setup, MainPage::HR310Update } },
    { DeviceModel::KS640, { MainPage::KS640Editor, MainPage::KS640Impulses, MainPage::KS640Presets, MainPage::Setup, MainPage::KS640Update } },
};
} // namespace

class HostileFolderEndToEnd : public LiveConnectionFixture,
                              public ::testing::WithParamInterface<ModelPages>
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();
        const juce::StringArray presets { ".prs", ".preset", ".pks" };
        const juce::StringArray impulses { ".spk", ".spk48", ".usp", ".wav", ".aif", ".aiff" };
        mHostile.populate (presets, "Presets");
        mHostile.populate (presets, "Presets/Factory Corvane Pello");
        mHostile.populate (impulses, "Impulses");
        mHostile.populate ({ ".fwu", ".fwa", ".fwb", ".xml" }, "Binaries");
        mHostile.populate ({ ".xml" }, "Serial_Logs/Corvane_Pello");

        // Firmware chosen by its name alone: a part A and B that are links to /dev/zero.
        const auto binaries = mHostile.getFolder().getChildFile ("Binaries");
        for (auto name : { "Corvane_HR310_v9_99", "Corvane_KS640_v9_99" })
            for (auto extension : { ".fwa", ".fwb" })
                ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (binaries.getChildFile (juce::String (name) + extension), false));

        CentralModel::setOptions ({ mHostile.getFolder(), true });
    }

    /** The folders as they stand, Telvo.cfg aside (the program may save its settings). */
    std::vector<std::string> folders() const
    {
        auto entries = mHostile.snapshot();
        entries.erase (std::remove_if (entries.begin(), entries.end(), [] (const std::string& entry)
                                       { return entry.rfind ("Telvo.cfg", 0) == 0; }),
                       entries.end());
        return entries;
    }

    /** Runs a step on the message thread under the watchdog, then lets the loop turn. */
    void step (const std::string& name, const std::function<void()>& action)
    {
        mWatchdog.start (name);
        action();
        const int ticks = mProbe.mTicks;
        EXPECT_TRUE (runUntil ([&]
                               { return mProbe.mTicks >= ticks + 5; },
                               LoopTurnMs))
            << "the message loop stopped after " << name;
        mWatchdog.finish();
    }

    int toldUnlisted() const
    {
        int count = 0;
        for (const auto& call : mMessages.getCalls())
            count += call.mText == LibrarianFrame::unlistedFilesText ? 1 : 0;
        return count;
    }

    HostileFolder mHostile;
    StepWatchdog mWatchdog;
    LoopProbe mProbe;
    RecordingMessageService mMessages;
};

TEST_P (HostileFolderEndToEnd, EveryPageAndListStaysAnsweringAndChangesNothing)
{
    const auto program = PageFactory::withProgramPages();
    const auto& entry = GetParam();
    const auto modelName = std::string (getModelDisplayName (entry.mModel).toRawUTF8());

    auto device = plug (entry.mModel);
    step (modelName + " connects", [&]
          { EXPECT_TRUE (connects (device, ConnectMs)) << modelName; });
    const auto before = folders();
    int librarianPages = 0;

    for (auto kind : entry.mPages)
    {
        const auto pageName = modelName + " page " + std::to_string ((int) kind);
        std::unique_ptr<juce::Component> page;
        step (pageName + " opens", [&]
              {
                  page = program.createPage (kind, PageContext::forProgram (model()));
                  ASSERT_NE (page, nullptr) << pageName;
                  page->setVisible (true); });

        // The page's own timers run its scans and refreshes meanwhile.
        for (int turn = 0; turn < 10; ++turn)
            step (pageName + " runs", [] {});

        LibrarianFrame* frame = nullptr;
        if (auto* impulses = dynamic_cast<ImpulsesPageBase*> (page.get()))
            frame = &impulses->getFrame();
        else if (auto* presets = dynamic_cast<PresetsPage*> (page.get()))
            frame = &presets->getFrame();

        if (frame != nullptr)
            for (int mode = 0; mode <= LibrarianFrame::BankCount; ++mode)
                step (pageName + " list " + std::to_string (mode), [&]
                      {
                          if (frame->getListModeButton (mode).isVisible())
                              frame->setListMode (mode);
                          frame->refreshFileList(); });

        // Its folder holds names that cannot be listed: a librarian page says so, once.
        if (frame != nullptr)
        {
            EXPECT_EQ (toldUnlisted(), ++librarianPages) << pageName;
        }

        step (pageName + " closes", [&]
              { page = nullptr; });
    }

    // The editors' lists of local impulses, and the update checks' look for firmware.
    step (modelName + " impulse folders", [&]
          {
              model().refreshList (ImpulseList::FactoryImpulseFolder);
              model().refreshList (ImpulseList::UserImpulseFolder); });
    step (modelName + " firmware check", [&]
          { EXPECT_FALSE (FirmwareFiles::choose (model().mDownloadFolder, entry.mModel, PelloFirmwareMinimumSize).has_value()); });

    EXPECT_EQ (folders(), before) << modelName;
}

INSTANTIATE_TEST_SUITE_P (EveryModel, HostileFolderEndToEnd, ::testing::ValuesIn (modelPages), [] (const auto& testInfo)
                          { return getModelDisplayName (testInfo.param.mModel).removeCharacters ("-").toStdString(); });
