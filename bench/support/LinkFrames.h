#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <optional>

class SimulatedDevice;

/** The link's own measure of a run on a simulated device: the 1 ms frames its reports need.

    Full-speed HID carries one report per 1 ms frame each way, and each step of these runs waits
    for its answer (a request for the device's reply, a reply for the host's acknowledgement),
    so every report of either direction counts a frame. The paced link holds the simulation to
    that, and there a run's frames over its seconds stays about 1 at best. It may pass 1 a
    little where reports of the two directions share a frame: an acknowledgement going out
    while the rest of an answer comes in, or an answer ready within its request's frame (a
    device that answers at once shares every frame, and approaches 2). Without pacing the
    simulated link takes writes at once and hands a whole answer over at once, so the same
    ratio can pass 1 by far: it measures the simulation, not the program. */
namespace BenchLink
{
/** Polls a condition up to timeoutMs, the way a benchmark waits; false on timeout. */
using Wait = std::function<bool (const std::function<bool()>&, int)>;

/** One run: its seconds (0 when it failed), the frames its reports need, and the pauses its
    own steps take on purpose (a page's wait between two parts), which its reference adds. */
struct LinkRun
{
    double mSeconds = 0.0;
    int mFrames = 0;
    double mPauseSeconds = 0.0;
};

/** Frames the reports exchanged since the device's host log was cleared need: each host
    report and each answer of the device, its periodic status left out, in a frame of its own. */
int countFrames (const SimulatedDevice& device);

/** Waits until the host and the device have exchanged nothing for a while, so that a run
    starts on a quiet link rather than behind the tail of the connection's opening; clears the
    host log. False when the link did not quieten within the opening's time. */
bool waitUntilQuiet (SimulatedDevice& device, const Wait& wait);

/** The run once on the link without frames, then once on the paced link, as the benchmark's
    one iteration, timed as the paced run. Prints both as their frames over their seconds
    (`paced_ratio` and `ratio_without_pacing`, 1.0 = as fast as the frames allow) and the paced
    run's frames. Nothing after a failed run, which skips the benchmark with failure. */
struct LinkRuns
{
    LinkRun mUnpaced, mPaced;
};
std::optional<LinkRuns> timeBothLinks (benchmark::State& state, const std::function<LinkRun (bool paced)>& run, const char* failure);
} // namespace BenchLink
