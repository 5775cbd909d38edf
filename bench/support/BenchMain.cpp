/*
 * Runs the selected benchmarks under an initialised toolkit, collecting each time by benchmark
 * name as it is reported. The ratios are printed at the end, once both sides of each are known.
 */
#include "BenchMain.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <juce_events/juce_events.h>
#include <map>

namespace
{
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter (const std::vector<BenchRatio>& ratios) : mRatios (ratios) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        // The adjusted time is in the benchmark's own unit, so a benchmark and its reference must
        // be registered with the same one. A repeated name keeps its latest time.
        for (const auto& run : runs)
            mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& ratio : mRatios)
        {
            const auto name = mTimes.find (ratio.mName);
            const auto reference = mTimes.find (ratio.mReference);
            // A command-line filter may leave out either side, and then the ratio is skipped.
            if (name != mTimes.end() && reference != mTimes.end() && name->second > 0.0)
                std::printf ("%-24s %.3f of %s (1.0 = as fast, above 1 = faster)\n", ratio.mName.c_str(), reference->second / name->second, ratio.mWhat.c_str());
        }
    }

private:
    const std::vector<BenchRatio>& mRatios;
    std::map<std::string, double> mTimes;
};
} // namespace

int runBenchmarks (int argc, char** argv, const std::vector<BenchRatio>& ratios)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter (ratios);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
