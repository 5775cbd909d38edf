// A 1 MiB transfer from the writer thread to a simulated HR-310, the reader thread handing the
// acknowledgements back, with the device answering at once and 1 ms later, once on the link
// without frames and once on the paced link. Two references: on the paced link, the frames
// the transfer's reports need, every report both ways in a 1 ms frame of its own
// (support/LinkFrames.h; a device that answers at once answers within the chunk's frame, so
// there the ratio approaches 2); without frames, measured in the same run on the same device,
// the ceiling of one 60-byte chunk per device round trip: a chunk written and its
// acknowledgement read back, with no writer in between.

#include "device/DeviceWriterThread.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/sim/SimulatedDevice.h"
#include "support/BenchDeviceLink.h"
#include "support/BenchMain.h"
#include "support/ChunkRoundTrip.h"
#include "support/LinkFrames.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <juce_events/juce_events.h>

namespace
{
constexpr int TransferBytes = 1024 * 1024;
constexpr int RoundTripChunks = 2000;
constexpr int TransferWaitMs = 300000;

using BenchLink::secondsSince;
using BenchLink::waitFor;
using BenchClock = BenchLink::Clock;

std::shared_ptr<SimulatedDevice> makeDevice (int acknowledgeDelayMs, bool paced)
{
    auto device = SimulatedDevice::create (DeviceModel::HR310);
    device->setAcknowledgeDelayMs (acknowledgeDelayMs);
    device->setFramePacing (paced);
    return device;
}

/** The reader and writer threads on one simulated HR-310. */
class Link
{
public:
    Link (int acknowledgeDelayMs, bool paced)
        : mLink (makeDevice (acknowledgeDelayMs, paced), waitFor)
    {
    }

    /** From handing the transfer over to the device holding it whole; its seconds are 0 on
        failure. */
    BenchLink::LinkRun transfer()
    {
        auto& device = mLink.getDevice();
        if (! mLink.isOpen() || ! BenchLink::waitUntilQuiet (device, waitFor))
            return {};

        const auto data = std::make_shared<juce::MemoryBlock> ((size_t) TransferBytes, true);
        device.clearHostLog();
        const auto start = BenchClock::now();
        if (! mLink.getWriter().startTransfer (TransferKind::FirmwarePartA, TransferBytes, 0, "bench", 0, data))
            return {};

        if (! waitFor ([&]
                       { return ! device.getReceivedTransfers().empty(); },
                       TransferWaitMs))
            return {};

        const auto seconds = secondsSince (start);
        if (device.getReceivedTransfers().front().mData != *data)
            return {};
        return { seconds, BenchLink::countFrames (device) };
    }

private:
    BenchDeviceLink mLink;
};

void BM_WriterTransfer1MiB (benchmark::State& state)
{
    const int acknowledgeDelayMs = (int) state.range (0);
    const double roundTrip = BenchLink::measureChunkRoundTrip (acknowledgeDelayMs, RoundTripChunks);
    const auto runs = BenchLink::timeBothLinks (
        state, [acknowledgeDelayMs] (bool paced)
        { return Link (acknowledgeDelayMs, paced).transfer(); },
        "the transfer did not arrive whole");
    if (! runs.has_value())
        return;

    const double bytesPerSecond = TransferBytes / runs->mUnpaced.mSeconds;
    const double ceiling = roundTrip > 0.0 ? TransferChunkSize / roundTrip : 0.0;
    state.counters["bytes_per_s_without_pacing"] = bytesPerSecond;
    state.counters["round_trip_bytes_per_s"] = ceiling;
    state.counters["round_trip_us"] = roundTrip * 1.0e6;
    state.counters["round_trip_ratio_without_pacing"] = ceiling > 0.0 ? bytesPerSecond / ceiling : 0.0;
}
} // namespace

BENCHMARK (BM_WriterTransfer1MiB)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
