#pragma once

#include <juce_core/juce_core.h>
#include <sys/types.h>

/** A program a test starts as a user's shell would, with the test's environment and signal
    dispositions: its end is told exactly (a crash is not taken for a clean exit), and its error
    output can go to a file. Killed, if still running, when the object goes. */
class LaunchedProgram
{
public:
    LaunchedProgram() = default;
    ~LaunchedProgram();

    /** Starts arguments[0] (looked up in PATH) with the rest; its standard output is dropped,
        its error output written to errorOutput (or dropped). False when it could not start. */
    bool start (const juce::StringArray& arguments, const juce::File& errorOutput = {});

    bool isRunning();
    /** Waits at most timeoutMs for the end; true when it ended. */
    bool waitForProcessToFinish (int timeoutMs);
    /** Its exit code, or 128 + the number of the signal that ended it, as a shell tells it;
        0 while it runs. */
    juce::uint32 getExitCode();
    void kill();
    int getPid() const { return (int) mPid; }

private:
    pid_t mPid = 0;
    int mStatus = 0;
    bool mEnded = false;

    JUCE_DECLARE_NON_COPYABLE (LaunchedProgram)
};
