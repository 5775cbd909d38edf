/*
 * Sets the time of a run on the simulated link against the 1 ms frames its reports need.
 * waitUntilQuiet clears the host log before a run, countFrames adds that log to the answer count
 * afterwards, and timeBothLinks turns the frames and seconds of both runs into counters.
 */
#include "LinkFrames.h"
#include "device/sim/SimulatedDevice.h"

namespace
{
// Longer than any gap within the opening's exchange, shorter than the periodic status's
// interval, whose acknowledgement is the only traffic of an idle link.
constexpr int QuietMs = 50;
constexpr int QuietWaitMs = 20000;
constexpr double FrameSeconds = 0.001;

double framesOverSeconds (const BenchLink::LinkRun& run)
{
    // 2000 frames and 0.5 s of pauses in 2.5 s give (2.0 + 0.5) / 2.5 = 1.0. timeBothLinks turns
    // away runs of 0 s before they reach this division.
    return (run.mFrames * FrameSeconds + run.mPauseSeconds) / run.mSeconds;
}
} // namespace

int BenchLink::countFrames (const SimulatedDevice& device)
{
    return (int) device.getHostLog().size() + device.getAnswerCount();
}

bool BenchLink::waitUntilQuiet (SimulatedDevice& device, const Wait& wait)
{
    device.clearHostLog();
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        const int seen = countFrames (device);
        if (! wait ([&]
                    { return countFrames (device) != seen; },
                    QuietMs))
            return true;

        // The unsigned difference stays right when the 32-bit counter wraps. The limit is tested
        // only after traffic was seen, so a link that falls quiet late still passes.
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) QuietWaitMs)
            return false;

        device.clearHostLog();
    }
}

std::optional<BenchLink::LinkRuns> BenchLink::timeBothLinks (benchmark::State& state,
                                                             const std::function<LinkRun (bool paced)>& run,
                                                             const char* failure)
{
    LinkRuns runs;
    for (auto _ : state)
    {
        runs.mUnpaced = run (false);
        runs.mPaced = run (true);
        if (runs.mUnpaced.mSeconds <= 0.0 || runs.mPaced.mSeconds <= 0.0)
        {
            state.SkipWithError (failure);
            return std::nullopt;
        }
        // Takes effect only for a benchmark registered with UseManualTime.
        state.SetIterationTime (runs.mPaced.mSeconds);
    }

    state.counters["frames"] = runs.mPaced.mFrames;
    state.counters["paced_ratio"] = framesOverSeconds (runs.mPaced);
    state.counters["ratio_without_pacing"] = framesOverSeconds (runs.mUnpaced);
    return runs;
}
