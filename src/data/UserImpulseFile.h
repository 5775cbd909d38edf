#pragma once

#include "Fix_2048_FFT.h"
#include "SpectrumWorkBlock.h"
#include <juce_core/juce_core.h>
#include <optional>

/** A user impulse file (".usp") for the Pello and Orlo. Byte 1 gives the data offset D, byte 12
    the form: non-zero a time-domain impulse of 1,792 samples at 96 kHz, 0 a half spectrum of
    magnitudes and phases with a phase divisor. Numbers are 24-bit, low byte first. */
class UserImpulseFile
{
public:
    static constexpr int OffsetByte = 1;
    static constexpr int FormByte = 12;
    static constexpr int PreambleSize = FormByte + 1;

    static constexpr int TimeDomainSampleCount = 1792;
    static constexpr int TimeDomainRate = 96000;
    static constexpr int BinCount = 512; // bins 0 to 511; bin 512 is always 0
    static constexpr int PhaseOffset = 3072;
    static constexpr int DivisorOffset = 6144;
    static constexpr int SpectrumSize = DivisorOffset + 3;
    static constexpr int TimeDomainSize = TimeDomainSampleCount * 3;
    /** The most any form reads: the largest offset and the spectrum. */
    static constexpr int MaxUsedSize = 255 + SpectrumSize;
    /** A larger file is refused unread: far above what any form uses. */
    static constexpr juce::int64 MaxFileSize = 1024 * 1024;

    /** What the form needs from a file's start; nothing unless the stream holds every byte of
        it. Reads at most MaxUsedSize bytes. */
    static std::optional<UserImpulseFile> read (juce::InputStream& in);

    bool isTimeDomain() const { return mTimeDomain; }

    /** The time-domain form's 1,792 samples, each s / 2^23. */
    void readSamples (float* destination) const;

    /** The spectrum form into the block's magnitudes and phases, bin 512 set to 0: m_k is
        1.2 s_k / 2^23 and p_k is t_k / d in single precision. False for a phase divisor of 0,
        and the block is then left as it was. */
    bool readSpectrum (SpectrumWorkBlock& block) const;

    /** The impulse at 48 kHz into the first samples of destination (1,792 floats, which the
        caller has zeroed): the time-domain form resampled from 96 kHz (about 896 samples), or
        the first 896 of the spectrum's 1,024-point inverse, synthesised in block and fft with
        transformOutput (1,024 floats) as its output. False when the spectrum's phase divisor is
        0 or the resampler fails. */
    bool synthesise (SpectrumWorkBlock& block, Fix_2048_FFT& fft, float* transformOutput, float* destination) const;

private:
    UserImpulseFile (juce::MemoryBlock bytes, int offset, bool timeDomain);

    int valueAt (int relative) const;

    juce::MemoryBlock mBytes;
    int mOffset;
    bool mTimeDomain;
};
