#include "QuitSignals.h"
#include <atomic>
#include <csignal>

namespace
{
// Only a lock-free flag may be touched inside a signal handler.
std::atomic<bool> gSignalReceived { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the signal flag must be lock-free");

constexpr int QuitSignalNumbers[] = { SIGTERM, SIGINT, SIGHUP };

extern "C" void handleQuitSignal (int)
{
    gSignalReceived = true;
}

void setHandlers (void (*handler) (int))
{
    for (int signalNumber : QuitSignalNumbers)
        std::signal (signalNumber, handler);
}
} // namespace

QuitSignals::QuitSignals (std::function<void()> onQuitRequest)
    : mOnQuitRequest (std::move (onQuitRequest))
{
    gSignalReceived = false;
    setHandlers (handleQuitSignal);
    startTimer (PollMs);
}

QuitSignals::~QuitSignals()
{
    stopTimer();
    setHandlers (SIG_DFL);
}

void QuitSignals::poll()
{
    if (gSignalReceived.exchange (false) && mOnQuitRequest)
        mOnQuitRequest();
}
