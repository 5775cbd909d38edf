// Time from start to an open device and its first report, with a simulated device that
// answers at once: driven by the central model's own timers, and, as the reference measured
// in the same run, by calling the same supervisor steps back to back.

#include "device/Clock.h"
#include "device/ConnectionSupervisor.h"
#include "device/DeviceLink.h"
#include "device/MainTraitement.h"
#include "device/Win32USBThread.h"
#include "device/Win32USBThreadR.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/BenchMain.h"
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <map>

namespace
{
constexpr int ThreadStopWaitMs = 3000;
constexpr int GiveUpMs = 20000;

// The timers' own schedule: the first enumeration tick (1,000 ms) selects the device and the
// supervisor tick after it reconnects: at once when both fall due together, else up to 200 ms
// later.
constexpr double TimerScheduleMinimumMs = 1000.0;
constexpr double TimerScheduleMaximumMs = 1000.0 + 200.0;

struct Figures
{
    double mOpenMs = 0.0;
    double mFirstReportMs = 0.0;
};

/** A central model in a temporary folder, one simulated device, and everything torn down
    again at the end. */
class Session
{
public:
    Session (DeviceModel model, bool startTimers)
    {
        MainTraitement::resetForTests();
        MainTraitement::setOptions ({ mFolder, startTimers });
        mBackend->addDevice (SimulatedDevice::create (model));
        HidBackend::install (mBackend);
    }

    ~Session()
    {
        releaseDeviceLink (ThreadStopWaitMs);
        MainTraitement::resetForTests();
        MainTraitement::setOptions ({});
        HidBackend::install (nullptr);
        mFolder.deleteRecursively();
    }

    static bool isOpen()
    {
        auto* reader = Win32USBThreadR::getInstance (false);
        auto* writer = Win32USBThread::getInstance (false);
        return reader != nullptr && writer != nullptr && reader->mDeviceOpen && writer->mDeviceOpen;
    }

    static bool hasReport()
    {
        auto* reader = Win32USBThreadR::getInstance (false);
        return reader != nullptr && reader->mFirstReportTime != 0;
    }

    /** Waits (running the message loop when asked) until open, then until the first report. */
    static Figures measure (double startMs, bool runMessageLoop)
    {
        Figures figures;
        bool open = false;

        for (;;)
        {
            const auto now = (double) Clock::nowMs();
            if (now - startMs > GiveUpMs)
                break;

            if (! open && isOpen())
            {
                open = true;
                figures.mOpenMs = now - startMs;
            }

            if (open && hasReport())
            {
                figures.mFirstReportMs = now - startMs;
                break;
            }

            if (runMessageLoop)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            else
                juce::Thread::sleep (1);
        }

        return figures;
    }

private:
    juce::File mFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("telvo-bench", "", false);
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
};

void report (benchmark::State& state, const std::vector<Figures>& runs, double referenceMs)
{
    double open = 0.0, first = 0.0;
    for (const auto& run : runs)
    {
        open += run.mOpenMs;
        first += run.mFirstReportMs;
    }

    const auto count = (double) juce::jmax<size_t> (1, runs.size());
    state.counters["open_ms"] = open / count;
    state.counters["first_report_ms"] = first / count;
    if (referenceMs > 0.0)
    {
        state.counters["schedule_min_ms"] = TimerScheduleMinimumMs;
        state.counters["schedule_max_ms"] = TimerScheduleMaximumMs;
        state.counters["reference_ms"] = referenceMs;
        state.counters["vs_schedule_min_plus_reference"] = (first / count) / (TimerScheduleMinimumMs + referenceMs);
    }
}

// First-report time of the back-to-back steps, by model: the reference of the timed runs.
std::map<int, double> gReferenceFirstReportMs;

/** The supervisor's steps called back to back: start the threads, enumerate and select, reconnect. */
void BM_ConnectStepsBackToBack (benchmark::State& state)
{
    std::vector<Figures> runs;

    for (auto _ : state)
    {
        Session session (static_cast<DeviceModel> (state.range (0)), false);
        auto* model = MainTraitement::getInstance();
        const auto start = (double) Clock::nowMs();

        model->timerCallback (ConnectionSupervisor::SupervisorTimerId);
        model->timerCallback (ConnectionSupervisor::EnumerationTimerId);
        model->timerCallback (ConnectionSupervisor::SupervisorTimerId);
        runs.push_back (Session::measure (start, false));
        state.SetIterationTime (runs.back().mFirstReportMs / 1000.0);
    }

    report (state, runs, 0.0);

    double first = 0.0;
    for (const auto& run : runs)
        first += run.mFirstReportMs;
    gReferenceFirstReportMs[(int) state.range (0)] = first / (double) juce::jmax<size_t> (1, runs.size());
}

/** From the central model's construction, with its timers on the message loop. */
void BM_ConnectFromStart (benchmark::State& state)
{
    std::vector<Figures> runs;

    for (auto _ : state)
    {
        Session session (static_cast<DeviceModel> (state.range (0)), true);
        const auto start = (double) Clock::nowMs();
        MainTraitement::getInstance();
        runs.push_back (Session::measure (start, true));
        state.SetIterationTime (runs.back().mFirstReportMs / 1000.0);
    }

    report (state, runs, gReferenceFirstReportMs[(int) state.range (0)]);
}

constexpr int Pello = (int) DeviceModel::Pello;
constexpr int HR310 = (int) DeviceModel::HR310;
} // namespace

BENCHMARK (BM_ConnectStepsBackToBack)->Arg (Pello)->Arg (HR310)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_ConnectFromStart)->Arg (Pello)->Arg (HR310)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
