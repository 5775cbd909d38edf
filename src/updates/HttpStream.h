#pragma once

#include <functional>
#include <juce_core/juce_core.h>
#include <optional>

/** One GET request over http or https, run on the calling thread, which alone touches the
    connection: only http and https addresses (redirects included), a bounded connection
    time, an optional total deadline and minimum transfer rate, and only a status 200 answer
    counts. The caller's stop condition is looked at every SliceMs, so a quit ends a
    request at once. */
namespace HttpStream
{
/** How long a request may take. */
struct Limits
{
    int mConnectMs = 5000;
    int mTotalMs = 0; // the whole request, connection included; 0: no total deadline
    int mMinBytesPerSecond = 0; // slower than this for mSlowSeconds: given up; 0: no minimum
    int mSlowSeconds = 0;
};

/** The product list: ten seconds in all, and a server that trickles is left early. */
inline constexpr Limits ProductListLimits { 5000, 10000, 256, 5 };

/** Downloads: as long as they need, as long as the data keep coming. */
inline constexpr Limits DownloadLimits { 5000, 0, 256, 20 };

/** The longest wait before the stop condition is looked at again. */
constexpr int SliceMs = 100;

/** Where the body of a status 200 answer goes. */
struct Receiver
{
    virtual ~Receiver() = default;
    /** Called once before any byte of the body, with its declared length (-1: none);
        false refuses the answer. */
    virtual bool head (juce::int64 declaredLength) = 0;
    /** The next bytes of the body; false ends the request as failed. */
    virtual bool body (const void* data, size_t size) = 0;
};

enum class Result
{
    Complete, // a status 200 answer, its whole body handed over
    Failed, // not allowed, not status 200, refused by the receiver, cut short or too slow
    Stopped // the stop condition held
};

/** Runs the request; blocks the calling thread until it ends. */
Result get (const juce::String& address, const Limits& limits, const std::function<bool()>& shouldStop, Receiver& receiver);

/** The whole body of a status 200 answer, when it is at most maxBytes long and matches its
    declared length. */
std::optional<juce::MemoryBlock> fetch (const juce::String& address, size_t maxBytes, const Limits& limits, const std::function<bool()>& shouldStop);
} // namespace HttpStream
