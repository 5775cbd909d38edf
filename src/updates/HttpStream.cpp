/*
 * Runs one libcurl GET on the calling thread and streams the body to a receiver. The get function
 * checks the address, sets the options, then alternates between asking the caller whether to stop,
 * letting libcurl work and waiting a short slice. Body bytes come back through a C callback, which
 * shows the receiver the declared length first and drops an answer whose status is not 200. One
 * Transfer record, shared by callback and get, keeps the verdict so that a failure can be put into
 * words afterwards. The fetch function adds a receiver that collects a bounded body in memory.
 */
#include "HttpStream.h"
#include "DownloadTargets.h"
#include <curl/curl.h>
#include <mutex>

namespace
{
constexpr long HttpOk = 200;
// Servers move their files (http to https, a mirror): a few hops, as a browser would.
constexpr long MaxRedirects = 5;
const char* const HttpAndHttps = "http,https";
const char* const HttpsOnly = "https";
// A redirect's address comes from the server: no more of it is shown.
constexpr int MaxShownAddressLength = 300;

// State of one request. The callback runs inside curl_multi_perform, on the thread that called
// get, so no lock is needed.
struct Transfer
{
    // Borrowed: the EasyHandle in get owns it.
    CURL* mHandle = nullptr;
    HttpStream::Receiver& mReceiver;
    bool mHeadGiven = false;
    // Set by a wrong status, by head or by body, and not cleared again, so a refused answer stays
    // refused.
    bool mRefused = false;
    long mStatus = 0; // of the answer handed to the receiver, or refused for its status
};

/** Hands the receiver the declared length once, for a status 200 answer only. */
bool giveHead (Transfer& transfer)
{
    // Later pieces of the body, and the call at the end of get, only repeat the first verdict;
    // head must not be called twice.
    if (transfer.mHeadGiven)
        return ! transfer.mRefused;

    transfer.mHeadGiven = true;
    curl_off_t length = -1;
    curl_easy_getinfo (transfer.mHandle, CURLINFO_RESPONSE_CODE, &transfer.mStatus);
    curl_easy_getinfo (transfer.mHandle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);

    // The status is tested first, so the page sent with a 404 never reaches head.
    transfer.mRefused = transfer.mStatus != HttpOk || ! transfer.mReceiver.head (length >= 0 ? (juce::int64) length : -1);
    return ! transfer.mRefused;
}

extern "C" size_t receiveBody (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const auto bytes = size * count;

    // The order matters: the receiver must have accepted the head before it sees any byte.
    if (! giveHead (transfer) || ! transfer.mReceiver.body (data, bytes))
    {
        // For an empty piece the 0 returned below equals the size offered and libcurl sees no
        // error; this flag still makes get fail.
        transfer.mRefused = true;
        return 0; // ends the transfer
    }
    return bytes;
}

void initialiseCurlOnce()
{
    // The global setup has to be finished before the first handle is made; call_once makes a
    // second thread wait for it.
    static std::once_flag once;
    std::call_once (once, []
                    { curl_global_init (CURL_GLOBAL_DEFAULT); });
}

std::mutex gAuthoritiesLock;
juce::File gAuthoritiesForTests; // under gAuthoritiesLock

juce::File getAuthoritiesForTests()
{
    std::lock_guard<std::mutex> lock (gAuthoritiesLock);
    return gAuthoritiesForTests;
}

using EasyHandle = std::unique_ptr<CURL, decltype (&curl_easy_cleanup)>;
using MultiHandle = std::unique_ptr<CURLM, decltype (&curl_multi_cleanup)>;

bool startsOnHttps (const juce::String& address)
{
    return address.startsWithIgnoreCase ("https://");
}

/** Sets the options one by one; the first the library refuses ends the request unsent. */
class OptionSetter
{
public:
    explicit OptionSetter (CURL* handle) : mHandle (handle) {}

    template <typename Value>
    void set (CURLoption option, Value value, const char* what)
    {
        // After one refusal the remaining calls do nothing, so the problem names the first option
        // that failed.
        if (mProblem.isNotEmpty())
            return;

        if (const auto code = curl_easy_setopt (mHandle, option, value); code != CURLE_OK)
            refuse (juce::String (what) + " (" + curl_easy_strerror (code) + ")");
    }

    void refuse (const juce::String& what)
    {
        if (mProblem.isEmpty())
            mProblem = "the network library on this system (libcurl " + juce::String (curl_version_info (CURLVERSION_NOW)->version)
                       + ") cannot " + what + ", so nothing was fetched";
    }

