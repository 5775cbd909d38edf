#include "RecordingImpulse.h"
#include "ImpulseWindow.h"
#include "RecordingFile.h"
#include "Resampler.h"
#include <vector>

namespace
{
/** The recording's window in the first window samples of a buffer of capacity samples (the rest
    zero), resampled to targetRate always or only when the recording's rate differs. */
std::optional<std::vector<float>> readWindow (const juce::File& file, int window, int capacity, int targetRate, bool alwaysResample)
{
    auto recording = RecordingFile::open (file);
    if (recording == nullptr)
        return std::nullopt;

    std::vector<float> samples ((size_t) capacity, 0.0f);
    if (! ImpulseWindow::cut (*recording, window, samples.data()))
        return std::nullopt;

    const int rate = recording->getSampleRate();
    if (alwaysResample || rate != targetRate)
    {
        Resampler resampler;
        if (! resampler.prepare (capacity, capacity, rate, targetRate) || ! resampler.process (samples.data()))
            return std::nullopt;
    }

    return samples;
}
} // namespace

bool RecordingImpulse::readSamples (const juce::File& file, int rate, float* destination)
{
    const auto samples = readWindow (file, PelloWindow, PelloWindow, rate, false);
    if (! samples)
        return false;

    std::copy (samples->begin(), samples->end(), destination);
    return true;
}

std::optional<Impulse96kImage> RecordingImpulse::makeImage96k (const juce::File& file)
{
    const auto samples = readWindow (file, ImageWindow, Impulse96kImage::SampleCount, ImageRate, true);
    if (! samples)
        return std::nullopt;

    return Impulse96kImage::fromSamples (samples->data());
}
