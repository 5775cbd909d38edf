#pragma once

#include <chrono>
#include <functional>

/** Helpers shared by the benchmarks that time the device link. */
namespace BenchLink
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start);

/** Polls the condition every millisecond; false when timeoutMs passed first. */
bool waitFor (const std::function<bool()>& condition, int timeoutMs);

/** As waitFor, running the message loop between the polls. */
bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMs);

/** Seconds per 60-byte chunk when a simulated HR-310 that acknowledges after
    acknowledgeDelayMs gets each chunk as soon as the last one is acknowledged: the ceiling of
    one chunk per device round trip, with no writer in between. */
double measureChunkRoundTrip (int acknowledgeDelayMs, int chunks);
} // namespace BenchLink
