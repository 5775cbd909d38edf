#pragma once

#include <atomic>
#include <functional>
#include <thread>

/** The system's requests to quit (SIGTERM at log-out or shut-down, SIGINT from a terminal,
    SIGHUP when the terminal goes). A watcher thread of its own receives them, the only thread
    that does once blockInThisThread() ran before any other thread started, so no other
    thread's wait is ever cut short by them. The first one asks the message thread to quit
    through onQuitRequest; if the process has not ended ForcedExitMs later (the message thread
    is stuck), the watcher ends it without a further save, so the last saved settings stay.

    SIGHUP and SIGINT that the program was started with ignored (nohup, a background job) stay
    ignored, whatever the toolkit set meanwhile; SIGTERM is always answered. */
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuitRequest, int forcedExitMs = ForcedExitMs);
    /** Ends the watcher; signals arriving afterwards end the process at once, except those
        that stay ignored. */
    ~QuitSignals();

    /** Notes which quit signals the program was started with ignored, then blocks them in the
        calling thread and in every thread it starts afterwards: the first thing the program
        does. */
    static void blockInThisThread();

    /** The exit code of a process ended by the watcher for signal number signalNumber. */
    static int forcedExitCode (int signalNumber) { return 128 + signalNumber; }

    static constexpr int ForcedExitMs = 3000;

private:
    void watch();

    std::function<void()> mOnQuitRequest;
    const int mForcedExitMs;
    int mPipe[2] { -1, -1 };
    std::thread mWatcher;

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;
};
