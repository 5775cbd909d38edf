/*
 * Holds the timing and waiting helpers of the link benchmarks, and measures how long a simulated
 * HR-310 takes to acknowledge one transfer chunk. The measurement sends a header, then one chunk
 * at a time, each waiting for its acknowledgement before the next is written.
 */
#include "ChunkRoundTrip.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/sim/SimulatedDevice.h"
#include <juce_events/juce_events.h>

namespace
{
constexpr int ReadSliceMs = 100;
constexpr int HeaderSize = 1024 * 1024;

/** Reads until the device's transfer acknowledgement arrives; false when the device is gone. */
bool readAcknowledgement (HidHandle& handle)
{
    HidReport report {};
    for (;;)
    {
        // A read that brings no report within the slice just loops again, and reports other than a
        // transfer acknowledgement are dropped. Only the acknowledgement or a lost device ends the
        // wait.
        const auto result = handle.read (report.data(), ReadSliceMs);
        if (result == HidReadResult::Gone)
            return false;

        if (result == HidReadResult::Report)
            if (const auto reply = parseReply (report); reply.has_value() && reply->mCode == (int) ReplyCode::TransferAck)
                return true;
    }
}
} // namespace

double BenchLink::secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Sleeps between checks without dispatching messages, so it suits conditions that don't depend on
// the message loop. The condition is tested before the timeout, so one that already holds succeeds
// at once.
bool BenchLink::waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = Clock::now();
    while (! condition())
    {
        if (secondsSince (start) * 1000.0 > timeoutMs)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

// Dispatches messages for 1 ms between checks, which lets timers and callbacks on the message
// thread bring the condition about.
bool BenchLink::runMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = Clock::now();
    while (! condition())
    {
        if (secondsSince (start) * 1000.0 > timeoutMs)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return true;
}

double BenchLink::measureChunkRoundTrip (int acknowledgeDelayMs, int chunks)
{
    SimulatedHidBackend backend;
    auto device = SimulatedDevice::create (DeviceModel::HR310);
    device->setAcknowledgeDelayMs (acknowledgeDelayMs);
    backend.addDevice (device);
    auto writer = backend.open (device->getPath());
    auto reader = backend.open (device->getPath());

    const std::vector<juce::uint8> data (TransferChunkSize, 0x5A);
    const auto chunk = buildTransferChunk (data.data(), TransferChunkSize);
    writer->write (buildHRTransferHeader (TransferKind::FirmwarePartA, HeaderSize, 0, "bench").data());
    // Takes the header's acknowledgement off the link before the clock starts. Left there, it
    // would be counted as the first chunk's reply.
    readAcknowledgement (*reader);

    const auto start = Clock::now();
    for (int i = 0; i < chunks; ++i)
    {
        writer->write (chunk.data());
        if (! readAcknowledgement (*reader))
            return 0.0;
    }
    // The mean seconds for one chunk: 100 chunks in 0.5 s give 0.005. A device lost midway gives
    // 0.0 instead.
    return secondsSince (start) / chunks;
}
