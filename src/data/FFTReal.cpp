/*
 * Turns a packed half spectrum into N real samples. The constructor prepares the bit-reversed
 * order and the twiddles once; inverseTransform then folds the spectrum into mWork, runs the
 * butterflies there and unpacks the result. Its calls share mWork, so one object must not
 * transform on two threads at once.
 */
#include "FFTReal.h"
#include <cmath>
#include <juce_core/juce_core.h>

// The real inverse runs as a complex inverse of half the length: with M = N/2, the values
// z[m] = x[2m] + i x[2m + 1] are the inverse of Z_k = E_k + i O_k, where
// E_k = X_k + conj(X_(M-k)) and O_k = (X_k - conj(X_(M-k))) e^(+2 pi i k / N).

template <typename T>
FFTReal<T>::FFTReal (int length)
    : mLength (length), mHalf (length / 2)
{
    jassert (length >= 4 && juce::isPowerOfTwo (length));

    int halfBits = 0;
    while ((1 << halfBits) < mHalf)
        ++halfBits;

    mBitReversal.resize ((size_t) mHalf);
    for (int i = 0; i < mHalf; ++i)
    {
        // With N = 16 an index has three bits, so 3 (011) goes to 6 (110).
        int reversed = 0;
        for (int bit = 0; bit < halfBits; ++bit)
            reversed |= ((i >> bit) & 1) << (halfBits - 1 - bit);
        mBitReversal[(size_t) i] = reversed;
    }

    const double tau = 2.0 * juce::MathConstants<double>::pi;
    for (int k = 0; k < mHalf / 2; ++k)
        mHalfTwiddles.emplace_back ((T) std::cos (tau * k / mHalf), (T) std::sin (tau * k / mHalf));
    for (int k = 0; k < mHalf; ++k)
        mSplitTwiddles.emplace_back ((T) std::cos (tau * k / mLength), (T) std::sin (tau * k / mLength));

    mWork.resize ((size_t) mHalf);
}

template <typename T>
void FFTReal<T>::inverseTransform (const T* packed, T* output)
{
    const auto bin = [&] (int k) -> Complex
    {
        // The end bins are real: slot N/2 holds bin N/2 itself, not an imaginary part of bin 0,
        // and slot N would lie past the end.
        if (k == 0 || k == mHalf)
            return { packed[k], T (0) };
        return { packed[k], -packed[mHalf + k] };
    };

    for (int k = 0; k < mHalf; ++k)
    {
        const auto xk = bin (k);
        const auto mirrored = std::conj (bin (mHalf - k));
        const auto even = xk + mirrored;
        const auto odd = (xk - mirrored) * mSplitTwiddles[(size_t) k];
        // Storing in bit-reversed order lets the butterflies work in place and end in natural
        // order.
        mWork[(size_t) mBitReversal[(size_t) k]] = even + Complex (T (0), T (1)) * odd;
    }

    for (int span = 1; span < mHalf; span *= 2)
    {
        // With N/2 = 8 the stride goes 4, 2, 1, so one twiddle table serves every stage.
        const int stride = mHalf / (2 * span);
        for (int start = 0; start < mHalf; start += 2 * span)
        {
            for (int j = 0; j < span; ++j)
            {
                auto& a = mWork[(size_t) (start + j)];
                auto& b = mWork[(size_t) (start + j + span)];
                const auto rotated = b * mHalfTwiddles[(size_t) (j * stride)];
                // b is written first because it needs the old a.
                b = a - rotated;
                a += rotated;
            }
        }
    }

    for (int m = 0; m < mHalf; ++m)
    {
        output[2 * m] = mWork[(size_t) m].real();
        output[2 * m + 1] = mWork[(size_t) m].imag();
    }
}

template <typename T>
void FFTReal<T>::rescale (T* buffer) const
{
    const T scale = T (1) / (T) mLength;
    for (int i = 0; i < mLength; ++i)
        buffer[i] *= scale;
}

// The template's definitions are in this file, so each sample type in use needs a line here.
template class FFTReal<float>;
