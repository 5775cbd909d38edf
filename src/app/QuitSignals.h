#pragma once

#include <functional>
#include <juce_events/juce_events.h>

/** The system's requests to quit (SIGTERM at log-out or shut-down, SIGINT from a terminal,
    SIGHUP when the terminal goes): while this object exists they no longer end the process on
    the spot, but call onQuitRequest on the message thread, so the program can shut down as it
    does from its menu. */
class QuitSignals : private juce::Timer
{
public:
    explicit QuitSignals (std::function<void()> onQuitRequest);
    ~QuitSignals() override;

    /** Checks for a signal that arrived; the timer does this every PollMs. */
    void poll();

    static constexpr int PollMs = 100;

private:
    void timerCallback() override { poll(); }

    std::function<void()> mOnQuitRequest;

    JUCE_DECLARE_NON_COPYABLE (QuitSignals)
};
