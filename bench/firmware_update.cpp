// A whole firmware update of a simulated HR-310 in its loader, through the update page, the
// supervisor and both device threads, with the device acknowledging each report 1 ms late,
// once on the link without frames and once on the paced link. Both references add the page's
// own pause between the parts to what the link allows: on the paced link, the frames the
// update's reports need, every report both ways in a 1 ms frame of its own
// (support/LinkFrames.h); without frames, measured in the same run, the ceiling of one 60-byte
// chunk per device round trip for both parts.

#include "device/CentralModel.h"
#include "device/DeviceLink.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/QuitFlag.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/BenchMain.h"
#include "support/ChunkRoundTrip.h"
#include "support/LinkFrames.h"
#include "updates/CorvaneUpdateComponent.h"
#include <benchmark/benchmark.h>

namespace
{
constexpr int AnswerLatencyMs = 1;
constexpr int PartABytes = 60 * 1000;
constexpr int PartBBytes = 60 * 500 + 17;
constexpr int RoundTripChunks = 1000;
constexpr int OpenWaitMs = 10000;
constexpr int UpdateWaitMs = 120000;
constexpr int ThreadStopWaitMs = 3000;
constexpr int NewMajor = 2;
constexpr int NewMinor = 40;

using BenchLink::runMessagesUntil;

bool writeFile (const juce::File& file, int size, int major, int minor)
{
    juce::MemoryBlock data ((size_t) size, true);
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    bytes[0] = (juce::uint8) major; // the simulated loader's version bytes
    bytes[1] = (juce::uint8) minor;
    return file.replaceWithData (data.getData(), data.getSize());
}

/** From the request to the device running the new firmware; its seconds are 0 on failure. */
BenchLink::LinkRun updateOnce (bool paced)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("telvo-bench", "", false);
    CentralModel::resetForTests();
    CentralModel::setOptions ({ folder, true });

    auto backend = std::make_shared<SimulatedHidBackend>();
    auto device = SimulatedDevice::create (DeviceModel::HR310);
    device->withState ([] (SimulatedDeviceState& state)
                       { state.mMode = DeviceMode::Update; });
    device->setAcknowledgeDelayMs (AnswerLatencyMs);
    device->setFramePacing (paced);
    backend->addDevice (device);
    HidBackend::install (backend);

    auto* model = CentralModel::getInstance();
    const auto partA = model->mDownloadFolder.getChildFile ("Corvane_HR310_v2_40.fwa");
    BenchLink::LinkRun run;
    run.mPauseSeconds = CorvaneUpdateComponent::PauseBetweenPartsMs / 1000.0;

    const bool opened = writeFile (partA, PartABytes, NewMajor, NewMinor)
                        && writeFile (partA.withFileExtension (".fwb"), PartBBytes, 0, 0)
                        && runMessagesUntil ([]
                                             {
                                                 auto* reader = DeviceReaderThread::getInstance (false);
                                                 auto* writer = DeviceWriterThread::getInstance (false);
                                                 return reader != nullptr && writer != nullptr && reader->mDeviceOpen && writer->mDeviceOpen; },
                                             OpenWaitMs)
                        && BenchLink::waitUntilQuiet (*device, runMessagesUntil);
    if (opened)
    {
        device->clearHostLog();
        const auto start = BenchLink::Clock::now();
        model->mFirmwareUpdateRequested = true;
        CorvaneUpdateComponent page { PageContext::forProgram (*model) };
        if (runMessagesUntil ([&]
                              {
                                  const auto state = device->getState();
                                  return state.mMode == DeviceMode::Normal && state.mFirmwareMinor == NewMinor; },
                              UpdateWaitMs))
        {
            run.mSeconds = BenchLink::secondsSince (start);
            run.mFrames = BenchLink::countFrames (*device);
        }
    }

    gQuitRequested = true;
    releaseDeviceLink (ThreadStopWaitMs);
    CentralModel::resetForTests();
    CentralModel::setOptions ({});
    HidBackend::install (nullptr);
    folder.deleteRecursively();
    return run;
}

void BM_FirmwareUpdateHR310 (benchmark::State& state)
{
    const double roundTrip = BenchLink::measureChunkRoundTrip (AnswerLatencyMs, RoundTripChunks);
    const auto runs = BenchLink::timeBothLinks (state, updateOnce, "the update did not complete");
    if (! runs.has_value())
        return;

    const int chunks = (PartABytes + 59) / 60 + (PartBBytes + 59) / 60;
    const double ceiling = chunks * roundTrip + CorvaneUpdateComponent::PauseBetweenPartsMs / 1000.0;
    state.counters["update_s_without_pacing"] = runs->mUnpaced.mSeconds;
    state.counters["round_trip_ceiling_s"] = ceiling;
    state.counters["round_trip_us"] = roundTrip * 1.0e6;
    state.counters["round_trip_ratio_without_pacing"] = ceiling / runs->mUnpaced.mSeconds;
}
} // namespace

BENCHMARK (BM_FirmwareUpdateHR310)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
