// The backup and factory-preset run of the Pello preset manager: 100 presets saved, 3 factory
// presets loaded and the other 97 slots reset, through the program's reader and writer threads
// against a simulated Pello whose every answer comes 1 ms late. The reference is the USB limit
// for the same reports: one report per millisecond, in either direction.

#include "controls/PageContext.h"
#include "controls/PageRequests.h"
#include "data/PresetBlock.h"
#include "device/CentralModel.h"
#include "device/sim/SimulatedDevice.h"
#include "librarians/PresetsManager.h"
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
        device.clearHostLog();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        PresetsManager page (PageContext::forProgram (model));
        if (! runLoopUntil ([]
                            { return ! PageRequests::get().isRequested (RequestedPage::Presets); },
                            RunWaitMs))
            return 0.0;
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        // The device's side: per save its impulse name and block, one answer per load, reset
        // and FinishRun, and the 100 names at the end.
        const int saves = 100, loads = FactoryFiles, resets = 100 - FactoryFiles, finishes = 2, names = 100;
        const int deviceReports = 2 * saves + loads + resets + finishes + names;
        reports = (int) device.getHostLog().size() + deviceReports;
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

void BM_PresetBackupRun (benchmark::State& state)
{
    double seconds = 0.0;
    int reports = 0;

    for (auto _ : state)
    {
        PelloLink link;
        seconds = link.backup (reports);
        if (seconds <= 0.0)
        {
            state.SkipWithError ("the backup run did not end with 100 files");
            return;
        }
        state.SetIterationTime (seconds);
    }

    // The USB limit: one 65-byte report per millisecond.
    const double limitSeconds = reports / 1000.0;
    state.counters["reports"] = reports;
    state.counters["usb_limit_s"] = limitSeconds;
    state.counters["ratio_to_usb_limit"] = limitSeconds / seconds;
}
} // namespace

BENCHMARK (BM_PresetBackupRun)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
