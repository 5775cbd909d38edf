#pragma once

#include "RecordingFormat.h"
#include "RecordingSamples.h"
#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace juce
{
class AudioFormatReader;
}

/** A WAV or AIFF recording read through the toolkit's reader, which sees the file only after
    our own header check passed; the reader must then agree with that check. Only the first
    channel is read. */
class RecordingFile : public RecordingSamples
{
public:
    /** An impulse recording is seconds long: a file above this (a minute and more of 96 kHz
        stereo) is refused unread. */
    static constexpr juce::int64 MaxFileSize = 64 * 1024 * 1024;

    /** Null unless the extension is exactly ".wav", ".aiff" or ".aif" and the file is a
        recording the conversion can use. */
    static std::unique_ptr<RecordingFile> open (const juce::File& file);

    ~RecordingFile() override;

    int getSampleRate() const { return mFormat.mSampleRate; }

    juce::int64 getLength() const override { return mFormat.mFrames; }
    bool isInteger() const override { return ! mFormat.mFloat; }
    bool read (juce::int64 start, int count, double* destination) override;

private:
    RecordingFile (const RecordingFormat& format, std::unique_ptr<juce::AudioFormatReader> reader);

    RecordingFormat mFormat;
    std::unique_ptr<juce::AudioFormatReader> mReader;
    std::vector<int> mBlock;
};
