#include "app/QuitSignals.h"
#include <csignal>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

namespace
{
// Only a hang reaches these.
constexpr int RequestWaitMs = 30000;
constexpr int ForcedExitWaitMs = 60000;

bool isDefaultHandler (int signalNumber)
{
    struct sigaction current
    {
    };
    sigaction (signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

bool isIgnored (int signalNumber)
{
    struct sigaction current
    {
    };
    sigaction (signalNumber, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

/** Runs the message loop until condition holds; false at the deadline. */
bool dispatchUntil (const std::function<bool()>& condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + RequestWaitMs;
    while (! condition() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return condition();
}
} // namespace

TEST (QuitSignalWatcher, EachQuitSignalAsksTheMessageThreadOnceThenHandlersAreRestored)
{
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE (signalNumber);
        int requests = 0;
        bool onMessageThread = false;
        {
            QuitSignals signals ([&]
                                 {
                                     ++requests;
                                     onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread(); });

            // A second signal while the first is handled asks nothing more.
            std::raise (signalNumber);
            std::raise (signalNumber);
            EXPECT_TRUE (dispatchUntil ([&]
                                        { return requests > 0; }));
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }
        EXPECT_EQ (requests, 1);
        EXPECT_TRUE (onMessageThread);
        EXPECT_TRUE (isDefaultHandler (signalNumber));
    }
}

TEST (QuitSignalWatcher, NoSignalNoRequest)
{
    int requests = 0;
    {
        QuitSignals signals ([&]
                             { ++requests; });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    EXPECT_EQ (requests, 0);
}

TEST (QuitSignalWatcherDeathTest, AMessageThreadThatNeverAnswersIsEndedByTheWatcher)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            // The request is posted, but this thread never runs the message loop.
            QuitSignals signals ([] {}, 100);
            std::raise (SIGTERM);
            juce::Thread::sleep (ForcedExitWaitMs);
            std::exit (0);
        },
        ::testing::ExitedWithCode (QuitSignals::forcedExitCode (SIGTERM)),
        "");
}

TEST (QuitSignalWatcherDeathTest, SignalsIgnoredAtStartStayIgnoredButTerminationIsAlwaysAnswered)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // A process of its own: what was ignored at start is read once per process.
    EXPECT_EXIT (
        {
            // Started under nohup, from a shell that ignores Ctrl+C, and with SIGTERM ignored too.
            for (int signalNumber : { SIGHUP, SIGINT, SIGTERM })
                std::signal (signalNumber, SIG_IGN);
            QuitSignals::blockInThisThread();
            // What the toolkit does before the watcher starts.
            std::signal (SIGINT, [] (int) {});

            bool ignoredStayIgnored = false;
            {
                QuitSignals signals ([] {}, 100);
                ignoredStayIgnored = isIgnored (SIGHUP) && isIgnored (SIGINT) && ! isIgnored (SIGTERM) && ! isDefaultHandler (SIGTERM);
            }
            ignoredStayIgnored = ignoredStayIgnored && isIgnored (SIGHUP) && isIgnored (SIGINT) && isDefaultHandler (SIGTERM);
            if (! ignoredStayIgnored)
                std::_Exit (1);

            // The ignored signals pass by; the termination request is answered (by the watcher's
            // last resort here, as this thread runs no message loop).
            QuitSignals signals ([] {}, 100);
            for (int signalNumber : { SIGHUP, SIGINT, SIGTERM })
                ::kill (::getpid(), signalNumber);
            juce::Thread::sleep (ForcedExitWaitMs);
            std::exit (0);
        },
        ::testing::ExitedWithCode (QuitSignals::forcedExitCode (SIGTERM)),
        "");
}
