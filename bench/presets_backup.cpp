// The preset managers against simulated devices whose every answer comes 1 ms late, through
// the program's reader and writer threads: the Pello's backup and factory-preset run (100
// presets saved, 3 factory presets loaded, the other 97 slots reset) and 100 saves from an
// HR-310. The reference is the link's own ceiling for the same reports: full-speed HID carries
// one report per 1 ms frame each way, and every report of these runs waits for the one before
// (a request for its answer, an answer for its acknowledgement), so the reports both ways,
// acknowledgements included, take a millisecond each. The pages are built before the clock
// starts.

#include "controls/PageContext.h"
#include "controls/PageRequests.h"
#include "data/PresetBlock.h"
#include "device/CentralModel.h"
#include "device/sim/SimulatedDevice.h"
#include "librarians/PresetsManager.h"
#include "librarians/PresetsManagerHR.h"
#include "support/BenchDeviceLink.h"
#include "support/BenchMain.h"
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr int AnswerDelayMs = 1;
constexpr int FactoryFiles = 3;
constexpr int RunWaitMs = 120000;

bool runLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return true;
}

/** The reader and writer threads on one simulated Pello that answers 1 ms late, and three
    factory presets. */
class PelloLink
{
public:
    PelloLink()
        : mLink (makeDevice(), runLoopUntil)
    {
        auto* model = CentralModel::getInstance();
        mOpen = mLink.isOpen() && runLoopUntil ([&]
                                                { return model->getPresetName (99).isNotEmpty(); },
                                                BenchDeviceLink::OpenWaitMs);

        auto factory = model->mFactoryPresetFolder;
        factory.createDirectory();
        PresetBlock block;
        block.reset (DeviceModel::Pello, 2, 1);
        block.setNormalisedValue (PresetId::InstanceCount, 1.0f);
        for (int i = 0; i < FactoryFiles; ++i)
            block.saveFile (factory.getChildFile ("Factory " + juce::String (i) + ".prs"));
    }

    /** Seconds the whole run took, 0 on failure; reports receives the reports it exchanged. */
    double backup (int& reports)
    {
        if (! mOpen)
            return 0.0;

        auto& model = *CentralModel::getInstance();
        model.mInstallFactoryPresets = true;
        PageRequests::get().request (RequestedPage::Presets);
        auto& device = mLink.getDevice();

        // The run starts on the page's first tick, after its construction.
        PresetsManager page (PageContext::forProgram (model));
        device.clearHostLog();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (! runLoopUntil ([]
                            { return ! PageRequests::get().isRequested (RequestedPage::Presets); },
                            RunWaitMs))
            return 0.0;
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        reports = (int) device.getHostLog().size() + device.getAnswerCount();
        return page.getBackupFolder().getNumberOfChildFiles (juce::File::findFiles) == 100 ? seconds : 0.0;
    }

private:
    static std::shared_ptr<SimulatedDevice> makeDevice()
    {
        auto device = SimulatedDevice::create (DeviceModel::Pello);
        device->setLatencyMs (AnswerDelayMs);
        return device;
    }

    BenchDeviceLink mLink;
    bool mOpen = false;
};

/** The reader and writer threads on one simulated HR-310 that answers 1 ms late, and its
    preset page in manager mode. */
class HR310Link
{
public:
    HR310Link()
        : mLink (makeDevice(), runLoopUntil)
    {
        auto* model = CentralModel::getInstance();
        mOpen = mLink.isOpen() && runLoopUntil ([&]
                                                { return model->getPresetName (99).isNotEmpty(); },
                                                BenchDeviceLink::OpenWaitMs);
        if (mOpen)
        {
            mPage = std::make_unique<PresetsManagerHR> (PageContext::forProgram (*model));
            mOpen = runLoopUntil ([&]
                                  { return mLink.getDevice().getState().mManagerMode; },
                                  BenchDeviceLink::OpenWaitMs);
        }
    }

    ~HR310Link() { mPage.reset(); }

    /** Seconds from the drop of all 100 slots on the file list to the end of their run (the
        store, the dump and its names included), 0 on failure. */
    double saveAll (int& reports)
    {
        if (! mOpen)
            return 0.0;

        auto& frame = mPage->getFrame();
        auto& devices = frame.getDeviceList();
        devices.selectRangeOfRows (0, 99);
        auto& files = frame.getFileList();
        files.mDropRow = 0;
        files.mInsertDrop = true;
        files.mDropPending = true;

        auto& device = mLink.getDevice();
        device.clearHostLog();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        frame.wakeEngine();
        if (! runLoopUntil ([&]
                            { return ! files.mDropPending && frame.getRun().isIdle() && frame.areControlsEnabled(); },
                            RunWaitMs))
            return 0.0;
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        reports = (int) device.getHostLog().size() + device.getAnswerCount();
        const auto saved = CentralModel::getInstance()->mPresetFolder.getNumberOfChildFiles (juce::File::findFiles, "*.prs");
        return saved > 0 ? seconds : 0.0;
    }

private:
    static std::shared_ptr<SimulatedDevice> makeDevice()
    {
        auto device = SimulatedDevice::create (DeviceModel::HR310);
        device->setLatencyMs (AnswerDelayMs);
        return device;
    }

    BenchDeviceLink mLink;
    std::unique_ptr<PresetsManagerHR> mPage;
    bool mOpen = false;
};

void reportRatio (benchmark::State& state, double seconds, int reports)
{
    // The link's ceiling: every report of the run in its own 1 ms frame.
    const double limitSeconds = reports / 1000.0;
    state.counters["reports"] = reports;
    state.counters["link_limit_s"] = limitSeconds;
    state.counters["ratio_to_link_limit"] = limitSeconds / seconds;
}

/** Times one run on a fresh link (its page built outside the timed region); run returns its
    seconds, or 0 when it did not end as it should. */
template <typename Link, typename Run>
void timeRun (benchmark::State& state, Run run, const char* failure)
{
    double seconds = 0.0;
    int reports = 0;

    for (auto _ : state)
    {
        Link link;
        seconds = run (link, reports);
        if (seconds <= 0.0)
        {
            state.SkipWithError (failure);
            return;
        }
        state.SetIterationTime (seconds);
    }

    reportRatio (state, seconds, reports);
}

void BM_PelloPresetBackupRun (benchmark::State& state)
{
    timeRun<PelloLink> (
        state, [] (PelloLink& link, int& reports)
        { return link.backup (reports); },
        "the backup run did not end with 100 files");
}

void BM_HR310HundredSaves (benchmark::State& state)
{
    timeRun<HR310Link> (
        state, [] (HR310Link& link, int& reports)
        { return link.saveAll (reports); },
        "the saves did not end");
}
} // namespace

BENCHMARK (BM_PelloPresetBackupRun)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_HR310HundredSaves)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
