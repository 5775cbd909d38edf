// CPU the Pello editor page costs at rest: the page in a window on the display this runs on
// (run it under `xvfb-run -a`), connected model Pello, every value standing still, for 10 s of
// its 50 ms refresh. The reference is the same window with an empty component of the page's
// size. Time = CPU seconds of the process over the 10 s.

#include "device/CentralModel.h"
#include "device/DeviceLink.h"
#include "device/ParameterStores.h"
#include "editors/PelloComponent.h"
#include "editors/PelloLayout.h"
#include "support/BenchMain.h"
#include "support/DesktopWindowScope.h"
#include <benchmark/benchmark.h>
#include <ctime>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int SettleMs = 1000;
constexpr int MeasureMs = 10000;
constexpr int ThreadStopWaitMs = 3000;

/** A central model on a temporary base folder that says a Pello is connected, its values set. */
class RestingPello
{
public:
    RestingPello()
    {
        CentralModel::setOptions ({ mFolder, false });
        CentralModel::getInstance()->mDeviceModel = DeviceModel::Pello;
        for (int row = 0; row < 31; ++row)
            gParameters[row] = row == 7 ? 0 : 1;
        for (int index = 0; index < 4; ++index)
            setStatusValue (20, index);
    }

    ~RestingPello()
    {
        // The page starts the device threads, which would make a model of their own again.
        releaseDeviceLink (ThreadStopWaitMs);
        CentralModel::resetForTests();
        mFolder.deleteRecursively();
    }

private:
    juce::File mFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("telvo-bench", "", false);
};

void measureInWindow (benchmark::State& state, const std::function<std::unique_ptr<juce::Component>()>& makeContent)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display: run under xvfb-run -a");
        return;
    }

    DesktopWindowScope desktop;
    for (auto _ : state)
    {
        RestingPello pello;
        auto content = makeContent();
        content->setSize (PelloLayout::PageWidth, PelloLayout::PageHeight);
        content->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        content->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (SettleMs);

        const auto start = std::clock();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (MeasureMs);
        state.SetIterationTime ((double) (std::clock() - start) / CLOCKS_PER_SEC);
    }
}

void referenceEmptyWindow (benchmark::State& state)
{
    measureInWindow (state, []
                     { return std::make_unique<juce::Component>(); });
}

void pelloPageAtRest (benchmark::State& state)
{
    measureInWindow (state, []
                     { return std::make_unique<PelloComponent> (PageContext::forProgram (*CentralModel::getInstance())); });
}
} // namespace

BENCHMARK (referenceEmptyWindow)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (pelloPageAtRest)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv, { { "pelloPageAtRest/iterations:1/manual_time", "referenceEmptyWindow/iterations:1/manual_time", "an empty window at rest" } });
}
