#pragma once

#include <atomic>
#include <juce_core/juce_core.h>
#include <map>
#include <mutex>
#include <thread>

/** A small HTTP/1.1 server on 127.0.0.1 (a free port) for the download tests. Each path
    answers in one mode; unknown paths get a 404. Every answer closes its connection.
    Creating one also keeps curl away from any proxy for local addresses. */
class LocalHttpServer
{
public:
    enum class Mode
    {
        Ok, // status 200 with Content-Length
        NotFound, // status 404 with a small page
        Truncated, // Content-Length of the whole body, then half of it and the end
        NoLength, // status 200, chunked, no Content-Length
        Slow, // status 200 with Content-Length, the body in small timed pieces
        Silent, // reads the request, then answers nothing until the client leaves
        Redirect // status 302 to the address given as the body
    };

    LocalHttpServer();
    ~LocalHttpServer();

    int getPort() const { return mPort; }
    /** "http://127.0.0.1:PORT", the server part of an address. */
    juce::String getAddress() const;
    juce::String urlFor (const juce::String& path) const { return getAddress() + path; }

    void serve (const juce::String& path, const juce::MemoryBlock& body, Mode mode = Mode::Ok);
    void serve (const juce::String& path, const juce::String& text, Mode mode = Mode::Ok);

    /** The slow mode sends bytesPerPiece, then waits intervalMs, until the body is sent or the
        client has left. */
    void setSlowPace (int bytesPerPiece, int intervalMs);

    /** The paths requested so far, in order. */
    juce::StringArray getRequestedPaths() const;

    /** Keeps curl away from any proxy for local addresses: a proxy named in the environment
        would be sent even 127.0.0.1. */
    static void bypassProxiesForLocalAddresses();

    /** A local port on which nothing listens: a connection to it is refused. */
    static int findRefusedPort();

private:
    struct Answer
    {
        juce::MemoryBlock mBody;
        Mode mMode = Mode::Ok;
    };

    void acceptConnections();
    void answer (juce::StreamingSocket& connection);
    bool sendAll (juce::StreamingSocket& connection, const void* data, size_t size);
    bool sendText (juce::StreamingSocket& connection, const juce::String& text);

    juce::StreamingSocket mListener;
    int mPort = 0;
    std::atomic<bool> mStopping { false };
    std::atomic<int> mSlowPieceBytes { 1024 }, mSlowIntervalMs { 20 };

    mutable std::mutex mLock;
    std::map<juce::String, Answer> mAnswers;
    juce::StringArray mRequestedPaths;

    std::thread mThread;
};
