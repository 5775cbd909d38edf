#include "HttpStream.h"
#include "DownloadTargets.h"

namespace
{
constexpr int HttpOk = 200;
// Servers move their files (http to https, a mirror): a few hops, as a browser would.
constexpr int MaxRedirects = 5;
constexpr int FetchStepBytes = 16384;
} // namespace

HttpStream::HttpStream (const juce::String& address)
    : mAllowed (DownloadTargets::isAllowedAddress (address)),
      mStream (juce::URL (mAllowed ? address : juce::String()), false)
{
    mStream.withConnectionTimeout (ConnectionTimeoutMs).withNumRedirectsToFollow (MaxRedirects);
}

bool HttpStream::open()
{
    if (! mAllowed || mCancelled)
        return false;

    return mStream.connect (nullptr) && ! mCancelled && mStream.getStatusCode() == HttpOk;
}

juce::int64 HttpStream::getDeclaredLength()
{
    return mStream.getTotalLength();
}

int HttpStream::read (void* buffer, int size)
{
    if (mCancelled || mStream.isError())
        return 0;

    return juce::jmax (0, mStream.read (buffer, size));
}

bool HttpStream::hasEndedCleanly()
{
    return ! mCancelled && ! mStream.isError() && mStream.isExhausted();
}

void HttpStream::cancel()
{
    mCancelled = true;
    mStream.cancel();
}

std::optional<juce::MemoryBlock> HttpStream::fetch (const juce::String& address, size_t maxBytes)
{
    HttpStream stream (address);
    if (! stream.open())
        return std::nullopt;

    const auto declared = stream.getDeclaredLength();
    if (declared > (juce::int64) maxBytes)
        return std::nullopt;

    juce::MemoryBlock body;
    char buffer[FetchStepBytes];

    for (;;)
    {
        const int got = stream.read (buffer, FetchStepBytes);
        if (got == 0)
            break;

        body.append (buffer, (size_t) got);
        if (body.getSize() > maxBytes)
            return std::nullopt;
    }

    if (! stream.hasEndedCleanly() || (declared >= 0 && (juce::int64) body.getSize() != declared))
        return std::nullopt;

    return body;
}
