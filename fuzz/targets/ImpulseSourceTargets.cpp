// Recordings and user impulse files as the impulse conversions read them: our header check,
// the toolkit's readers behind it, the cut and the resampling; and the ".usp" reader with the
// synthesis of its spectrum.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "data/RawImpulse.h"
#include "data/RecordingHeader.h"
#include "data/RecordingImpulse.h"
#include "data/UserFileStream.h"
#include "data/UserImpulseFile.h"
#include <cmath>

namespace
{
// readSamples is given no length, so a buffer of this size has to hold everything it writes.
constexpr int PelloSamples = 896;

bool allFinite (const float* samples, int count)
{
    return std::all_of (samples, samples + count, [] (float x)
                        { return std::isfinite (x); });
}

// Checks the header on the bytes in memory and reads the samples from a file of the same bytes, so
// that the two verdicts can be compared. A refused recording is a pass.
void convertRecording (const uint8_t* data, size_t size, const char* extension)
{
    const auto input = FuzzEnvironment::inputFile ("recording", extension, data, size);

    juce::MemoryInputStream in (data, size, false);
    const auto format = juce::String (extension) == ".wav" ? RecordingHeader::checkWav (in) : RecordingHeader::checkAiff (in);
    // 1000 frames of 2 channels at 16 bits need 1000 * 2 * 16 / 8 = 4000 bytes. The bound is the
    // whole input, headers included.
    if (format)
        FuzzEnvironment::check (format->mFrames * format->mChannels * format->mBitsPerSample / 8 <= (juce::int64) size,
                                "the frames a checked header announces lie in the file");

    std::vector<float> samples (PelloSamples);
    // Only one direction is a property: a header that passes may still belong to a recording that
    // readSamples refuses.
    if (RecordingImpulse::readSamples (input, 48000, samples.data()))
    {
        // Has to come before the sample rate is read below: check aborts on an empty format, which
        // must not be dereferenced.
        FuzzEnvironment::check (format.has_value(), "only a recording whose header passed is read");
        FuzzEnvironment::check (allFinite (samples.data(), PelloSamples), "a read recording gives finite samples");
        // Resampling can overshoot the peaks of its input, so the bound of 1 is asked only of
        // recordings already at 48000 Hz.
        if (format->mSampleRate == 48000)
            FuzzEnvironment::check (std::all_of (samples.begin(), samples.end(), [] (float x)
                                                 { return std::abs (x) <= 1.0f; }),
                                    "samples taken without resampling are normalised");
    }

    // Runs even when readSamples refused the input. The result is dropped: only a crash or a
    // sanitizer report counts here.
    RecordingImpulse::makeImage96k (input);
}
} // namespace

void FuzzTargets::recordingWav (const uint8_t* data, size_t size)
{
    convertRecording (data, size, ".wav");
}

void FuzzTargets::recordingAiff (const uint8_t* data, size_t size)
{
    convertRecording (data, size, ".aiff");
}

void FuzzTargets::userImpulse (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    const auto impulse = UserImpulseFile::read (in);
    // Holds for refused input too, as it is checked before the result is looked at.
    FuzzEnvironment::check (in.getPosition() <= UserImpulseFile::MaxUsedSize, "no more of the file is read than a form uses");

    // The same bytes as a file, as the program opens it.
    const auto input = FuzzEnvironment::inputFile ("user-impulse", ".usp", data, size);
    auto stream = UserFileStream::open (input, UserImpulseFile::MaxFileSize);
    FuzzEnvironment::check ((stream != nullptr) == ((juce::int64) size <= UserImpulseFile::MaxFileSize), "a user impulse file opens within its bound");
    // Compares only whether both reads succeed, not what they hold.
    if (stream != nullptr)
        FuzzEnvironment::check (UserImpulseFile::read (*stream).has_value() == impulse.has_value(), "the file reads as its bytes do");
    if (! impulse)
        return;

    // Kept from one input to the next. The block is cleared each time so that no input's result
    // depends on the one before, which would make a finding hard to replay.
    static SpectrumWorkBlock block;
    static Fix_2048_FFT fft;
    std::vector<float> transformOutput ((size_t) Fix_2048_FFT::Length), samples ((size_t) UserImpulseFile::TimeDomainSampleCount, 0.0f);
    block.clear();

    if (! impulse->synthesise (block, fft, transformOutput.data(), samples.data()))
        return;
    FuzzEnvironment::check (allFinite (samples.data(), (int) samples.size()), "a synthesised impulse is finite");

    // What the device is sent: only silence has nothing to normalise.
    const bool silent = std::all_of (samples.begin(), samples.begin() + RawImpulse::SampleCount, [] (float x)
                                     { return x == 0.0f; });
    // Exactly one of the two must hold. Silence is judged on the first RawImpulse::SampleCount
    // samples alone, while the finite check above covers the whole synthesised buffer.
    FuzzEnvironment::check (RawImpulse::normalisedFrom (samples.data()).has_value() != silent, "every impulse but silence is normalised");
}
