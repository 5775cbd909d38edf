#pragma once

#include <atomic>
#include <juce_core/juce_core.h>
#include <optional>

/** One GET request over http or https, with the rules every download of the program keeps:
    only http and https addresses, a bounded connection time, and only a status 200 answer
    counts. */
class HttpStream
{
public:
    /** An unreachable server gives up after this long instead of curl's minutes. */
    static constexpr int ConnectionTimeoutMs = 5000;

    explicit HttpStream (const juce::String& address);

    /** Connects and reads the head of the answer; true only for status 200 from an allowed
        address. Blocks until then, the timeout, or cancel. */
    bool open();

    /** The body length the server declared, -1 when it declared none. */
    juce::int64 getDeclaredLength();

    /** Up to size bytes of the body (blocking until they came or the body ended); 0 at its
        end or after an error. */
    int read (void* buffer, int size);

    /** True once the body has ended without a transfer error. */
    bool hasEndedCleanly();

    /** Ends a blocking open or read from another thread; the stream reads nothing more. */
    void cancel();

    /** The whole body of a status 200 answer, when it is at most maxBytes long. */
    static std::optional<juce::MemoryBlock> fetch (const juce::String& address, size_t maxBytes);

private:
    const bool mAllowed;
    juce::WebInputStream mStream;
    std::atomic<bool> mCancelled { false };

    JUCE_DECLARE_NON_COPYABLE (HttpStream)
};
