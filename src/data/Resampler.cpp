#include "Resampler.h"
#include <algorithm>
#include <libresample.h>
#include <map>
#include <mutex>

namespace
{
constexpr int HighQuality = 1;
constexpr int LastInput = 1;
constexpr int OutputMargin = 10;
} // namespace

void Resampler::HandleCloser::operator() (void* handle) const
{
    resample_close (handle);
}

void* Resampler::openFreshHandle (double factor)
{
    // Opening builds the filter table, most of the cost of a short conversion: each factor's
    // setup is built once, never used itself, and copied for every conversion. Only the lookup
    // is locked, so that a conversion on the message thread never waits for another thread's
    // building or copying: a kept setup is only read, and never dropped.
    static std::mutex lock;
    static std::map<double, std::unique_ptr<void, HandleCloser>> setups;

    void* setup = nullptr;
    {
        std::lock_guard<std::mutex> guard (lock);
        if (const auto found = setups.find (factor); found != setups.end())
            setup = found->second.get();
    }

    if (setup == nullptr)
    {
        std::unique_ptr<void, HandleCloser> built (resample_open (HighQuality, factor, factor));
        if (built == nullptr)
            return nullptr;

        // Another thread may have kept one meanwhile: the first stays, this one is closed.
        std::lock_guard<std::mutex> guard (lock);
        auto& kept = setups[factor];
        if (kept == nullptr)
            kept = std::move (built);
        setup = kept.get();
    }

    return resample_dup (setup);
}

bool Resampler::prepare (int outputCapacity, int inputLength, int inputRate, int outputRate)
{
    mHandle.reset();

    if (inputRate <= 0 || outputRate <= 0 || inputLength < 0 || outputCapacity < 0)
    {
        mFactor = 0.0;
        return false;
    }

    mInputLength = inputLength;
    mFactor = (double) outputRate / (double) inputRate;

    if (outputCapacity != mOutputCapacity)
    {
        mOutput.assign ((size_t) outputCapacity, 0.0f);
        mOutputCapacity = outputCapacity;
    }

    return true;
}

bool Resampler::process (float* buffer)
{
    if (mFactor <= 0.0)
        return false; // not prepared

    std::fill (mOutput.begin(), mOutput.end(), 0.0f);

    mHandle.reset (openFreshHandle (mFactor));
    if (mHandle == nullptr)
        return false;

    const int limit = (int) (mInputLength * mFactor + OutputMargin);
    int consumed = 0;
    int produced = 0;

    // Every call gets the whole remaining input flagged as the last, so the filter's tail comes
    // out too; the library hands it over in several calls.
    while (produced < mOutputCapacity)
    {
        int used = 0;
        const int room = std::min (mOutputCapacity - produced, limit);
        const int count = resample_process (mHandle.get(), mFactor, buffer + consumed, mInputLength - consumed, LastInput, &used, mOutput.data() + produced, room);

        if (count < 0)
            return false;

        consumed += used;
        produced += count;

        // Done once the tail is out; a call that moves nothing at all would never end.
        if (count == 0 && (consumed >= mInputLength || used == 0))
            break;
    }

    std::copy (mOutput.begin(), mOutput.end(), buffer);
    return true;
}
