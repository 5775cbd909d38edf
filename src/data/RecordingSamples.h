#pragma once

#include <juce_core/juce_core.h>

/** The first channel of a recording, read a block at a time so that a long recording is never
    held whole. */
class RecordingSamples
{
public:
    virtual ~RecordingSamples() = default;

    virtual juce::int64 getLength() const = 0;

    /** Integer samples come as left-justified 32-bit values, whose onset threshold is taken in
        whole numbers; float samples as they are. */
    virtual bool isInteger() const = 0;

    /** count samples from start (inside the recording). False when they cannot be read. */
    virtual bool read (juce::int64 start, int count, double* destination) = 0;
};
