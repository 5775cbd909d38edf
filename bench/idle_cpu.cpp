// CPU of the program at rest: the real program on one simulated HR-310, connected and with
// nothing changing, for 10 s on the display this runs on (run it under `xvfb-run -a`). The
// reference, measured in the same iteration, is an empty toolkit window built from the same
// packages (bench_empty_window). Also counts how often the program's writer thread wakes up.

#include "support/BenchMain.h"
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <juce_core/juce_core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int SettleMs = 4000; // start-up and the connection, which waits for the first search
constexpr int MeasureMs = 10000;
constexpr int QuitWaitMs = 5000;
constexpr int QuitPollMs = 10;
const char* const WriterThreadName = "USB Thread";

/** CPU time of every thread of a process, and how often its writer thread went to sleep. */
struct Sample
{
    double mCpuSeconds = 0.0;
    juce::int64 mWriterWaits = 0;
    double mAtMs = 0.0;
};

juce::String readLine (const juce::File& file)
{
    std::ifstream stream (file.getFullPathName().toStdString());
    std::string line;
    std::getline (stream, line);
    return line;
}

juce::int64 voluntarySwitches (const juce::File& task)
{
    const auto lines = juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("voluntary_ctxt_switches:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}

/** A child process started with an argument list, stopped (SIGTERM, then SIGKILL) when it goes. */
class ChildUnderTest
{
public:
    explicit ChildUnderTest (const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));
        argv.push_back (nullptr);

        if (posix_spawn (&mPid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            mPid = 0;
    }

    ~ChildUnderTest()
    {
        if (mPid == 0)
            return;

        ::kill (mPid, SIGTERM);
        for (int waited = 0; waited < QuitWaitMs; waited += QuitPollMs)
        {
            if (waitpid (mPid, nullptr, WNOHANG) == mPid)
                return;
            juce::Thread::sleep (QuitPollMs);
        }
        ::kill (mPid, SIGKILL);
        waitpid (mPid, nullptr, 0);
    }

    bool isRunning() const { return mPid != 0 && ::kill (mPid, 0) == 0; }

    Sample sample() const
    {
        Sample sample;
        sample.mAtMs = juce::Time::getMillisecondCounterHiRes();

        const auto tasks = juce::File ("/proc/" + juce::String (mPid) + "/task").findChildFiles (juce::File::findDirectories, false);
        for (const auto& task : tasks)
        {
            // The first field of schedstat: nanoseconds spent on a CPU.
            sample.mCpuSeconds += readLine (task.getChildFile ("schedstat")).upToFirstOccurrenceOf (" ", false, false).getLargeIntValue() / 1.0e9;
            if (readLine (task.getChildFile ("comm")) == WriterThreadName)
                sample.mWriterWaits += voluntarySwitches (task);
        }
        return sample;
    }

private:
    pid_t mPid = 0;

    JUCE_DECLARE_NON_COPYABLE (ChildUnderTest)
};

struct Measurement
{
    double mCpuPercent = 0.0;
    double mWriterWakeUpsPerSecond = 0.0;
    double mSeconds = 0.0;
};

/** Lets the process settle, then measures it at rest; false when it is not running. */
bool measureAtRest (const ChildUnderTest& child, Measurement& result)
{
    juce::Thread::sleep (SettleMs);
    const auto first = child.sample();
    juce::Thread::sleep (MeasureMs);
    const auto last = child.sample();
    if (! child.isRunning())
        return false;

    result.mSeconds = (last.mAtMs - first.mAtMs) / 1000.0;
    result.mCpuPercent = 100.0 * (last.mCpuSeconds - first.mCpuSeconds) / result.mSeconds;
    result.mWriterWakeUpsPerSecond = (double) (last.mWriterWaits - first.mWriterWaits) / result.mSeconds;
    return true;
}

void BM_IdleCpu (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display: run under xvfb-run -a");
        return;
    }

    Measurement window, program;

    for (auto _ : state)
    {
        {
            ChildUnderTest reference ({ TELVO_EMPTY_WINDOW_PATH });
            if (! measureAtRest (reference, window))
            {
                state.SkipWithError ("the empty window did not keep running");
                return;
            }
        }

        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("telvo-bench", "", false);
        {
            ChildUnderTest telvo ({ TELVO_APP_PATH, "--simulate", "hr310", "--base-folder", folder.getFullPathName().toStdString() });
            const bool measured = measureAtRest (telvo, program);
            if (! measured)
            {
                folder.deleteRecursively();
                state.SkipWithError ("the program did not keep running");
                return;
            }
        }
        folder.deleteRecursively();
        state.SetIterationTime (program.mSeconds);
    }

    state.counters["program_cpu_pct"] = program.mCpuPercent;
    state.counters["window_cpu_pct"] = window.mCpuPercent;
    // 1.0 = the empty window's CPU, above 1 = less than it.
    state.counters["ratio_to_window"] = program.mCpuPercent > 0.0 ? window.mCpuPercent / program.mCpuPercent : 0.0;
    state.counters["writer_wakeups_per_s"] = program.mWriterWakeUpsPerSecond;
}
} // namespace

BENCHMARK (BM_IdleCpu)->UseManualTime()->Unit (benchmark::kSecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
