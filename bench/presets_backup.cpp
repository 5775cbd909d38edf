// The preset managers against simulated devices whose every answer comes 1 ms late, through
// the program's reader and writer threads: the Pello's backup and factory-preset run (100
// presets saved, 3 factory presets loaded, the other 97 slots reset) and 100 saves from an
// HR-310, each once on the link without frames and once on the paced link. The reference is
// the link's own ceiling for the same reports, every report both ways, acknowledgements
// included, in a 1 ms frame of its own (support/LinkFrames.h). The pages are built, and the
// link has quietened after its opening, before the clock starts.

#include "controls/PageContext.h"
#include "controls/PageRequests.h"
#include "data/PresetBlock.h"
#include "device/CentralModel.h"
#include "device/sim/SimulatedDevice.h"
#include "librarians/PresetsManager.h"
#include "librarians/PresetsManagerHR.h"
#include "support/BenchDeviceLink.h"
#include "support/BenchMain.h"
#include "support/ChunkRoundTrip.h"
#include "support/LinkFrames.h"
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr int AnswerDelayMs = 1;
constexpr int FactoryFiles = 3;
constexpr int RunWaitMs = 120000;

using BenchLink::runMessagesUntil;

std::shared_ptr<SimulatedDevice> makeDevice (DeviceModel model, bool paced)
{
    auto device = SimulatedDevice::create (model);
    device->setLatencyMs (AnswerDelayMs);
    device->setFramePacing (paced);
    return device;
}

/** The reader and writer threads on one simulated Pello that answers 1 ms late, and three
    factory presets. */
class PelloLink
{
public:
    explicit PelloLink (bool paced)
        : mLink (makeDevice (DeviceModel::Pello, paced), runMessagesUntil)
    {
        auto* model = CentralModel::getInstance();
        mOpen = mLink.isOpen()
                && runMessagesUntil ([&]
                                     { return model->getPresetName (99).isNotEmpty(); },
                                     BenchDeviceLink::OpenWaitMs)
                && BenchLink::waitUntilQuiet (mLink.getDevice(), runMessagesUntil);

        auto factory = model->mFactoryPresetFolder;
        factory.createDirectory();
        PresetBlock block;
        block.reset (DeviceModel::Pello, 2, 1);
        block.setNormalisedValue (PresetId::InstanceCount, 1.0f);
        for (int i = 0; i < FactoryFiles; ++i)
            AtomicFile::writeSynced (FileWrite::ofText (factory.getChildFile ("Factory " + juce::String (i) + ".prs"), block.toFileText()));
    }

    /** The whole run; its seconds are 0 on failure. */
    BenchLink::LinkRun backup()
    {
        if (! mOpen)
            return {};

        auto& model = *CentralModel::getInstance();
        model.mInstallFactoryPresets = true;
        PageRequests::get().request (RequestedPage::Presets);

        // The run starts on the page's first tick, after its construction.
        PresetsManager page (PageContext::forProgram (model));
        auto& device = mLink.getDevice();
        device.clearHostLog();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (! runMessagesUntil ([]
                                { return ! PageRequests::get().isRequested (RequestedPage::Presets); },
                                RunWaitMs))
            return {};
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        if (page.getBackupFolder().getNumberOfChildFiles (juce::File::findFiles) != 100)
            return {};
        return { seconds, BenchLink::countFrames (device) };
    }

private:
    BenchDeviceLink mLink;
    bool mOpen = false;
};

/** The reader and writer threads on one simulated HR-310 that answers 1 ms late, and its
    preset page in manager mode. */
class HR310Link
{
public:
    explicit HR310Link (bool paced)
        : mLink (makeDevice (DeviceModel::HR310, paced), runMessagesUntil)
    {
        auto* model = CentralModel::getInstance();
        mOpen = mLink.isOpen() && runMessagesUntil ([&]
                                                    { return model->getPresetName (99).isNotEmpty(); },
                                                    BenchDeviceLink::OpenWaitMs);
        if (mOpen)
        {
            mPage = std::make_unique<PresetsManagerHR> (PageContext::forProgram (*model));
            mOpen = runMessagesUntil ([&]
                                      { return mLink.getDevice().getState().mManagerMode; },
                                      BenchDeviceLink::OpenWaitMs)
                    && BenchLink::waitUntilQuiet (mLink.getDevice(), runMessagesUntil);
        }
    }

    ~HR310Link() { mPage.reset(); }

    /** From the drop of all 100 slots on the file list to the end of their run (the store, the
        dump and its names included); its seconds are 0 on failure. */
    BenchLink::LinkRun saveAll()
    {
        if (! mOpen)
            return {};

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
        if (! runMessagesUntil ([&]
                                { return ! files.mDropPending && frame.getRun().isIdle() && frame.areControlsEnabled(); },
                                RunWaitMs))
            return {};
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        const auto saved = CentralModel::getInstance()->mPresetFolder.getNumberOfChildFiles (juce::File::findFiles, "*.prs");
        if (saved <= 0)
            return {};
        return { seconds, BenchLink::countFrames (device) };
    }

private:
    BenchDeviceLink mLink;
    std::unique_ptr<PresetsManagerHR> mPage;
    bool mOpen = false;
};

// Each run on a fresh link, its page built outside the timed region.
void BM_PelloPresetBackupRun (benchmark::State& state)
{
    BenchLink::timeBothLinks (
        state, [] (bool paced)
        { return PelloLink (paced).backup(); },
        "the backup run did not end with 100 files");
}

void BM_HR310HundredSaves (benchmark::State& state)
{
    BenchLink::timeBothLinks (
        state, [] (bool paced)
        { return HR310Link (paced).saveAll(); },
        "the saves did not end");
}
} // namespace

BENCHMARK (BM_PelloPresetBackupRun)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_HR310HundredSaves)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv);
}
