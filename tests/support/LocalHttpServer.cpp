/*
 * Answers HTTP requests from one background thread, each path in the way a test chose for it. The
 * thread polls the listener, reads a request up to its blank line, notes the path, copies the
 * matching answer and sends it, then turns to the next connection. Tests fill the answers from
 * their own thread, so mLock guards the answers and the requested paths, while the stop flag and
 * the slow pace are atomic. A path must be served before the client asks for it, or it gets the
 * 404.
 */
#include "LocalHttpServer.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace
{
const char* const LocalHost = "127.0.0.1";
constexpr int PollMs = 20;
constexpr int MaxRequestHeadBytes = 16384;
constexpr int RequestTimeoutMs = 5000;

juce::String statusLine (int code)
{
    switch (code)
    {
        case 200:
            return "HTTP/1.1 200 OK\r\n";
        case 302:
            return "HTTP/1.1 302 Found\r\n";
        default:
            return "HTTP/1.1 404 Not Found\r\n";
    }
}
} // namespace

LocalHttpServer::LocalHttpServer()
{
    bypassProxiesForLocalAddresses();

    // Port 0 lets the system pick a free port, which is why the number is read back afterwards.
    if (! mListener.createListener (0, LocalHost))
        ADD_FAILURE_AT (__FILE__, __LINE__);

    mPort = mListener.getBoundPort();
    // Started last, since the thread uses the listener at once.
    mThread = std::thread ([this]
                           { acceptConnections(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The order matters: the flag ends the thread's loops, join waits until it no longer uses the
    // listener, and only then is the listener closed.
    mStopping = true;
    mThread.join();
    mListener.close();
}

juce::String LocalHttpServer::getAddress() const
{
    return "http://" + juce::String (LocalHost) + ":" + juce::String (mPort);
}

void LocalHttpServer::serve (const juce::String& path, const juce::MemoryBlock& body, Mode mode)
{
    std::lock_guard<std::mutex> lock (mLock);
    // Serving a path again replaces its earlier answer.
    mAnswers[path] = { body, mode };
}

void LocalHttpServer::serve (const juce::String& path, const juce::String& text, Mode mode)
{
    // The size is counted in UTF-8 bytes, not characters, because it becomes the Content-Length.
    serve (path, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), mode);
}

void LocalHttpServer::setSlowPace (int bytesPerPiece, int intervalMs)
{
    mSlowPieceBytes = bytesPerPiece;
    mSlowIntervalMs = intervalMs;
}

juce::StringArray LocalHttpServer::getRequestedPaths() const
{
    std::lock_guard<std::mutex> lock (mLock);
    return mRequestedPaths;
}

void LocalHttpServer::bypassProxiesForLocalAddresses()
{
    setenv ("no_proxy", "127.0.0.1,localhost", 1);
    setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
}

int LocalHttpServer::findRefusedPort()
{
    // The socket closes on return, which leaves a port number the system just found free and
    // nobody listens on.
    juce::StreamingSocket socket;
    socket.createListener (0, LocalHost);
    return socket.getBoundPort();
}

void LocalHttpServer::acceptConnections()
{
    // Polling the listener lets the destructor stop the server without a wake-up connection.
    while (! mStopping)
    {
        if (mListener.waitUntilReady (true, PollMs) != 1)
            continue;

        // Connections are answered one at a time on this thread, so a silent or slow answer holds
        // up later ones until it ends.
        std::unique_ptr<juce::StreamingSocket> connection (mListener.waitForNextConnection());
        if (connection != nullptr)
            answer (*connection);
    }
}

void LocalHttpServer::answer (juce::StreamingSocket& connection)
{
    juce::MemoryBlock head;
    const auto deadline = juce::Time::getMillisecondCounter() + RequestTimeoutMs;

    while (! mStopping && head.toString().indexOf ("\r\n\r\n") < 0)
    {
        // Tested before each read, so a head of exactly 16384 bytes still gets one more read and
        // can reach 17408.
        if (head.getSize() > MaxRequestHeadBytes || juce::Time::getMillisecondCounter() > deadline)
            return;

        if (connection.waitUntilReady (true, PollMs) != 1)
            continue;

        char buffer[1024];
        // The false makes read return what has arrived instead of waiting for a full buffer.
        const int got = connection.read (buffer, sizeof (buffer), false);
        if (got <= 0)
            return;

        head.append (buffer, (size_t) got);
    }

    // Takes the second word of the request line: "GET /a.bin HTTP/1.1" gives "/a.bin". A query
    // string stays part of the path.
    const auto path = head.toString().upToFirstOccurrenceOf ("\r\n", false, false).fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

    Answer reply { juce::MemoryBlock ("Not found", 9), Mode::NotFound };
    {
        // The answer is copied under the lock, so the sending below holds no lock and a test can
        // call serve or getRequestedPaths meanwhile.
        std::lock_guard<std::mutex> lock (mLock);
        mRequestedPaths.add (path);
        if (auto found = mAnswers.find (path); found != mAnswers.end())
            reply = found->second;
    }

    const auto& body = reply.mBody;
    const auto size = body.getSize();
    const juce::String closing = "Connection: close\r\n\r\n";

    switch (reply.mMode)
    {
        case Mode::Ok:
        case Mode::NotFound:
            if (sendText (connection, statusLine (reply.mMode == Mode::Ok ? 200 : 404) + "Content-Length: " + juce::String ((juce::int64) size) + "\r\n" + closing))
                sendAll (connection, body.getData(), size);
            break;

        case Mode::Redirect:
            sendText (connection, statusLine (302) + "Location: " + body.toString() + "\r\nContent-Length: 0\r\n" + closing);
            break;

        case Mode::Truncated:
            // The header promises the whole size but half is sent, rounded down: of 1001 bytes the
            // client gets 500 before the close.
            if (sendText (connection, statusLine (200) + "Content-Length: " + juce::String ((juce::int64) size) + "\r\n" + closing))
                sendAll (connection, body.getData(), size / 2);
            break;

        case Mode::NoLength:
            // The whole body goes as one chunk: 26 bytes are sent as "1a", the body, then the
            // closing zero chunk. For an empty body the size line "0" already is that last chunk,
            // so only the blank line follows.
            if (sendText (connection, statusLine (200) + "Transfer-Encoding: chunked\r\n" + closing)
                && sendText (connection, juce::String::toHexString ((juce::int64) size) + "\r\n")
                && sendAll (connection, body.getData(), size))
                sendText (connection, size > 0 ? "\r\n0\r\n\r\n" : "\r\n");
            break;

        case Mode::Silent:
            // A client that leaves makes the connection readable, with nothing to read.
            while (! mStopping)
            {
                char byte = 0;
                if (connection.waitUntilReady (true, PollMs) == 1 && connection.read (&byte, 1, false) <= 0)
                    break;
            }
            break;

        case Mode::Slow:
            if (! sendText (connection, statusLine (200) + "Content-Length: " + juce::String ((juce::int64) size) + "\r\n" + closing))
                break;

            for (size_t sent = 0; sent < size && ! mStopping;)
            {
                // The pace is read anew for each piece. A body of 2500 bytes at 1024 goes out as
                // 1024, 1024 and 452.
                const auto piece = juce::jmin ((size_t) mSlowPieceBytes.load(), size - sent);
                if (! sendAll (connection, juce::addBytesToPointer (body.getData(), sent), piece))
                    break;

                sent += piece;
                juce::Thread::sleep (mSlowIntervalMs);
            }
            break;
    }

    connection.close();
}

bool LocalHttpServer::sendAll (juce::StreamingSocket& connection, const void* data, size_t size)
{
    // send may take only part of the data, so the loop goes on from the first unsent byte.
    for (size_t sent = 0; sent < size;)
    {
        // MSG_NOSIGNAL: a client that hung up must not kill the test process with SIGPIPE.
        const auto result = ::send (connection.getRawSocketHandle(), juce::addBytesToPointer (data, sent), size - sent, MSG_NOSIGNAL);
        if (result <= 0)
            return false;

        sent += (size_t) result;
    }

    return true;
}

bool LocalHttpServer::sendText (juce::StreamingSocket& connection, const juce::String& text)
{
    return sendAll (connection, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
