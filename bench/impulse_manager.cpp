// The impulse memory pages writing eight recordings into a simulated Pello's first user bank
// and eight into a simulated HR-310's user bank, the device acknowledging every report 1 ms
// late. The reference is the link's own ceiling for the same reports: full-speed HID carries
// one report per 1 ms frame each way, and each report waits for the acknowledgement of the one
// before, so every report both ways takes its own millisecond. The pages are built before the
// clock starts.

#include "controls/PageContext.h"
#include "device/CentralModel.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/QuitFlag.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "librarians/ImpulsesManager.h"
#include "librarians/ImpulsesManagerHR310.h"
#include "support/BenchMain.h"
#include "support/ChunkRoundTrip.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr int FileCount = 8;
constexpr int AcknowledgeDelayMs = 1;
constexpr int ThreadStopWaitMs = 3000;
constexpr int OpenWaitMs = 5000;
constexpr int RunWaitMs = 300000;
constexpr int ChunkBytes = 60;
// Reports of a transfer besides its chunks: name, header and end (the most either family sends).
constexpr int ReportsAroundChunks = 3;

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

/** A central model in a temporary folder, the reader and writer on one simulated device, and
    the model's impulse page over them. */
class PageRun
{
public:
    explicit PageRun (DeviceModel deviceModel)
    {
        CentralModel::resetForTests();
        CentralModel::setOptions ({ mFolder, false });
        mDevice = SimulatedDevice::create (deviceModel);
        mDevice->setAcknowledgeDelayMs (AcknowledgeDelayMs);
        mDevice->withState ([] (SimulatedDeviceState& state)
                            { state.mUserBanks[0].fill (UserImpulseRecord {}); });
        mBackend->addDevice (mDevice);
        HidBackend::install (mBackend);

        auto* model = CentralModel::getInstance();
        model->setSerial (mDevice->getInfo().mSerial);
        model->mDeviceModel = deviceModel;
        for (int i = 0; i < FileCount; ++i)
            writeRecording (model->mUserImpulseFolder.getChildFile ("Take " + juce::String (i) + ".wav"), i);

        auto* reader = DeviceReaderThread::getInstance (false);
        auto* writer = DeviceWriterThread::getInstance (false);
        reader->mEnabled = true;
        writer->mEnabled = true;
        mOpen = BenchLink::waitFor ([&]
                                    { return reader->mDeviceOpen && writer->mDeviceOpen; },
                                    OpenWaitMs);

        const auto context = PageContext::forProgram (*model);
        if (isPelloFamily (deviceModel))
            mPage = std::make_unique<ImpulsesManager> (context);
        else
            mPage = std::make_unique<ImpulsesManagerHR310> (context);
        mPage->listModeChosen (1);
    }

    ~PageRun()
    {
        mPage.reset();
        gQuitRequested = true;
        DeviceWriterThread::releaseAll (ThreadStopWaitMs);
        DeviceReaderThread::releaseAll (ThreadStopWaitMs);
        CentralModel::resetForTests();
        CentralModel::setOptions ({});
        HidBackend::install (nullptr);
        mFolder.deleteRecursively();
    }

    /** Seconds from the drop of every file on the free slot to the end of the run; 0 when the
        device did not receive them all. */
    double run()
    {
        auto& frame = mPage->getFrame();
        if (! mOpen || frame.getFileList().mItems.size() != FileCount)
            return 0.0;

        frame.getFileList().selectRangeOfRows (0, FileCount - 1);
        auto& devices = frame.getDeviceList();
        devices.mDropRow = devices.mItems.size() - 1;
        devices.mInsertDrop = true;
        devices.mDropPending = true;
        mDevice->clearHostLog();

        const auto start = BenchClock::now();
        frame.wakeEngine(); // as the end of the drag does
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) RunWaitMs;
        do
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            if (juce::Time::getMillisecondCounter() > deadline)
                return 0.0;
        } while (devices.mDropPending || ! frame.getRun().isIdle());

        const auto seconds = BenchLink::secondsSince (start);
        return (int) mDevice->getReceivedTransfers().size() == FileCount ? seconds : 0.0;
    }

    /** The link's ceiling for the run's reports: each transfer report (name, header, chunks,
        end) and each answer of the device, its acknowledgements included, in its own 1 ms
        frame, as every one of them waits for the one before. */
    double limitSeconds() const
    {
        int reports = mDevice->getAnswerCount();
        for (const auto& transfer : mDevice->getReceivedTransfers())
            reports += ((int) transfer.mData.getSize() + ChunkBytes - 1) / ChunkBytes + ReportsAroundChunks;
        return reports / 1000.0;
    }

private:
    juce::File mFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("telvo-bench", "", false);
    std::shared_ptr<SimulatedHidBackend> mBackend = std::make_shared<SimulatedHidBackend>();
    std::shared_ptr<SimulatedDevice> mDevice;
    std::unique_ptr<ImpulsesPageBase> mPage;
    bool mOpen = false;
};

void runPage (benchmark::State& state, DeviceModel deviceModel)
{
    double seconds = 0.0, limit = 0.0;
    for (auto _ : state)
    {
        PageRun page (deviceModel);
        seconds = page.run();
        if (seconds <= 0.0)
        {
            state.SkipWithError ("the device did not receive every file");
            return;
        }
        limit = page.limitSeconds();
        state.SetIterationTime (seconds);
    }

    state.counters["link_limit_ms"] = limit * 1000.0;
    state.counters["ratio_to_link_limit"] = limit / seconds;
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
