/*
 * Runs the https server as a child process and learns its port through a file in a shared
 * temporary folder. The constructor starts python3 and polls for that file; the destructor ends
 * the process before the folder goes.
 */
#include "LocalHttpsServer.h"
#include "LocalHttpServer.h"
#include <gtest/gtest.h>

namespace
{
// Making a key and starting python take well under a second; only a hang reaches this.
constexpr juce::uint32 StartWaitMs = 60000;
constexpr juce::uint32 ExitWaitMs = 10000;
} // namespace

LocalHttpsServer::LocalHttpsServer (const std::map<juce::String, Answer>& answers)
{
    LocalHttpServer::bypassProxiesForLocalAddresses();
    juce::StringArray arguments { "/usr/bin/python3", TELVO_SOURCE_DIR "/tests/support/local_https_server.py", mFolder.getFolder().getFullPathName() };
    // Each answer becomes one argument, such as "/a=text:hello" for a text at "/a".
    for (const auto& [path, answer] : answers)
        arguments.add (path + "=" + (answer.mKind == Answer::Kind::Redirect ? "redirect:" : "text:") + answer.mValue);

    if (! mProcess.start (arguments, juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "python3 could not be started";
        return;
    }

    const auto portFile = mFolder.getFolder().getChildFile ("port");
    const auto deadline = juce::Time::getMillisecondCounter() + StartWaitMs;
    // A script that exits early ends the wait at once instead of using up the deadline.
    while (! portFile.existsAsFile() && mProcess.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);

    // A missing file reads as an empty text and so gives 0, which isListening reports as not
    // listening.
    mPort = portFile.loadFileAsString().getIntValue();
    // The output is read only once the process has ended, because reading all of it would wait for
    // that end.
    if (mPort <= 0)
        ADD_FAILURE() << "the https server did not start: " << (mProcess.isRunning() ? juce::String ("no port yet") : mProcess.readAllProcessOutput());
}

LocalHttpsServer::~LocalHttpsServer()
{
    if (mProcess.isRunning())
        mProcess.kill();
    mProcess.waitForProcessToFinish ((int) ExitWaitMs);
}

juce::String LocalHttpsServer::urlFor (const juce::String& path) const
{
    return "https://127.0.0.1:" + juce::String (mPort) + path;
}

juce::File LocalHttpsServer::getCertificate() const
{
    return mFolder.getFolder().getChildFile ("certificate.pem");
}