    juce::String mProblem;

private:
    CURL* mHandle;
};

/** Sets every option; the reason when one is refused, else empty. */
juce::String setOptions (CURL* handle, const juce::String& address, const HttpStream::Limits& limits, Transfer& transfer, char* errorBuffer)
{
    OptionSetter options (handle);
    // libcurl keeps this pointer itself, whereas it copies the strings set below, so those may be
    // temporary.
    options.set (CURLOPT_ERRORBUFFER, errorBuffer, "keep its error texts");
    options.set (CURLOPT_URL, address.toRawUTF8(), "take the address");
    options.set (CURLOPT_NOSIGNAL, 1L, "time out without a signal"); // never a signal to time out a name lookup

    // An https request stays on https, redirects included.
    const auto* protocols = startsOnHttps (address) ? HttpsOnly : HttpAndHttps;
#if LIBCURL_VERSION_NUM >= 0x075500
    // The first option covers the address asked for, the second each address a redirect leads to.
    options.set (CURLOPT_PROTOCOLS_STR, protocols, "limit the protocols of a request");
    options.set (CURLOPT_REDIR_PROTOCOLS_STR, protocols, "limit the protocols of a redirect");
#else
    juce::ignoreUnused (protocols);
    // With libcurl headers before 7.85.0 (0x075500) each request ends with this problem instead of
    // going out without the limits.
    options.refuse ("limit the protocols of a request and its redirects");
#endif
    options.set (CURLOPT_FOLLOWLOCATION, 1L, "follow a redirect");
    options.set (CURLOPT_MAXREDIRS, MaxRedirects, "limit the redirects");
    options.set (CURLOPT_CONNECTTIMEOUT_MS, (long) limits.mConnectMs, "limit the connection time");
    if (limits.mTotalMs > 0)
        options.set (CURLOPT_TIMEOUT_MS, (long) limits.mTotalMs, "limit the time of a request");
    // The two values work as a pair: 256 and 20 give up a transfer that stays below 256 bytes a
    // second for 20 seconds.
    if (limits.mMinBytesPerSecond != 0 || limits.mSlowSeconds != 0)
    {
        options.set (CURLOPT_LOW_SPEED_LIMIT, (long) limits.mMinBytesPerSecond, "limit the transfer rate");
        options.set (CURLOPT_LOW_SPEED_TIME, (long) limits.mSlowSeconds, "limit the transfer rate");
    }
    if (const auto authorities = getAuthoritiesForTests(); authorities != juce::File())
        options.set (CURLOPT_CAINFO, authorities.getFullPathName().toRawUTF8(), "take the certificate authorities");
    options.set (CURLOPT_WRITEFUNCTION, receiveBody, "hand over the answer");
    // Comes back as the user argument of receiveBody, so the transfer has to stay in place while
    // the request runs.
    options.set (CURLOPT_WRITEDATA, &transfer, "hand over the answer");
    return options.mProblem;
}

juce::String describeCurlFailure (CURLcode code, const char* errorBuffer)
{
    struct Kind
    {
        std::initializer_list<CURLcode> mCodes;
        const char* mWhat;
    };
    static const Kind kinds[] = {
        { { CURLE_OPERATION_TIMEDOUT }, "no answer within the time allowed" },
        { { CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_CONNECT }, "the server could not be reached" },
        { { CURLE_GOT_NOTHING }, "the server sent no answer" },
        { { CURLE_PARTIAL_FILE, CURLE_RECV_ERROR }, "the answer was cut short" },
        { { CURLE_TOO_MANY_REDIRECTS }, "it was redirected too many times" },
        { { CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CONNECT_ERROR, CURLE_SSL_CERTPROBLEM, CURLE_SSL_CACERT_BADFILE }, "no secure connection could be made" },
    };

    // libcurl does not fill the buffer for every error; its general text for the code stands in
    // when it is empty.
    const juce::String detail (*errorBuffer != 0 ? errorBuffer : curl_easy_strerror (code));
    for (const auto& kind : kinds)
        for (auto known : kind.mCodes)
            if (known == code)
                return juce::String (kind.mWhat) + " (" + detail + ")";

    return "the request failed (" + detail + ")";
}

/** Why a finished request failed. */
juce::String describeFailure (const juce::String& address, CURLcode code, const Transfer& transfer, const char* errorBuffer)
{
    long redirects = 0;
    char* reached = nullptr;
    curl_easy_getinfo (transfer.mHandle, CURLINFO_REDIRECT_COUNT, &redirects);
    curl_easy_getinfo (transfer.mHandle, CURLINFO_EFFECTIVE_URL, &reached);

    // Without a redirect this code is left to the general description below.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0)
        return "it was redirected to " + juce::String (reached != nullptr ? reached : "another address").substring (0, MaxShownAddressLength) + ", which is refused: "
               + (startsOnHttps (address) ? "an https address is followed only to https" : "only http and https addresses are followed");

    // A refusal in the callback reaches libcurl as a mere write error, so the flag is tested
    // before the code is described. CURLE_OK gets here when giveHead said no at the end of get.
    if (transfer.mRefused || code == CURLE_OK)
    {
        // The receiver is asked for its reason only after a 200; with another status it was never
        // consulted.
        if (transfer.mStatus != HttpOk)
            return "the server answered with status " + juce::String (transfer.mStatus) + " instead of the file";
        return transfer.mReceiver.describeRefusal();
    }

    return describeCurlFailure (code, errorBuffer);
}
} // namespace

