#include "app/QuitSignals.h"
#include <csignal>
#include <gtest/gtest.h>

namespace
{
bool isDefaultHandler (int signalNumber)
{
    struct sigaction current
    {
    };
    sigaction (signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}
} // namespace

TEST (MainComponentQuitSignals, TerminationSignalsBecomeOneQuitRequestEach)
{
    int requests = 0;
    {
        QuitSignals signals ([&]
                             { ++requests; });

        signals.poll();
        EXPECT_EQ (requests, 0);

        for (int signalNumber : { SIGTERM, SIGINT, SIGHUP })
        {
            std::raise (signalNumber);
            signals.poll();
            signals.poll();
        }
        EXPECT_EQ (requests, 3);

        // Two signals before a poll ask once.
        std::raise (SIGTERM);
        std::raise (SIGTERM);
        signals.poll();
        EXPECT_EQ (requests, 4);
    }

    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP })
        EXPECT_TRUE (isDefaultHandler (signalNumber)) << signalNumber;
}
