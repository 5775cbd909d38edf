#pragma once

#include "RecordingFormat.h"
#include <optional>

/** Our own check of a recording's header, made before the toolkit's readers see the file
    (crafted headers can make them allocate what the header claims, or loop for ever). It
    walks the chunks by their sizes without allocating and accepts only what the conversion
    can use: 1 to 64 channels; 8-, 16-, 24- or 32-bit integers or 32-bit floats; 8,000 to
    768,000 Hz; every chunk, and so the frame count, within the file; one format chunk before
    one data chunk. Anything else, RF64 and 64-bit floats included, is refused. */
namespace RecordingHeader
{
constexpr int MinSampleRate = 8000;
constexpr int MaxSampleRate = 768000;
constexpr int MaxChannels = 64;

std::optional<RecordingFormat> checkWav (juce::InputStream& in);
std::optional<RecordingFormat> checkAiff (juce::InputStream& in);
} // namespace RecordingHeader
