// The impulse conversions: a full ".spk" conversion against reading and writing the same bytes
// with no work, and libresample's cost per conversion against libsamplerate's best converter
// on the same signal.
#include "data/AtomicFile.h"
#include "data/CabinetFile.h"
#include "data/Resampler.h"
#include "device/CentralModel.h"
#include "support/BenchMain.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <samplerate.h>

namespace
{
constexpr int ImageSize = 196833;
constexpr int ImageLength = 2048;

juce::File& benchFolder()
{
    static juce::File folder = []
    {
        auto created = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("telvo-bench-impulses", "");
        created.createDirectory();
        return created;
    }();
    return folder;
}

const juce::File& cabinetFile()
{
    static const juce::File file = []
    {
        juce::MemoryBlock bytes ((size_t) CabinetFile::CompleteSize);
        for (int i = 0; i < CabinetFile::CompleteSize; ++i)
            static_cast<juce::uint8*> (bytes.getData())[i] = (juce::uint8) ((i * 31 + i / 977) & 0xFF);
        auto target = benchFolder().getChildFile ("Bench cab.spk");
        target.replaceWithData (bytes.getData(), bytes.getSize());
        return target;
    }();
    return file;
}

CentralModel& centralModel()
{
    static CentralModel model ({ benchFolder().getChildFile ("base"), false });
    return model;
}

/** The same files read and written as a conversion does (the source once, the image written
    twice and read back once), with no work on the bytes. */
void referenceFileCopy (benchmark::State& state)
{
    const auto target = benchFolder().getChildFile ("Bench copy.spk48");
    juce::MemoryBlock source ((size_t) CabinetFile::CompleteSize), image ((size_t) ImageSize);

    for (auto _ : state)
    {
        juce::FileInputStream (cabinetFile()).read (source.getData(), CabinetFile::CompleteSize);
        AtomicFile::write (target, juce::MemoryBlock (source.getData(), ImageSize));
        juce::FileInputStream (target).read (image.getData(), ImageSize);
        AtomicFile::write (target, image);
        benchmark::DoNotOptimize (image.getData());
    }
}

void convertCabinetFile (benchmark::State& state)
{
    auto& model = centralModel();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (model.convertCabinetFileTo48k (cabinetFile()));
        benchmark::DoNotOptimize (model.writeCabinet48Checksums (cabinetFile()));
    }
}

/** A recording-like signal: a decaying mix of tones at 48 kHz. */
std::vector<float> recording()
{
    std::vector<float> samples ((size_t) ImageLength);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) (std::exp (-0.003 * (double) i) * (0.5 * std::sin (0.07 * (double) i) + 0.3 * std::sin (0.9 * (double) i)));
    return samples;
}

/** 48 kHz to 96 kHz over the image's 2,048 samples, as a recording for an HR-310 is made. */
void libresampleConversion (benchmark::State& state)
{
    const auto input = recording();
    for (auto _ : state)
    {
        auto buffer = input;
        Resampler resampler;
        resampler.prepare (ImageLength, ImageLength, 48000, 96000);
        benchmark::DoNotOptimize (resampler.process (buffer.data()));
    }
}

void referenceSamplerateBest (benchmark::State& state)
{
    const auto input = recording();
    std::vector<float> output ((size_t) ImageLength);
    for (auto _ : state)
    {
        SRC_DATA data {};
        data.data_in = input.data();
        data.input_frames = ImageLength;
        data.data_out = output.data();
        data.output_frames = ImageLength;
        data.src_ratio = 2.0;
        benchmark::DoNotOptimize (src_simple (&data, SRC_SINC_BEST_QUALITY, 1));
    }
}

BENCHMARK (referenceSamplerateBest)->Unit (benchmark::kMicrosecond);
BENCHMARK (referenceFileCopy)->Unit (benchmark::kMillisecond);
BENCHMARK (convertCabinetFile)->Unit (benchmark::kMillisecond);
BENCHMARK (libresampleConversion)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    const auto result = runBenchmarks (argc,
                                       argv,
                                       { { "convertCabinetFile", "referenceFileCopy", "reading and writing the same bytes" },
                                         { "libresampleConversion", "referenceSamplerateBest", "libsamplerate's best converter" } });
    benchFolder().deleteRecursively();
    return result;
}
