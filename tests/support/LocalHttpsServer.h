#pragma once

#include "CentralModelFixture.h"
#include <juce_core/juce_core.h>
#include <map>

/** An https server on 127.0.0.1 (a free port) for the tests, run by
    tests/support/local_https_server.py (Debian's python3 and openssl) with a self-signed
    certificate made for this run. Each path redirects or answers a text; other paths get a
    404. A client reaches it only when it trusts getCertificate(). */
class LocalHttpsServer
{
public:
    struct Answer
    {
        enum class Kind
        {
            Redirect, // status 302 to mValue
            Text // status 200 with mValue as the body
        };

        Kind mKind;
        juce::String mValue;
    };

    /** Starts the server and waits until it listens; a failure to start fails the test. */
    explicit LocalHttpsServer (const std::map<juce::String, Answer>& answers);
    ~LocalHttpsServer();

    bool isListening() const { return mPort > 0; }
    juce::String urlFor (const juce::String& path) const;
    /** The server's certificate, which is its own authority. */
    juce::File getCertificate() const;

private:
    TemporaryFolder mFolder;
    juce::ChildProcess mProcess;
    int mPort = 0;
};
