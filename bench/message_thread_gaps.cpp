// How long the message thread is kept from its loop: the longest gap between two callbacks of a
// 5 ms timer on it, during a run of 100 preset saves from the Pello's preset page (the files
// put on the disk at its end included) and during a reconnection driven by the supervisor's
// timers, through the program's reader and writer threads on a simulated Pello. The reference,
// measured in the same run, is the same timer beside an empty toolkit window on the display
// this runs on (run it under `xvfb-run -a`). Each ratio is the window's gap over the program's.

#include "controls/PageContext.h"
#include "device/CentralModel.h"
#include "device/ConnectionSupervisor.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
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
constexpr int WindowMs = 3000;
constexpr int WaitMs = 120000;

/** The longest gap while an empty window stands on the display for a while. */
double emptyWindowGapMs()
{
    juce::DocumentWindow window ("Empty window", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true);
    window.centreWithSize (800, 600);
    window.setVisible (true);

    MessageThreadGaps gaps;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WindowMs;
    runMessagesUntil ([end]
                      { return juce::Time::getMillisecondCounter() > end; },
                      WindowMs * 2);
    return gaps.takeLongestGapMs();
}

/** The longest gap from the drop of all 100 slots on the file list to the end of their run;
    0 when the run did not end. */
double presetRunGapMs (CentralModel& model)
{
    PresetsManager page (PageContext::forProgram (model));
    auto& frame = page.getFrame();
    frame.getDeviceList().selectRangeOfRows (0, 99);
    auto& files = frame.getFileList();
    files.mDropRow = 0;
    files.mInsertDrop = true;
    files.mDropPending = true;

    MessageThreadGaps gaps;
    frame.wakeEngine();
    if (! runMessagesUntil ([&]
                            { return ! files.mDropPending && frame.getRun().isIdle() && frame.areControlsEnabled(); },
                            WaitMs))
        return 0.0;
    return gaps.takeLongestGapMs();
}

bool hasNewLink (juce::int64 readersBefore)
{
    auto* reader = DeviceReaderThread::getInstance (false);
    auto* writer = DeviceWriterThread::getInstance (false);
    return DeviceReaderThread::getCreatedCount() > readersBefore && reader != nullptr && writer != nullptr
           && reader->mDeviceOpen && writer->mDeviceOpen && reader->mFirstReportTime != 0;
}

/** The longest gap from a reconnect request to the new threads' first report; 0 when it never
    came. */
double reconnectionGapMs (CentralModel& model)
{
    model.startTimer (ConnectionSupervisor::SupervisorTimerId, ConnectionSupervisor::SupervisorIntervalMs);
    model.startTimer (ConnectionSupervisor::EnumerationTimerId, ConnectionSupervisor::EnumerationIntervalMs);

    const auto readersBefore = DeviceReaderThread::getCreatedCount();
    MessageThreadGaps gaps;
    model.mReconnectRequested = true;
    if (! runMessagesUntil ([readersBefore]
                            { return hasNewLink (readersBefore); },
                            WaitMs))
        return 0.0;
    return gaps.takeLongestGapMs();
}

void BM_MessageThreadGaps (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display: run under xvfb-run -a");
        return;
    }

    DesktopWindowScope desktop;
    double window = 0.0, run = 0.0, reconnection = 0.0;

    for (auto _ : state)
    {
        window = emptyWindowGapMs();

        BenchDeviceLink link (SimulatedDevice::create (DeviceModel::Pello), runMessagesUntil);
        auto& model = *CentralModel::getInstance();
        if (! link.isOpen() || ! runMessagesUntil ([&]
                                                   { return model.getPresetName (99).isNotEmpty(); },
                                                   BenchDeviceLink::OpenWaitMs))
        {
            state.SkipWithError ("the simulated Pello did not connect");
            return;
        }

        run = presetRunGapMs (model);
        reconnection = reconnectionGapMs (model);
        if (run <= 0.0 || reconnection <= 0.0)
        {
            state.SkipWithError ("the run or the reconnection did not end");
            return;
        }
        state.SetIterationTime (juce::jmax (run, reconnection) / 1000.0);
    }

    state.counters["window_gap_ms"] = window;
    state.counters["preset_run_gap_ms"] = run;
    state.counters["reconnection_gap_ms"] = reconnection;
    // 1.0 = the empty window's longest gap, above 1 = shorter than it.
    state.counters["preset_run_ratio_to_window"] = window / run;
    state.counters["reconnection_ratio_to_window"] = window / reconnection;
}
} // namespace

BENCHMARK (BM_MessageThreadGaps)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
