#pragma once

#include <juce_core/juce_core.h>

/** What the header of a WAV or AIFF recording says about its samples, once checked. */
struct RecordingFormat
{
    enum class Container
    {
        Wav,
        Aiff
    };

    Container mContainer = Container::Wav;
    int mChannels = 0;
    int mBitsPerSample = 0;
    bool mFloat = false;
    int mSampleRate = 0; // whole hertz, as the toolkit's readers give it
    juce::int64 mFrames = 0;
};
