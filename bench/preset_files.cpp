// Reading and writing a full ".prs" file (100 instances), against the toolkit's own parse of the
// same file and its own writing of the same document as the references.
#include "data/AtomicFile.h"
#include "data/PresetBlock.h"
#include "data/XmlReader.h"
#include "support/BenchMain.h"
#include <benchmark/benchmark.h>

namespace
{
// Builds the preset file once, on the first call, and hands every later call the same file, so the
// parse, load and save benchmarks work from identical bytes. The file stays on disk until main
// deletes it after the last benchmark.
const juce::File& fullPresetFile()
{
    static const juce::File file = []
    {
        PresetBlock block;
        block.reset (DeviceModel::KS640, 1, 3);
        block.setNormalisedValue (3, 100.0f);

        // Fills ids 272 to 307 of each instance with a value that shifts by one from instance to
        // instance and wraps to stay within 0 to 127. Id 272 gets 272 % 128 = 16 in instance 0,
        // and id 307 gets 406 % 128 = 22 in instance 99.
        for (int k = 0; k < 100; ++k)
        {
            block.setInstanceName (k, 1, "Cabinet impulse " + juce::String (k));
            for (int id = 272; id <= 307; ++id)
                block.setValue (k, id, (float) ((id + k) % 128));
        }

        auto target = juce::File::createTempFile (".prs");
        AtomicFile::writeSynced (FileWrite::ofText (target, block.toFileText()));
        return target;
    }();

    return file;
}

void referenceToolkitParse (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::parseXML (fullPresetFile()));
}

void xmlReaderParse (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (XmlReader::readFile (fullPresetFile(), { 4 * 1024 * 1024, XmlReader::DefaultMaxDepth }));
}

void referenceToolkitWrite (benchmark::State& state)
{
    // Parsed ahead of the loop, so the loop times the writing alone.
    const auto document = juce::parseXML (fullPresetFile());
    const auto target = fullPresetFile().getSiblingFile ("telvo-bench-toolkit.prs");

    for (auto _ : state)
        benchmark::DoNotOptimize (document->writeTo (target));

    // main removes only the shared preset file, so this sibling has to go here.
    target.deleteFile();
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
    // Loaded once before the timing starts. Each iteration then pays for turning the block into
    // text as well as for the synced write.
    block->loadFile (fullPresetFile());
    const auto target = fullPresetFile().getSiblingFile ("telvo-bench-save.prs");

    // Synced as the flusher writes it; the toolkit's own write syncs the file too.
    for (auto _ : state)
        benchmark::DoNotOptimize (AtomicFile::writeSynced (FileWrite::ofText (target, block->toFileText())));

    target.deleteFile();
}

BENCHMARK (referenceToolkitParse)->Unit (benchmark::kMillisecond);
BENCHMARK (xmlReaderParse)->Unit (benchmark::kMillisecond);
BENCHMARK (referenceToolkitWrite)->Unit (benchmark::kMillisecond);
BENCHMARK (loadPresetFile)->Unit (benchmark::kMillisecond);
BENCHMARK (savePresetFile)->Unit (benchmark::kMillisecond);

} // namespace

int main (int argc, char** argv)
{
    // Each entry gives the measured benchmark, its reference and the wording for the printed line.
    // The names must match the registered ones exactly, or no ratio is printed. A 10 ms toolkit
    // parse against a 5 ms load prints 2.000.
    const auto result = runBenchmarks (argc, argv, { { "xmlReaderParse", "referenceToolkitParse", "the toolkit's parse" }, { "loadPresetFile", "referenceToolkitParse", "the toolkit's parse" }, { "savePresetFile", "referenceToolkitWrite", "the toolkit writing the same document" } });
    // Only after the runs, since every benchmark here reads this file or writes beside it.
    fullPresetFile().deleteFile();
    return result;
}
