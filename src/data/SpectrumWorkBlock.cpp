/*
 * Resets the spectrum buffers and converts the working magnitudes and phases into the packed input
 * of the inverse transform.
 */
#include "SpectrumWorkBlock.h"
#include <cmath>

void SpectrumWorkBlock::clear()
{
    mMagnitudes.fill (0.0f);
    mPhases.fill (0.0f);
    mWorkMagnitudes.fill (0.0f);
    mWorkPhases.fill (0.0f);
    mTransformInput.fill (0.0f);
    mGains.fill (1.0f);
}

void SpectrumWorkBlock::polarToRectangular()
{
    constexpr int half = TransformLength / 2;

    for (int k = 0; k <= half; ++k)
        mTransformInput[(size_t) k] = mWorkMagnitudes[(size_t) k] * std::cos (mWorkPhases[(size_t) k]);

    // Starts at 1 because slot 512 + 0 already holds the real part of bin 512.
    for (int k = 1; k < half; ++k)
        mTransformInput[(size_t) (half + k)] = -mWorkMagnitudes[(size_t) k] * std::sin (mWorkPhases[(size_t) k]);
}
