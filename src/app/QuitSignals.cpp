#include "QuitSignals.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <juce_events/juce_events.h>
#include <poll.h>
#include <unistd.h>

namespace
{
constexpr int QuitSignalNumbers[] = { SIGTERM, SIGINT, SIGHUP };
// Written by the destructor: the watcher ends.
constexpr char StopByte = 0;

// The pipe the handler writes to; only async-signal-safe calls may touch it there.
std::atomic<int> gSignalPipe { -1 };
static_assert (std::atomic<int>::is_always_lock_free, "the handler's pipe must be lock-free");

// The quit signals the program was started with ignored (nohup, a background job), by number;
// read before the toolkit puts its own handler on SIGINT.
std::atomic<bool> gStartRecorded { false };
std::atomic<unsigned> gIgnoredAtStart { 0 };

extern "C" void handleQuitSignal (int signalNumber)
{
    const int savedErrno = errno;
    const char byte = (char) signalNumber;
    if (const int fd = gSignalPipe.load(); fd >= 0)
        [[maybe_unused]]
        const auto written = ::write (fd, &byte, 1);
    errno = savedErrno;
}

sigset_t quitSignalSet()
{
    sigset_t set;
    sigemptyset (&set);
    for (int signalNumber : QuitSignalNumbers)
        sigaddset (&set, signalNumber);
    return set;
}

void recordStartDispositions()
{
    if (gStartRecorded.exchange (true))
        return;

    unsigned ignored = 0;
    for (int signalNumber : QuitSignalNumbers)
    {
        struct sigaction current
        {
        };
        if (sigaction (signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            ignored |= 1u << signalNumber;
    }
    gIgnoredAtStart = ignored;
}

/** A quit signal ignored at start stays ignored, as a program started under nohup expects;
    a termination request is always answered. */
bool staysIgnored (int signalNumber)
{
    return signalNumber != SIGTERM && (gIgnoredAtStart.load() & (1u << signalNumber)) != 0;
}

/** Puts handler on every quit signal, except those that stay ignored. */
void setHandlers (void (*handler) (int))
{
    struct sigaction action
    {
    };
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : QuitSignalNumbers)
    {
        action.sa_handler = staysIgnored (signalNumber) ? SIG_IGN : handler;
        sigaction (signalNumber, &action, nullptr);
    }
}

/** The next byte from the pipe, waiting at most timeoutMs (-1: for ever); -1 when none came. */
int readByte (int fd, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    for (;;)
    {
        int waitMs = -1;
        if (timeoutMs >= 0)
            waitMs = (int) juce::jmax<long long> (0, std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count());

        pollfd entry { fd, POLLIN, 0 };
        const int ready = ::poll (&entry, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue; // the handler ran on this thread

        if (ready <= 0)
            return -1;

        char byte = 0;
        const auto got = ::read (fd, &byte, 1);
        if (got == 1)
            return (unsigned char) byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return -1;
    }
}
} // namespace

void QuitSignals::blockInThisThread()
{
    recordStartDispositions();
    const auto set = quitSignalSet();
    pthread_sigmask (SIG_BLOCK, &set, nullptr);
}

QuitSignals::QuitSignals (std::function<void()> onQuitRequest, int forcedExitMs)
    : mOnQuitRequest (std::move (onQuitRequest)),
      mForcedExitMs (forcedExitMs)
{
    recordStartDispositions();

    if (::pipe2 (mPipe, O_CLOEXEC) != 0)
    {
        // No watcher: the signals end the program on the spot rather than never.
        setHandlers (SIG_DFL);
        const auto set = quitSignalSet();
        pthread_sigmask (SIG_UNBLOCK, &set, nullptr);
        return;
    }

    // A full pipe drops a signal rather than blocking the handler: one is enough.
    ::fcntl (mPipe[1], F_SETFL, ::fcntl (mPipe[1], F_GETFL) | O_NONBLOCK);
    gSignalPipe = mPipe[1];
    setHandlers (handleQuitSignal);
    mWatcher = std::thread ([this]
                            { watch(); });
}

QuitSignals::~QuitSignals()
{
    if (mWatcher.joinable())
    {
        const char stop = StopByte;
        [[maybe_unused]] const auto written = ::write (mPipe[1], &stop, 1);
        mWatcher.join();
    }

    setHandlers (SIG_DFL);
    gSignalPipe = -1;

    // The program no longer has a watcher: a quit signal ends it on the spot, as without one.
    const auto set = quitSignalSet();
    pthread_sigmask (SIG_UNBLOCK, &set, nullptr);

    for (int fd : mPipe)
        if (fd >= 0)
            ::close (fd);
}

void QuitSignals::watch()
{
    // This thread alone takes the signals.
    const auto set = quitSignalSet();
    pthread_sigmask (SIG_UNBLOCK, &set, nullptr);

    const int first = readByte (mPipe[0], -1);
    if (first <= StopByte)
        return;

    // The callback may outlive this object in the message queue: it gets its own copy.
    juce::MessageManager::callAsync ([request = mOnQuitRequest]
                                     {
                                         if (request)
                                             request(); });

    // Further signals change nothing; only the end of the shut-down stops the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (mForcedExitMs);
    for (;;)
    {
        const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (leftMs <= 0)
            ::_exit (forcedExitCode (first));

        if (readByte (mPipe[0], (int) leftMs) == StopByte)
            return;
    }
}
