// A recording turned into an HR-310 impulse image: a 10 s stereo 44.1 kHz WAV against decoding
// the same file's first channel with the toolkit's reader alone, so that the conversion's own
// cost shows; and the peak memory of converting a 10 min 96 kHz stereo file.
#include "data/RecordingImpulse.h"
#include "support/BenchMain.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr int BlockSize = 4096;

juce::File& benchFolder()
{
    static juce::File folder = []
    {
        auto created = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("telvo-bench-recordings", "");
        created.createDirectory();
        return created;
    }();
    return folder;
}

/** A decaying two-tone impulse, stereo, 10 s at 44.1 kHz, 24-bit, through the toolkit's writer. */
const juce::File& tenSecondRecording()
{
    static const juce::File file = []
    {
        constexpr int frames = 441000;
        juce::AudioBuffer<float> buffer (2, frames);
        for (int i = 0; i < frames; ++i)
        {
            const auto value = (float) (std::exp (-0.0005 * i) * (0.5 * std::sin (0.07 * i) + 0.3 * std::sin (0.9 * i)));
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, -value);
        }

        auto target = benchFolder().getChildFile ("Ten seconds.wav");
        auto stream = target.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.release(), 44100.0, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return target;
    }();
    return file;
}

/** A 10 min 96 kHz stereo 16-bit WAV: a click, then silence kept sparse on disk. */
const juce::File& tenMinuteRecording()
{
    static const juce::File file = []
    {
        constexpr juce::uint32 dataSize = 600u * 96000u * 4u;
        auto target = benchFolder().getChildFile ("Ten minutes.wav");
        {
            juce::FileOutputStream out (target);
            out.write ("RIFF", 4);
            out.writeInt ((int) (36 + dataSize));
            out.write ("WAVEfmt ", 8);
            out.writeInt (16);
            out.writeShort (1);
            out.writeShort (2);
            out.writeInt (96000);
            out.writeInt (96000 * 4);
            out.writeShort (4);
            out.writeShort (16);
            out.write ("data", 4);
            out.writeInt ((int) dataSize);
            out.writeShort (20000);
            out.writeShort (20000);
        }
        std::filesystem::resize_file (target.getFullPathName().toStdString(), 44 + (std::uintmax_t) dataSize);
        return target;
    }();
    return file;
}

void referenceDecode (benchmark::State& state)
{
    std::vector<int> block (BlockSize);
    int* channels[] { block.data() };

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (tenSecondRecording()), true));
        for (juce::int64 start = 0; start < reader->lengthInSamples; start += BlockSize)
            reader->read (channels, 1, start, (int) juce::jmin ((juce::int64) BlockSize, reader->lengthInSamples - start), false);
        benchmark::DoNotOptimize (block.data());
    }
}

void convertRecording (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (RecordingImpulse::makeImage96k (tenSecondRecording()));
}

juce::int64 statusKilobytes (const char* field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind (field, 0) == 0)
            return std::stoll (line.substr (std::strlen (field)));
    return 0;
}

/** The growth of the resident set's peak over the conversion (the peak is reset first). */
void peakMemoryOfLongConversion (benchmark::State& state)
{
    const auto& file = tenMinuteRecording();
    double peakMiB = 0.0;

    for (auto _ : state)
    {
        const auto before = statusKilobytes ("VmRSS:");
        std::ofstream ("/proc/self/clear_refs") << "5";
        benchmark::DoNotOptimize (RecordingImpulse::makeImage96k (file));
        peakMiB = (double) (statusKilobytes ("VmHWM:") - before) / 1024.0;
    }

    state.counters["peak_growth_MiB"] = peakMiB;
}

BENCHMARK (referenceDecode)->Unit (benchmark::kMillisecond);
BENCHMARK (convertRecording)->Unit (benchmark::kMillisecond);
BENCHMARK (peakMemoryOfLongConversion)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace

int main (int argc, char** argv)
{
    const auto result = runBenchmarks (argc, argv, { { "convertRecording", "referenceDecode", "decoding the first channel alone" } });
    benchFolder().deleteRecursively();
    return result;
}
