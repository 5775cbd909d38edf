/*
 * Turns a recording file into impulse samples or into the encoded bytes of a transfer. Both kinds
 * share readWindow, which opens the file, cuts a window and resamples it; they differ in window,
 * padding and whether equal rates are still resampled. A failed step gives an empty result instead
 * of a partial impulse.
 */
#include "RecordingImpulse.h"
#include "ImpulseWindow.h"
#include "RawImpulse.h"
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
        // Input and output lengths are both capacity, so the buffer is resampled in place and
        // keeps its size.
        if (! resampler.prepare (capacity, capacity, rate, targetRate) || ! resampler.process (samples.data()))
            return std::nullopt;
    }

    return samples;
}
} // namespace

bool RecordingImpulse::readSamples (const juce::File& file, int rate, float* destination)
{
    // Window and capacity are equal, so there is no padding; destination needs room for
    // PelloWindow samples and stays untouched on failure.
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

std::shared_ptr<const juce::MemoryBlock> RecordingImpulse::makePelloTransfer (const juce::File& file)
{
    constexpr int PelloRate = 48000;
    std::vector<float> samples ((size_t) RawImpulse::SampleCount, 0.0f);
    if (! readSamples (file, PelloRate, samples.data()))
        return nullptr;

    // No peak normalisation happens at this point: the samples are encoded at the level
    // readSamples gave them.
    const auto impulse = RawImpulse::fromSamples (samples.data());
    return std::make_shared<const juce::MemoryBlock> (impulse.mBytes.data(), impulse.mBytes.size());
}

std::shared_ptr<const juce::MemoryBlock> RecordingImpulse::makeImage96kTransfer (const juce::File& file)
{
    const auto image = makeImage96k (file);
    if (! image)
        return nullptr;
    // MemoryBlock copies the bytes, so the result outlives the local image.
    return std::make_shared<const juce::MemoryBlock> (image->mBytes.data(), image->mBytes.size());
}
