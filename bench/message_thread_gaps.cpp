// How long the message thread is kept from its loop: the longest gap between two callbacks of a
// 5 ms timer on it, with the program's reader and writer threads on simulated devices.
//
// BM_MessageThreadGaps: during a run of 100 preset saves from the Pello's preset page (the
// files put on the disk at its end included) and during a reconnection driven by the
// supervisor's timers.
//
// BM_PageBuildGaps: the program's own window with four simulated devices (a Pello, an Orlo, an
// HR-310 and a KS-640), from after the window's creation until the first device's editor page
// stands (start-up), then for each Page Down until the next device's editor page stands: every
// page is built for the first time, no picture decoded before.
//
// The reference, measured in the same run for each phase, is the same timer beside an empty
// toolkit window on the display this runs on (run it under `xvfb-run -a`), measured like the
// program's window from after its creation (shown, what it posted delivered, painted) and for
// as long as the program's phase took. Each ratio is the window's gap over the program's.

#include "app/MainComponent.h"
#include "app/TelvoWindow.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/PageContext.h"
#include "controls/TelvoDefaultLookAndFeel.h"
#include "data/ModelProfile.h"
#include "device/CentralModel.h"
#include "device/ConnectionSupervisor.h"
#include "device/DeviceLink.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "editors/EditorPage.h"
#include "librarians/PresetsManager.h"
#include "support/BenchDeviceLink.h"
#include "support/BenchMain.h"
#include "support/DesktopWindowScope.h"
#include "support/MessageLoopWaits.h"
#include "support/MessageThreadGaps.h"
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int WaitMs = 120000;
// Kept measuring once a page stands, so that its first paint counts too.
constexpr int PagePaintMs = 500;
constexpr int ThreadStopWaitMs = 3000;

/** Leaves a window's own creation out of what is measured next: what it posted is delivered and
    it is painted. */
void finishCreation (juce::Component& window)
{
    runPendingMessages();
    if (auto* peer = window.getPeer())
        peer->performAnyPendingRepaintsNow();
    runPendingMessages();
}

/** The longest gap beside an empty window over durationMs, from after its creation. */
double emptyWindowGapMs (double durationMs)
{
    juce::DocumentWindow window ("Empty window", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true);
    window.centreWithSize (800, 600);
    window.setVisible (true);
    finishCreation (window);

    MessageThreadGaps gaps;
    const auto end = juce::Time::getMillisecondCounterHiRes() + durationMs;
    runMessagesUntil ([end]
                      { return juce::Time::getMillisecondCounterHiRes() > end; },
                      (int) durationMs * 2 + WaitMs);
    return gaps.takeLongestGapMs();
}

/** A phase of the program: its longest gap and how long it took; nothing when it never ended. */
struct Phase
{
    double mGapMs = 0.0;
    double mDurationMs = 0.0;
};

/** Runs the message loop until the condition holds, then pagePaintMs more when asked. */
Phase measurePhase (const std::function<bool()>& condition, int afterMs = 0)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    MessageThreadGaps gaps;
    if (! runMessagesUntil (condition, WaitMs))
        return {};

    const auto end = juce::Time::getMillisecondCounterHiRes() + afterMs;
    runMessagesUntil ([end]
                      { return juce::Time::getMillisecondCounterHiRes() > end; },
                      afterMs * 2 + WaitMs);
    return { gaps.takeLongestGapMs(), juce::Time::getMillisecondCounterHiRes() - start };
}

void reportAgainstWindow (benchmark::State& state, const std::string& name, const Phase& phase)
{
    const auto window = emptyWindowGapMs (phase.mDurationMs);
    state.counters[name + "_gap_ms"] = phase.mGapMs;
    state.counters[name + "_window_gap_ms"] = window;
    // 1.0 = the empty window's longest gap over the same time, above 1 = shorter than it.
    state.counters[name + "_ratio_to_window"] = window / phase.mGapMs;
}

/** The longest gap from the drop of all 100 slots on the file list to the end of their run. */
Phase presetRunPhase (CentralModel& model)
{
    PresetsManager page (PageContext::forProgram (model));
    auto& frame = page.getFrame();
    frame.getDeviceList().selectRangeOfRows (0, 99);
    auto& files = frame.getFileList();
    files.mDropRow = 0;
    files.mInsertDrop = true;
    files.mDropPending = true;

    frame.wakeEngine();
    return measurePhase ([&]
                         { return ! files.mDropPending && frame.getRun().isIdle() && frame.areControlsEnabled(); });
}

bool hasNewLink (juce::int64 readersBefore)
{
    auto* reader = DeviceReaderThread::getInstance (false);
    auto* writer = DeviceWriterThread::getInstance (false);
    return DeviceReaderThread::getCreatedCount() > readersBefore && reader != nullptr && writer != nullptr
           && reader->mDeviceOpen && writer->mDeviceOpen && reader->mFirstReportTime != 0;
}

