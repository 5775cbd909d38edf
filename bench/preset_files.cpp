// Reading and writing a full ".prs" file (100 instances), against the toolkit's own parse of the
// same file as the reference.
#include "data/PresetBlock.h"
#include <benchmark/benchmark.h>
#include <map>

namespace
{
const juce::File& fullPresetFile()
{
    static const juce::File file = []
    {
        PresetBlock block;
        block.reset (DeviceModel::KS640, 1, 3);
        block.setNormalisedValue (3, 100.0f);

        for (int k = 0; k < 100; ++k)
        {
            block.setInstanceName (k, 1, "Cabinet impulse " + juce::String (k));
            for (int id = 272; id <= 307; ++id)
                block.setValue (k, id, (float) ((id + k) % 128));
        }

        auto target = juce::File::createTempFile (".prs");
        block.saveFile (target);
        return target;
    }();

    return file;
}

void referenceToolkitParse (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::parseXML (fullPresetFile()));
}

void loadPresetFile (benchmark::State& state)
{
    auto block = std::make_unique<PresetBlock>();
    for (auto _ : state)
        benchmark::DoNotOptimize (block->loadFile (fullPresetFile()));
}

void savePresetFile (benchmark::State& state)
{
    auto block = std::make_unique<PresetBlock>();
    block->loadFile (fullPresetFile());
    const auto target = fullPresetFile().getSiblingFile ("telvo-bench-save.prs");

    for (auto _ : state)
        benchmark::DoNotOptimize (block->saveFile (target));

    target.deleteFile();
}

BENCHMARK (referenceToolkitParse)->Unit (benchmark::kMillisecond);
BENCHMARK (loadPresetFile)->Unit (benchmark::kMillisecond);
BENCHMARK (savePresetFile)->Unit (benchmark::kMillisecond);

/** Prints each benchmark's time as a ratio of the reference's. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double reference = mTimes["referenceToolkitParse"];
        if (reference <= 0.0)
            return;

        for (const auto& [name, time] : mTimes)
            std::printf ("%-24s %.2f x the toolkit's parse\n", name.c_str(), time / reference);
    }

private:
    std::map<std::string, double> mTimes;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    fullPresetFile().deleteFile();
    return 0;
}