void HttpStream::setCertificateAuthoritiesForTests (const juce::File& file)
{
    std::lock_guard<std::mutex> lock (gAuthoritiesLock);
    gAuthoritiesForTests = file;
}

HttpStream::Result HttpStream::get (const juce::String& address, const Limits& limits, const std::function<bool()>& shouldStop, Receiver& receiver, juce::String* problem)
{
    const auto fail = [&] (const juce::String& why)
    {
        if (problem != nullptr)
            *problem = why;
        return Result::Failed;
    };

    if (! DownloadTargets::isAllowedAddress (address))
        return fail ("it is not an http or https address");

    initialiseCurlOnce();
    char errorBuffer[CURL_ERROR_SIZE] {}; // outlives the handle, which may write to it
    EasyHandle handle (curl_easy_init(), curl_easy_cleanup);
    MultiHandle multi (curl_multi_init(), curl_multi_cleanup);
    if (handle == nullptr || multi == nullptr)
        return fail ("the network library could not start a request");

    Transfer transfer { handle.get(), receiver };
    if (const auto refused = setOptions (handle.get(), address, limits, transfer, errorBuffer); refused.isNotEmpty())
        return fail (refused);

    if (curl_multi_add_handle (multi.get(), handle.get()) != CURLM_OK)
        return fail ("the network library could not start a request");

    // Declared last and so run first on every return below: the handle leaves the multi handle
    // before either is cleaned up.
    const juce::ScopeGuard detach { [&]
                                    { curl_multi_remove_handle (multi.get(), handle.get()); } };

    for (int running = 1;;)
    {
        // Asked before the first perform too, so a condition that already holds sends nothing. The
        // problem text is not written on this path.
        if (shouldStop && shouldStop())
            return Result::Stopped;

        if (curl_multi_perform (multi.get(), &running) != CURLM_OK)
            return fail ("the network library failed during the request");

        if (running == 0)
            break;

        // Returns early when the connection has something to do, else after SliceMs, which bounds
        // the delay before the next look at shouldStop.
        if (curl_multi_poll (multi.get(), nullptr, 0, SliceMs, nullptr) != CURLM_OK)
            return fail ("the network library failed during the request");
    }

    int left = 0;
    // One handle was added, so one message is expected; if it is missing, the request counts as
    // cut short.
    const auto* message = curl_multi_info_read (multi.get(), &left);
    const auto code = message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;

    // An answer without a body has not met the receiver yet.
    if (code == CURLE_OK && giveHead (transfer))
        return Result::Complete;

    return fail (describeFailure (address, code, transfer, errorBuffer));
}

std::optional<juce::MemoryBlock> HttpStream::fetch (const juce::String& address, size_t maxBytes, const Limits& limits, const std::function<bool()>& shouldStop, juce::String* problem)
{
    struct Collector : Receiver
    {
        explicit Collector (size_t max) : mMax (max) {}

        bool head (juce::int64 declared) override
        {
            mDeclared = declared;
            // An undeclared length (-1) passes here, which is why body counts as well.
            return declared <= (juce::int64) mMax;
        }

        bool body (const void* data, size_t size) override
        {
            // Checked before appending, so the block never outgrows the limit: with a maximum of
            // 1000 and 900 bytes held, a piece of 200 is refused and one of 100 still fits.
            if (mBody.getSize() + size > mMax)
                return false;
            mBody.append (data, size);
            return true;
        }

        juce::String describeRefusal() const override
        {
            return "the answer is longer than " + juce::String ((juce::uint64) mMax) + " bytes";
        }

        const size_t mMax;
        juce::int64 mDeclared = -1;
        juce::MemoryBlock mBody;
    } collector (maxBytes);

    // On a failure get has already written the problem; after a stop it is left as the caller had
    // it.
    if (get (address, limits, shouldStop, collector, problem) != Result::Complete)
        return std::nullopt;

    // With no declared length there is nothing to compare, and the end of the transfer alone
    // decides.
    if (collector.mDeclared >= 0 && (juce::int64) collector.mBody.getSize() != collector.mDeclared)
    {
        if (problem != nullptr)
            *problem = "the answer was cut short";
        return std::nullopt;
    }

    return std::move (collector.mBody);
}
