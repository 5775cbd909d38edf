#pragma once

#include "FFTReal.h"

/** The transform of the user impulse synthesis: a float FFTReal of 1,024 points (the name is
    the one the program has always used for it). */
class Fix_2048_FFT : public FFTReal<float>
{
public:
    static constexpr int Length = 1024;

    Fix_2048_FFT() : FFTReal<float> (Length) {}
};
