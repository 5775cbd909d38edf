/*
 * Checks what HttpStream::fetch returns, and the reason it gives on failure, against http and
 * https servers that run on this machine. The tests go through the local fetch helper, which puts
 * the optional body and the reason text in one Fetched. The https tests differ in one setting held
 * by HttpStream itself: TrustedHttpsServer replaces the certificate authorities while it lives and
 * clears them in its destructor, so a later test starts from the system's own. Beyond the results,
 * the paths a server was asked for show whether a request went out.
 */
#include "support/LocalHttpServer.h"
#include "support/LocalHttpsServer.h"
#include "updates/HttpStream.h"
#include <gtest/gtest.h>

namespace
{
// /long serves 1025 characters, one past this cap, and its expected reason spells out 1024 as
// text, so that string has to change with this value.
constexpr size_t MaxBytes = 1024;

struct Fetched
{
    std::optional<juce::MemoryBlock> mBody;
    juce::String mProblem;

    // Gives an empty string both for a failed fetch and for an empty body; tests that expect a
    // failure look at mBody instead.
    juce::String text() const { return mBody ? mBody->toString() : juce::String(); }
};

Fetched fetch (const juce::String& address, const HttpStream::Limits& limits = HttpStream::ProductListLimits)
{
    Fetched fetched;
    fetched.mBody = HttpStream::fetch (
        address, MaxBytes, limits, []
        { return false; },
        &fetched.mProblem);
    return fetched;
}

/** Trusts a local https server's certificate for as long as it lives, and then the system's
    authorities again. */
struct TrustedHttpsServer
{
    // mServer is built before this body runs, so its certificate exists when it is installed.
    explicit TrustedHttpsServer (const std::map<juce::String, LocalHttpsServer::Answer>& answers) : mServer (answers)
    {
        HttpStream::setCertificateAuthoritiesForTests (mServer.getCertificate());
    }

    // Runs before mServer is destroyed, and also when a failed ASSERT leaves the test early.
    ~TrustedHttpsServer() { HttpStream::setCertificateAuthoritiesForTests ({}); }

    LocalHttpsServer mServer;
};

using Kind = LocalHttpsServer::Answer::Kind;
} // namespace

TEST (HttpStream, SaysWhyAPlainRequestFailed)
{
    LocalHttpServer server;
    server.serve ("/list", juce::String ("the list"));
    server.serve ("/moved", server.urlFor ("/list"), LocalHttpServer::Mode::Redirect);
    server.serve ("/to-ftp", juce::String ("ftp://127.0.0.1/list"), LocalHttpServer::Mode::Redirect);
    server.serve ("/to-file", juce::String ("file:///etc/passwd"), LocalHttpServer::Mode::Redirect);
    server.serve ("/long", juce::String::repeatedString ("x", MaxBytes + 1));
    server.serve ("/silent", juce::String ("never sent"), LocalHttpServer::Mode::Silent);
    const auto refused = "http://127.0.0.1:" + juce::String (LocalHttpServer::findRefusedPort()) + "/list";

    // A short deadline: the silent server is given up quickly.
    constexpr HttpStream::Limits quick { 5000, 500, 0, 0 };

    struct Case
    {
        juce::String address;
        juce::StringArray problem; // every piece appears in the reason; empty: fetched
    };
    const Case cases[] = {
        { server.urlFor ("/list"), {} },
        { server.urlFor ("/moved"), {} }, // http to http is followed
        { server.urlFor ("/missing"), { "status 404" } },
        { server.urlFor ("/to-ftp"), { "redirected to ftp://127.0.0.1/list", "refused" } },
        { server.urlFor ("/to-file"), { "redirected to file:///etc/passwd", "refused" } },
        { server.urlFor ("/long"), { "longer than 1024 bytes" } },
        { server.urlFor ("/silent"), { "no answer within the time allowed" } },
        { refused, { "could not be reached" } },
        { "ftp://127.0.0.1/list", { "not an http or https address" } },
    };

    for (const auto& c : cases)
    {
        const auto fetched = fetch (c.address, quick);
        // Checks both directions: a case with no expected pieces must have a body, and one with
        // pieces must have none.
        EXPECT_EQ (fetched.mBody.has_value(), c.problem.isEmpty()) << c.address << ": " << fetched.mProblem;
        if (c.problem.isEmpty())
        {
            EXPECT_EQ (fetched.text(), "the list") << c.address;
            EXPECT_EQ (fetched.mProblem, "") << c.address;
        }
        for (const auto& piece : c.problem)
            EXPECT_TRUE (fetched.mProblem.contains (piece)) << c.address << ": " << fetched.mProblem;
    }
}

