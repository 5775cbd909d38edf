#pragma once

#include <functional>
#include <juce_core/juce_core.h>
#include <optional>

/** One GET request over http or https, run on the calling thread, which alone touches the
    connection: only http and https addresses, a bounded connection time, an optional total
    deadline and minimum transfer rate, and only a status 200 answer counts. A request that
    starts on https is followed only to https (anyone on the path could change a plain http
    answer); one that starts on http may go on to https. Every option must be taken by the
    library, or nothing is sent. The caller's stop condition is looked at every SliceMs, so a
    quit ends a request at once. */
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
    /** Why head or body said false, for the user. */
    virtual juce::String describeRefusal() const { return "the answer was not taken"; }
};

enum class Result
{
    Complete, // a status 200 answer, its whole body handed over
    Failed, // not allowed, not status 200, refused by the receiver, cut short or too slow
    Stopped // the stop condition held
};

/** Runs the request; blocks the calling thread until it ends. When it fails and problem is
    given, problem says why in a sentence for the user: no answer in time, the server's status,
    a refused redirect (naming where it led) and so on. */
Result get (const juce::String& address, const Limits& limits, const std::function<bool()>& shouldStop, Receiver& receiver, juce::String* problem = nullptr);

/** The whole body of a status 200 answer, when it is at most maxBytes long and matches its
    declared length; otherwise nothing, and problem (when given) says why. */
std::optional<juce::MemoryBlock> fetch (const juce::String& address, size_t maxBytes, const Limits& limits, const std::function<bool()>& shouldStop, juce::String* problem = nullptr);

/** Tests only: the certificate authorities (a PEM file) that https servers are checked against
    in place of the system's, so a local server with a certificate of its own can be reached;
    an empty File gives the system's back. Servers are checked either way. */
void setCertificateAuthoritiesForTests (const juce::File& file);
} // namespace HttpStream
