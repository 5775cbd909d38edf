#pragma once

#include <complex>
#include <vector>

/** A radix-2 real FFT of a power-of-two length N. Only the inverse is needed: it takes a half
    spectrum in the packed layout of the user impulse files' synthesis, where slots 0 to N/2
    hold the real parts of bins 0 to N/2 and slot N/2 + k holds the negated imaginary part of
    bin k (0 < k < N/2); the imaginary parts of bins 0 and N/2 are not carried. */
template <typename T>
class FFTReal
{
public:
    /** length: a power of two, at least 4. */
    explicit FFTReal (int length);

    int getLength() const { return mLength; }

    /** The unscaled inverse: output[n] = sum over k of X_k e^(+2 pi i k n / N), with X_(N-k) the
        conjugate of X_k. packed and output hold N values each and may not overlap. */
    void inverseTransform (const T* packed, T* output);

    /** Multiplies the N values by 1/N. */
    void rescale (T* buffer) const;

private:
    using Complex = std::complex<T>;

    int mLength;
    int mHalf;
    std::vector<int> mBitReversal; // of the half-length complex transform
    std::vector<Complex> mHalfTwiddles; // e^(+2 pi i k / (N/2)), k < N/4
    std::vector<Complex> mSplitTwiddles; // e^(+2 pi i k / N), k < N/2
    std::vector<Complex> mWork;
};