TEST (HttpStream, AnHttpsRequestStaysOnHttps)
{
    // The servers point at each other, so order matters: this one starts first because /to-http
    // needs its address, and /to-https is added once the secure one has its own.
    LocalHttpServer plain;
    // Different text from the https one, so a body tells which server answered.
    plain.serve ("/list", juce::String ("the list over http"));

    TrustedHttpsServer secure ({ { "/list", { Kind::Text, "the list over https" } },
                                 { "/moved", { Kind::Redirect, "/list" } },
                                 { "/to-http", { Kind::Redirect, plain.urlFor ("/list") } } });
    ASSERT_TRUE (secure.mServer.isListening());
    plain.serve ("/to-https", secure.mServer.urlFor ("/list"), LocalHttpServer::Mode::Redirect);

    const auto direct = fetch (secure.mServer.urlFor ("/list"));
    EXPECT_EQ (direct.text(), "the list over https") << direct.mProblem;

    const auto moved = fetch (secure.mServer.urlFor ("/moved"));
    EXPECT_EQ (moved.text(), "the list over https") << moved.mProblem;

    // http may go on to https.
    const auto upgraded = fetch (plain.urlFor ("/to-https"));
    EXPECT_EQ (upgraded.text(), "the list over https") << upgraded.mProblem;

    // https is never sent on to http: refused with a message naming where it led, and the plain
    // server is never asked.
    const auto downgraded = fetch (secure.mServer.urlFor ("/to-http"));
    EXPECT_FALSE (downgraded.mBody.has_value());
    EXPECT_TRUE (downgraded.mProblem.contains ("redirected to " + plain.urlFor ("/list"))) << downgraded.mProblem;
    EXPECT_TRUE (downgraded.mProblem.contains ("only to https")) << downgraded.mProblem;
    // Looks for /list alone, as the upgrade above has already asked this server for /to-https.
    EXPECT_FALSE (plain.getRequestedPaths().contains ("/list"));
}

TEST (HttpStream, AServerTheSystemDoesNotTrustIsRefused)
{
    // Without the tests' authorities, the system's check the certificate made for this run.
    LocalHttpsServer untrusted ({ { "/list", { Kind::Text, "the list" } } });
    ASSERT_TRUE (untrusted.isListening());
    const auto fetched = fetch (untrusted.urlFor ("/list"));
    EXPECT_FALSE (fetched.mBody.has_value());
    EXPECT_TRUE (fetched.mProblem.contains ("no secure connection")) << fetched.mProblem;
}

TEST (HttpStream, AnOptionTheLibraryRefusesSendsNothing)
{
    LocalHttpServer server;
    // Served properly, so a fetch that ignored the refused option would return a body and fail the
    // test.
    server.serve ("/list", juce::String ("the list"));

    // The library refuses a negative transfer rate, as an older one refuses an option it does
    // not know.
    constexpr HttpStream::Limits refusedLimit { 5000, 10000, -1, 5 };
    const auto fetched = fetch (server.urlFor ("/list"), refusedLimit);
    EXPECT_FALSE (fetched.mBody.has_value());
    EXPECT_TRUE (fetched.mProblem.contains ("transfer rate")) << fetched.mProblem;
    EXPECT_TRUE (fetched.mProblem.contains ("nothing was fetched")) << fetched.mProblem;
    // An empty list shows the failure came before any request, not from the server's answer.
    EXPECT_TRUE (server.getRequestedPaths().isEmpty());
}
