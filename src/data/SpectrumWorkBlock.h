#pragma once

#include <array>

/** The half spectrum of a user impulse on its way to the inverse FFT: magnitudes and phases of
    bins 0 to 512, their working copies, and the transform's packed input. */
struct SpectrumWorkBlock
{
    static constexpr int TransformLength = 1024;
    static constexpr int BinCount = TransformLength / 2 + 1;
    static constexpr int GainCount = 8;

    /** Zeroes the spectrum, its copies and the transform input; every gain becomes 1. */
    void clear();

    /** Fills the packed input from the working copies: slot k the real part m_k cos p_k of bins
        0 to 512, slot 512 + k the negated imaginary part -m_k sin p_k of bins 1 to 511, each
        product in single precision. */
    void polarToRectangular();

    std::array<float, BinCount> mMagnitudes {};
    std::array<float, BinCount> mPhases {};
    std::array<float, BinCount> mWorkMagnitudes {};
    std::array<float, BinCount> mWorkPhases {};
    std::array<float, TransformLength + 2> mTransformInput {};
    std::array<float, GainCount> mGains {};
};
