// A 1 MiB transfer from the writer thread to a simulated HR-310, the reader thread handing the
// acknowledgements back, with the device answering at once and 1 ms later. The reference,
// measured in the same run on the same device, is the ceiling of one 60-byte chunk per device
// round trip: a chunk written and its acknowledgement read back, with no writer in between.

#include "device/DeviceWriterThread.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/sim/SimulatedDevice.h"
#include "support/BenchDeviceLink.h"
#include "support/BenchMain.h"
#include "support/ChunkRoundTrip.h"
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

std::shared_ptr<SimulatedDevice> makeDevice (int acknowledgeDelayMs)
{
    auto device = SimulatedDevice::create (DeviceModel::HR310);
    device->setAcknowledgeDelayMs (acknowledgeDelayMs);
    return device;
}

/** The reader and writer threads on one simulated HR-310. */
class Link
{
public:
    explicit Link (int acknowledgeDelayMs)
        : mLink (makeDevice (acknowledgeDelayMs), waitFor)
    {
    }

    /** Seconds from handing the transfer over to the device holding it whole; 0 on failure. */
    double transfer()
    {
        const auto data = std::make_shared<juce::MemoryBlock> ((size_t) TransferBytes, true);
        const auto start = BenchClock::now();
        if (! mLink.isOpen() || ! mLink.getWriter().startTransfer (TransferKind::FirmwarePartA, TransferBytes, 0, "bench", 0, data))
            return 0.0;

        auto& device = mLink.getDevice();
        if (! waitFor ([&]
                       { return ! device.getReceivedTransfers().empty(); },
                       TransferWaitMs))
            return 0.0;

        const auto seconds = secondsSince (start);
        return device.getReceivedTransfers().front().mData == *data ? seconds : 0.0;
    }

private:
    BenchDeviceLink mLink;
};

void BM_WriterTransfer1MiB (benchmark::State& state)
{
    const int acknowledgeDelayMs = (int) state.range (0);
    const double roundTrip = BenchLink::measureChunkRoundTrip (acknowledgeDelayMs, RoundTripChunks);
    double seconds = 0.0;

    for (auto _ : state)
    {
        Link link (acknowledgeDelayMs);
        seconds = link.transfer();
        if (seconds <= 0.0)
        {
            state.SkipWithError ("the transfer did not arrive whole");
            return;
        }
        state.SetIterationTime (seconds);
    }

    const double bytesPerSecond = TransferBytes / seconds;
    const double ceiling = roundTrip > 0.0 ? TransferChunkSize / roundTrip : 0.0;
    state.counters["bytes_per_s"] = bytesPerSecond;
    state.counters["ceiling_bytes_per_s"] = ceiling;
    state.counters["round_trip_us"] = roundTrip * 1.0e6;
    state.counters["ratio_to_ceiling"] = ceiling > 0.0 ? bytesPerSecond / ceiling : 0.0;
}
} // namespace

BENCHMARK (BM_WriterTransfer1MiB)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
