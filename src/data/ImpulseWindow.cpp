/*
 * Cuts a window from a recording in up to three passes: one scan finds the peak, a second stops at
 * the first sample that reaches the threshold, and a last read fetches the window. The scans hold
 * one block at a time, and the destination is written only after all reads have succeeded.
 */
#include "ImpulseWindow.h"
#include <cmath>
#include <vector>

namespace
{
constexpr int BlockSize = 4096;

/** Runs visit over the magnitudes of the samples from the first, block by block, until it
    returns false. False when a block cannot be read. */
template <typename Visit>
bool scanMagnitudes (RecordingSamples& samples, Visit&& visit)
{
    std::vector<double> block ((size_t) BlockSize);
    const auto length = samples.getLength();

    for (juce::int64 first = 0; first < length; first += BlockSize)
    {
        const int count = (int) juce::jmin ((juce::int64) BlockSize, length - first);
        if (! samples.read (first, count, block.data()))
            return false;

        for (int i = 0; i < count; ++i)
            if (! visit (first + i, std::abs (block[(size_t) i])))
                return true;
    }

    return true;
}
} // namespace

// A peak of 32,767 gives 3,276 for integer samples and 3,276.7 otherwise.
double ImpulseWindow::threshold (double peak, bool integerSamples)
{
    return integerSamples ? (double) ((juce::int64) peak / 10) : peak / 10.0;
}

juce::int64 ImpulseWindow::start (juce::int64 onset, juce::int64 length, int window)
{
    // With 1,000 samples and a window of 200, onset 799 is kept but 800 gives 0.
    return onset + window >= length ? 0 : onset;
}

bool ImpulseWindow::cut (RecordingSamples& samples, int window, float* destination)
{
    // Magnitudes are taken in double precision: -2^31 has no 32-bit magnitude.
    double peak = 0.0;
    if (! scanMagnitudes (samples, [&] (juce::int64, double magnitude)
                          {
                              peak = juce::jmax (peak, magnitude);
                              return true; })
        || peak <= 0.0)
        return false;

    const auto level = threshold (peak, samples.isInteger());
    juce::int64 onset = 0;
    if (! scanMagnitudes (samples, [&] (juce::int64 index, double magnitude)
                          {
                              // Stored before the test, so the scan ends with onset at the sample
                              // that reached the level. An integer peak below 10 gives level 0,
                              // which the first sample already meets.
                              onset = index;
                              return magnitude < level; }))
        return false;

    const auto first = start (onset, samples.getLength(), window);
    const int available = (int) juce::jmin ((juce::int64) window, samples.getLength() - first);

    std::vector<double> values ((size_t) window, 0.0);
    if (available > 0 && ! samples.read (first, available, values.data()))
        return false;

    for (int i = 0; i < window; ++i)
        destination[i] = (float) (values[(size_t) i] / peak);

    return true;
}
