// The impulse memory pages writing eight recordings into a simulated Pello's first user bank
// and eight into a simulated HR-310's user bank, the device acknowledging every report 1 ms
// late, each once on the link without frames and once on the paced link. The reference is the
// link's own ceiling for the same reports, every report both ways in a 1 ms frame of its own,
// as each waits for the acknowledgement of the one before (support/LinkFrames.h). The pages
// are built, and the link has quietened after its opening, before the clock starts.

#include "controls/PageContext.h"
#include "device/CentralModel.h"
#include "device/sim/SimulatedDevice.h"
#include "librarians/ImpulsesManager.h"
#include "librarians/ImpulsesManagerHR310.h"
#include "support/BenchDeviceLink.h"
#include "support/BenchMain.h"
#include "support/ChunkRoundTrip.h"
#include "support/LinkFrames.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr int FileCount = 8;
constexpr int AcknowledgeDelayMs = 1;
constexpr int RunWaitMs = 300000;

using BenchClock = BenchLink::Clock;

/** A decaying tone in a 48 kHz 24-bit mono WAV file. */
void writeRecording (const juce::File& file, int index)
{
    juce::AudioBuffer<float> samples (1, 4000);
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.setSample (0, i, i < 30 ? 0.0f : 0.8f * std::exp (-(float) (i - 30) / (200.0f + 40.0f * (float) index)) * std::cos ((float) i * 0.07f));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 48000.0, 1, 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
}

std::shared_ptr<SimulatedDevice> makeDevice (DeviceModel deviceModel, bool paced)
{
    auto device = SimulatedDevice::create (deviceModel);
    device->setAcknowledgeDelayMs (AcknowledgeDelayMs);
    device->setFramePacing (paced);
    device->withState ([] (SimulatedDeviceState& state)
                       { state.mUserBanks[0].fill (UserImpulseRecord {}); });
    return device;
}

/** The reader and writer on one simulated device, the recordings in the model's user impulse
    folder and the model's impulse page over them. */
class PageRun
{
public:
    PageRun (DeviceModel deviceModel, bool paced)
        : mLink (makeDevice (deviceModel, paced), BenchLink::runMessagesUntil)
    {
        auto* model = CentralModel::getInstance();
        for (int i = 0; i < FileCount; ++i)
            writeRecording (model->mUserImpulseFolder.getChildFile ("Take " + juce::String (i) + ".wav"), i);

        const auto context = PageContext::forProgram (*model);
        if (isPelloFamily (deviceModel))
            mPage = std::make_unique<ImpulsesManager> (context);
        else
            mPage = std::make_unique<ImpulsesManagerHR310> (context);
        mPage->listModeChosen (1);
        mOpen = mLink.isOpen() && BenchLink::waitUntilQuiet (mLink.getDevice(), BenchLink::runMessagesUntil);
    }

    ~PageRun() { mPage.reset(); }

    /** From the drop of every file on the free slot to the end of the run; its seconds are 0
        when the device did not receive them all. */
    BenchLink::LinkRun run()
    {
        auto& frame = mPage->getFrame();
        if (! mOpen || frame.getFileList().mItems.size() != FileCount)
            return {};

        frame.getFileList().selectRangeOfRows (0, FileCount - 1);
        auto& devices = frame.getDeviceList();
        devices.mDropRow = devices.mItems.size() - 1;
        devices.mInsertDrop = true;
        devices.mDropPending = true;
        auto& device = mLink.getDevice();
        device.clearHostLog();

        const auto start = BenchClock::now();
        frame.wakeEngine(); // as the end of the drag does
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) RunWaitMs;
        do
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            if (juce::Time::getMillisecondCounter() > deadline)
                return {};
        } while (devices.mDropPending || ! frame.getRun().isIdle());

        const auto seconds = BenchLink::secondsSince (start);
        if ((int) device.getReceivedTransfers().size() != FileCount)
            return {};
        return { seconds, BenchLink::countFrames (device) };
    }

private:
    BenchDeviceLink mLink;
    std::unique_ptr<ImpulsesPageBase> mPage;
    bool mOpen = false;
};

void runPage (benchmark::State& state, DeviceModel deviceModel)
{
    BenchLink::timeBothLinks (
        state, [deviceModel] (bool paced)
        { return PageRun (deviceModel, paced).run(); },
        "the device did not receive every file");
}

void BM_PelloWritesEightRecordings (benchmark::State& state)
{
    runPage (state, DeviceModel::Pello);
}

void BM_HR310WritesEightRecordings (benchmark::State& state)
{
    runPage (state, DeviceModel::HR310);
}
} // namespace

BENCHMARK (BM_PelloWritesEightRecordings)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_HR310WritesEightRecordings)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
