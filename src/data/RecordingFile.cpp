/*
 * Opens a recording in stages and then serves sample ranges from it. The extension picks the
 * container, our header parse runs on one stream, the toolkit's reader is built on a second, and
 * both must describe the same samples before an object exists. Every read goes through the shared
 * mBlock, so calls on one object must not overlap.
 */
#include "RecordingFile.h"
#include "RecordingHeader.h"
#include "UserFileStream.h"
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
std::optional<RecordingFormat> checkHeader (const juce::File& file, RecordingFormat::Container container)
{
    auto in = UserFileStream::open (file, RecordingFile::MaxFileSize);
    if (in == nullptr)
        return std::nullopt;

    return container == RecordingFormat::Container::Wav ? RecordingHeader::checkWav (*in)
                                                        : RecordingHeader::checkAiff (*in);
}

std::unique_ptr<juce::AudioFormatReader> createReader (const juce::File& file, RecordingFormat::Container container)
{
    auto in = UserFileStream::open (file, RecordingFile::MaxFileSize);
    if (in == nullptr)
        return nullptr;

    std::unique_ptr<juce::AudioFormat> format;
    if (container == RecordingFormat::Container::Wav)
        format = std::make_unique<juce::WavAudioFormat>();
    else
        format = std::make_unique<juce::AiffAudioFormat>();

    // The reader takes over the stream; true has the toolkit delete it when no reader can be made,
    // so release() leaks nothing.
    return std::unique_ptr<juce::AudioFormatReader> (format->createReaderFor (in.release(), true));
}

bool agrees (const juce::AudioFormatReader& reader, const RecordingFormat& format)
{
    // The cast drops any fraction of a hertz, as the header check does for AIFF rates.
    return (int) reader.numChannels == format.mChannels && (int) reader.bitsPerSample == format.mBitsPerSample
           && reader.usesFloatingPointData == format.mFloat && (int) reader.sampleRate == format.mSampleRate
           && reader.lengthInSamples == format.mFrames;
}
} // namespace

std::unique_ptr<RecordingFile> RecordingFile::open (const juce::File& file)
{
    // The extension is compared exactly: ".WAV" is not a recording to the program.
    const auto extension = file.getFileExtension();
    RecordingFormat::Container container;
    if (extension == ".wav")
        container = RecordingFormat::Container::Wav;
    else if (extension == ".aiff" || extension == ".aif")
        container = RecordingFormat::Container::Aiff;
    else
        return nullptr;

    const auto format = checkHeader (file, container);
    if (! format)
        return nullptr;

    auto reader = createReader (file, container);
    if (reader == nullptr || ! agrees (*reader, *format))
        return nullptr;

    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<RecordingFile> (new RecordingFile (*format, std::move (reader)));
}

RecordingFile::RecordingFile (const RecordingFormat& format, std::unique_ptr<juce::AudioFormatReader> reader)
    : mFormat (format), mReader (std::move (reader))
{
}

// Defined here because the header only forward-declares the reader, and unique_ptr needs the
// complete type to delete it.
RecordingFile::~RecordingFile() = default;

bool RecordingFile::read (juce::int64 start, int count, double* destination)
{
    // A range may end exactly at the last frame: of 1,000 frames, start 900 allows count 100 but
    // not 101.
    if (count <= 0 || start < 0 || start + count > mFormat.mFrames)
        return false;

    mBlock.resize ((size_t) count);
    int* channels[] { mBlock.data() };
    if (! mReader->read (channels, 1, start, count, false))
        return false;

    for (int i = 0; i < count; ++i)
    {
        if (mFormat.mFloat)
        {
            // The reader hands float samples over as their bit patterns.
            float value;
            std::memcpy (&value, &mBlock[(size_t) i], sizeof (value));
            // One NaN or infinity fails the whole call, with the samples before it already written
            // to destination.
            if (! std::isfinite (value))
                return false;
            destination[i] = (double) value;
        }
        else
        {
            // The toolkit left-justifies integers in 32 bits, so a 16-bit sample of 1 arrives as
            // 65,536; nothing scales it to ±1 here.
            destination[i] = (double) mBlock[(size_t) i];
        }
    }

    return true;
}
