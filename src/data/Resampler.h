#pragma once

#include <memory>
#include <vector>

/** Changes the sample rate of one short buffer of floats in place, through libresample's
    high-quality filter (also at a factor of 1). The converted signal is cut at the output
    capacity; a shorter one leaves zeros after it. */
class Resampler
{
public:
    /** Sets up one conversion. False, and nothing prepared, for a rate that is not positive. */
    bool prepare (int outputCapacity, int inputLength, int inputRate, int outputRate);

    /** Resamples the first input-length samples of buffer and writes output-capacity samples
        back; the buffer holds at least the larger of the two. False when the library could
        not be opened or failed (the buffer is then unchanged). */
    bool process (float* buffer);

private:
    struct HandleCloser
    {
        void operator() (void* handle) const;
    };

    /** A handle for the factor in its initial state, copied from a setup kept for the factor. */
    static void* openFreshHandle (double factor);

    std::unique_ptr<void, HandleCloser> mHandle;
    int mInputLength = 0;
    int mOutputCapacity = 0;
    double mFactor = 0.0;
    std::vector<float> mOutput;
};
