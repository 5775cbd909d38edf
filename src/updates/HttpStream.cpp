#include "HttpStream.h"
#include "DownloadTargets.h"
#include <curl/curl.h>
#include <mutex>

namespace
{
constexpr long HttpOk = 200;
// Servers move their files (http to https, a mirror): a few hops, as a browser would.
constexpr long MaxRedirects = 5;
const char* const AllowedProtocols = "http,https";

struct Transfer
{
    CURL* mHandle = nullptr;
    HttpStream::Receiver& mReceiver;
    bool mHeadGiven = false;
    bool mRefused = false;
};

/** Hands the receiver the declared length once, for a status 200 answer only. */
bool giveHead (Transfer& transfer)
{
    if (transfer.mHeadGiven)
        return ! transfer.mRefused;

    transfer.mHeadGiven = true;
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo (transfer.mHandle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo (transfer.mHandle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);

    transfer.mRefused = status != HttpOk || ! transfer.mReceiver.head (length >= 0 ? (juce::int64) length : -1);
    return ! transfer.mRefused;
}

extern "C" size_t receiveBody (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const auto bytes = size * count;

    if (! giveHead (transfer) || ! transfer.mReceiver.body (data, bytes))
    {
        transfer.mRefused = true;
        return 0; // ends the transfer
    }
    return bytes;
}

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once (once, []
                    { curl_global_init (CURL_GLOBAL_DEFAULT); });
}

using EasyHandle = std::unique_ptr<CURL, decltype (&curl_easy_cleanup)>;
using MultiHandle = std::unique_ptr<CURLM, decltype (&curl_multi_cleanup)>;

void setOptions (CURL* handle, const juce::String& address, const HttpStream::Limits& limits, Transfer& transfer)
{
    curl_easy_setopt (handle, CURLOPT_URL, address.toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L); // never a signal to time out a name lookup
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (handle, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long) limits.mConnectMs);
    if (limits.mTotalMs > 0)
        curl_easy_setopt (handle, CURLOPT_TIMEOUT_MS, (long) limits.mTotalMs);
    if (limits.mMinBytesPerSecond > 0 && limits.mSlowSeconds > 0)
    {
        curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, (long) limits.mMinBytesPerSecond);
        curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, (long) limits.mSlowSeconds);
    }
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &transfer);
}
} // namespace

HttpStream::Result HttpStream::get (const juce::String& address, const Limits& limits, const std::function<bool()>& shouldStop, Receiver& receiver)
{
    if (! DownloadTargets::isAllowedAddress (address))
        return Result::Failed;

    initialiseCurlOnce();
    EasyHandle handle (curl_easy_init(), curl_easy_cleanup);
    MultiHandle multi (curl_multi_init(), curl_multi_cleanup);
    if (handle == nullptr || multi == nullptr)
        return Result::Failed;

    Transfer transfer { handle.get(), receiver };
    setOptions (handle.get(), address, limits, transfer);
    curl_multi_add_handle (multi.get(), handle.get());
    const juce::ScopeGuard detach { [&]
                                    { curl_multi_remove_handle (multi.get(), handle.get()); } };

    for (int running = 1;;)
    {
        if (shouldStop && shouldStop())
            return Result::Stopped;

        if (curl_multi_perform (multi.get(), &running) != CURLM_OK)
            return Result::Failed;

        if (running == 0)
            break;

        if (curl_multi_poll (multi.get(), nullptr, 0, SliceMs, nullptr) != CURLM_OK)
            return Result::Failed;
    }

    int left = 0;
    const auto* message = curl_multi_info_read (multi.get(), &left);
    const bool completed = message != nullptr && message->msg == CURLMSG_DONE && message->data.result == CURLE_OK;

    // An answer without a body has not met the receiver yet.
    return completed && giveHead (transfer) ? Result::Complete : Result::Failed;
}

std::optional<juce::MemoryBlock> HttpStream::fetch (const juce::String& address, size_t maxBytes, const Limits& limits, const std::function<bool()>& shouldStop)
{
    struct Collector : Receiver
    {
        explicit Collector (size_t max) : mMax (max) {}

        bool head (juce::int64 declared) override
        {
            mDeclared = declared;
            return declared <= (juce::int64) mMax;
        }

        bool body (const void* data, size_t size) override
        {
            if (mBody.getSize() + size > mMax)
                return false;
            mBody.append (data, size);
            return true;
        }

        const size_t mMax;
        juce::int64 mDeclared = -1;
        juce::MemoryBlock mBody;
    } collector (maxBytes);

    if (get (address, limits, shouldStop, collector) != Result::Complete)
        return std::nullopt;

    if (collector.mDeclared >= 0 && (juce::int64) collector.mBody.getSize() != collector.mDeclared)
        return std::nullopt;

    return std::move (collector.mBody);
}