/** The longest gap from a reconnect request to the new threads' first report. */
Phase reconnectionPhase (CentralModel& model)
{
    model.startTimer (ConnectionSupervisor::SupervisorTimerId, ConnectionSupervisor::SupervisorIntervalMs);
    model.startTimer (ConnectionSupervisor::EnumerationTimerId, ConnectionSupervisor::EnumerationIntervalMs);

    const auto readersBefore = DeviceReaderThread::getCreatedCount();
    model.mReconnectRequested = true;
    return measurePhase ([readersBefore]
                         { return hasNewLink (readersBefore); });
}

bool hasDisplay (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") != nullptr)
        return true;
    state.SkipWithError ("needs a display: run under xvfb-run -a");
    return false;
}

void BM_MessageThreadGaps (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;

    DesktopWindowScope desktop;
    Phase run, reconnection;

    for (auto _ : state)
    {
        BenchDeviceLink link (SimulatedDevice::create (DeviceModel::Pello), runMessagesUntil);
        auto& model = *CentralModel::getInstance();
        if (! link.isOpen() || ! runMessagesUntil ([&]
                                                   { return model.getPresetName (99).isNotEmpty(); },
                                                   BenchDeviceLink::OpenWaitMs))
        {
            state.SkipWithError ("the simulated Pello did not connect");
            return;
        }

        run = presetRunPhase (model);
        reconnection = reconnectionPhase (model);
        if (run.mGapMs <= 0.0 || reconnection.mGapMs <= 0.0)
        {
            state.SkipWithError ("the run or the reconnection did not end");
            return;
        }
        state.SetIterationTime (juce::jmax (run.mGapMs, reconnection.mGapMs) / 1000.0);
    }

    reportAgainstWindow (state, "preset_run", run);
    reportAgainstWindow (state, "reconnection", reconnection);
}

/** The program on simulated devices of every model, with its timers, in a temporary folder. */
class ProgramOnEveryModel
{
public:
    ProgramOnEveryModel()
    {
        CentralModel::resetForTests();
        CentralModel::setOptions ({ mFolder, true });
        for (auto model : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
            mBackend->addDevice (SimulatedDevice::create (model));
        HidBackend::install (mBackend);
        juce::LookAndFeel::setDefaultLookAndFeel (&mLookAndFeel);
    }

    ~ProgramOnEveryModel()
    {
        if (mWindow != nullptr)
            mWindow->getMainComponent()->closeAllPages();
        mWindow = nullptr;
        releaseDeviceLink (ThreadStopWaitMs);
        CentralModel::resetForTests();
        CentralModel::setOptions ({});
        HidBackend::install (nullptr);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        mFolder.deleteRecursively();
    }

    /** The window as the program puts it up, its creation left out of what comes next. */
    MainComponent& start()
    {
        mWindow = std::make_unique<TelvoWindow> ([] {});
        finishCreation (*mWindow);
        return *mWindow->getMainComponent();
    }

private:
    juce::File mFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("telvo-bench", "", false);
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
    TelvoDefaultLookAndFeel mLookAndFeel;
    std::unique_ptr<TelvoWindow> mWindow;
};

/** The model's name in a counter's name: "pello", "orlo", "hr310", "ks640". */
std::string counterNameOf (DeviceModel model)
{
    return juce::String (getModelProfile (model).mDisplayName).toLowerCase().removeCharacters ("-").toStdString();
}

/** Until a device other than the one selected before has its editor page standing, a page
    built since the phase began. */
Phase firstPagePhase (MainComponent& main, const std::function<void()>& begin = {})
{
    auto& model = *CentralModel::getInstance();
    const auto serialBefore = model.getSerial();
    juce::Component::SafePointer<juce::Component> pageBefore (main.getShownPageComponent());
    const bool hadPage = pageBefore != nullptr;

    if (begin)
        begin();

    return measurePhase ([&]
                         { return model.getSerial() != serialBefore && (! hadPage || pageBefore == nullptr)
                                  && dynamic_cast<EditorPage*> (main.getShownPageComponent()) != nullptr; },
                         PagePaintMs);
}

void BM_PageBuildGaps (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;

    DesktopWindowScope desktop;
    std::vector<std::pair<std::string, Phase>> phases;

    for (auto _ : state)
    {
        phases.clear();
        // Not one picture decoded yet, as when the program starts.
        releaseDecodedPictures();
        ProgramOnEveryModel program;
        auto& main = program.start();
        auto& model = *CentralModel::getInstance();

        const auto startUp = firstPagePhase (main);
        phases.emplace_back ("start_up_" + counterNameOf (model.mDeviceModel), startUp);

        for (int step = 0; step < 3 && phases.back().second.mGapMs > 0.0; ++step)
        {
            const auto pageDown = firstPagePhase (main, [&main]
                                                  { main.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey), &main); });
            phases.emplace_back ("first_switch_to_" + counterNameOf (model.mDeviceModel), pageDown);
        }

        double longest = 0.0;
        for (const auto& phase : phases)
        {
            if (phase.second.mGapMs <= 0.0)
            {
                state.SkipWithError ("a page was never shown");
                return;
            }
            longest = juce::jmax (longest, phase.second.mGapMs);
        }
        state.SetIterationTime (longest / 1000.0);
    }

    for (const auto& phase : phases)
        reportAgainstWindow (state, phase.first, phase.second);
}
} // namespace

BENCHMARK (BM_MessageThreadGaps)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_PageBuildGaps)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
