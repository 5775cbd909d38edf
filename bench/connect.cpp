// Time from start to an open device and its first report, with a simulated device of each
// model that answers at once, driven by the central model's own timers. The reference, measured
// in the same run, is the timers' schedule itself: the same supervisor ticks called by this
// thread at the moments the timers fall due (the threads' start on the first supervisor tick, the
// first search on the first enumeration tick, the reconnect right after it). Both run the message
// loop, where the supervisor's steps (the search pass's end, the handshake, the opening) move on.

#include "data/ModelProfile.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/ConnectionSupervisor.h"
#include "device/DeviceLink.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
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
        CentralModel::resetForTests();
        CentralModel::setOptions ({ mFolder, startTimers });
        mBackend->addDevice (SimulatedDevice::create (model));
        HidBackend::install (mBackend);
    }

    ~Session()
    {
        releaseDeviceLink (ThreadStopWaitMs);
        CentralModel::resetForTests();
        CentralModel::setOptions ({});
        HidBackend::install (nullptr);
        mFolder.deleteRecursively();
    }

    static bool isOpen()
    {
        auto* reader = DeviceReaderThread::getInstance (false);
        auto* writer = DeviceWriterThread::getInstance (false);
        return reader != nullptr && writer != nullptr && reader->mDeviceOpen && writer->mDeviceOpen;
    }

    static bool hasReport()
    {
        auto* reader = DeviceReaderThread::getInstance (false);
        return reader != nullptr && reader->mFirstReportTime != 0;
    }

    /** Runs the message loop until open, then until the first report. */
    static Figures measure (double startMs)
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

            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        return figures;
    }

private:
    juce::File mFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("telvo-bench", "", false);
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
};

double averageFirstReportMs (const std::vector<Figures>& runs)
{
    double first = 0.0;
    for (const auto& run : runs)
        first += run.mFirstReportMs;
    return first / (double) juce::jmax<size_t> (1, runs.size());
}

void report (benchmark::State& state, const std::vector<Figures>& runs, double referenceMs)
{
    double open = 0.0;
    for (const auto& run : runs)
        open += run.mOpenMs;

    const auto first = averageFirstReportMs (runs);
    state.counters["open_ms"] = open / (double) juce::jmax<size_t> (1, runs.size());
    state.counters["first_report_ms"] = first;
    if (referenceMs > 0.0 && first > 0.0)
    {
        state.counters["schedule_ms"] = referenceMs;
        state.counters["ratio_to_schedule"] = referenceMs / first; // above 1: faster
    }
}

// First-report time of the steps called on schedule, by model: the reference of the timed runs.
std::map<DeviceModel, double> gScheduleFirstReportMs;

/** Runs the message loop until the moment, so that the supervisor's steps move on meanwhile. */
void runMessagesUntilMoment (double momentMs)
{
    for (auto left = momentMs - (double) Clock::nowMs(); left > 0.0; left = momentMs - (double) Clock::nowMs())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, (int) left));
}

/** The supervisor's ticks at the moments its timers fall due: start the threads, search and
    select, reconnect (the tick that falls due during the search comes at its end). */
void connectOnSchedule (benchmark::State& state, DeviceModel deviceModel)
{
    std::vector<Figures> runs;

    for (auto _ : state)
    {
        Session session (deviceModel, false);
        auto* model = CentralModel::getInstance();
        const auto start = (double) Clock::nowMs();

        runMessagesUntilMoment (start + ConnectionSupervisor::SupervisorIntervalMs);
        model->timerCallback (ConnectionSupervisor::SupervisorTimerId);
        runMessagesUntilMoment (start + ConnectionSupervisor::EnumerationIntervalMs);
        model->timerCallback (ConnectionSupervisor::EnumerationTimerId);
        model->timerCallback (ConnectionSupervisor::SupervisorTimerId);
        runs.push_back (Session::measure (start));
        state.SetIterationTime (runs.back().mFirstReportMs / 1000.0);
    }

    report (state, runs, 0.0);
    gScheduleFirstReportMs[deviceModel] = averageFirstReportMs (runs);
}

/** From the central model's construction, with its timers on the message loop. */
void connectFromStart (benchmark::State& state, DeviceModel deviceModel)
{
    std::vector<Figures> runs;

    for (auto _ : state)
    {
        Session session (deviceModel, true);
        const auto start = (double) Clock::nowMs();
        CentralModel::getInstance();
        runs.push_back (Session::measure (start));
        state.SetIterationTime (runs.back().mFirstReportMs / 1000.0);
    }

    report (state, runs, gScheduleFirstReportMs[deviceModel]);
}

constexpr DeviceModel EveryModel[] { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 };

/** The benchmark for each model, named after it: "BM_ConnectOnSchedule/HR-310". */
void registerForEveryModel (const std::string& name, void (*measure) (benchmark::State&, DeviceModel))
{
    for (auto deviceModel : EveryModel)
        benchmark::RegisterBenchmark ((name + "/" + getModelProfile (deviceModel).mDisplayName).c_str(), measure, deviceModel)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->Iterations (5);
}
} // namespace

int main (int argc, char** argv)
{
    // The schedule first: each timed run is measured against its model's.
    registerForEveryModel ("BM_ConnectOnSchedule", connectOnSchedule);
    registerForEveryModel ("BM_ConnectFromStart", connectFromStart);
    return runBenchmarks (argc, argv);
}
