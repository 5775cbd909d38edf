/*
 * Runs one child process at a time and keeps its wait status after it has ended. start() spawns
 * it, isRunning() polls and collects the status, and the other methods build on that poll. mEnded
 * records that the process has been reaped: from then on its id is not waited for or signalled
 * again, since the system may give it to another process. The destructor kills a child that is
 * still running.
 */
#include "LaunchedProgram.h"
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int PollMs = 10;
}

LaunchedProgram::~LaunchedProgram()
{
    kill();
}

bool LaunchedProgram::start (const juce::StringArray& arguments, const juce::File& errorOutput)
{
    if (arguments.isEmpty() || (mPid != 0 && isRunning()))
        return false;

    std::vector<std::string> strings;
    for (const auto& argument : arguments)
        strings.push_back (argument.toStdString());
    // The pointers are taken only once all strings are stored, because a growing vector may move
    // them. The list must end with a null pointer.
    std::vector<char*> argv;
    for (auto& each : strings)
        argv.push_back (each.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // A default File means the error output is not wanted; otherwise the file is created or
    // emptied.
    const auto errorPath = errorOutput == juce::File() ? std::string ("/dev/null") : errorOutput.getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t pid = 0;
    // The p variant looks for a program name without a slash along PATH.
    const int result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (result != 0)
        return false;

    mPid = pid;
    mStatus = 0;
    mEnded = false;
    return true;
}

bool LaunchedProgram::isRunning()
{
    if (mPid == 0 || mEnded)
        return false;

    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, and its id once, when it has
    // ended and is reaped.
    if (waitpid (mPid, &status, WNOHANG) == mPid)
    {
        mStatus = status;
        mEnded = true;
    }
    return ! mEnded;
}

bool LaunchedProgram::waitForProcessToFinish (int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (isRunning())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (PollMs);
    }
    return true;
}

juce::uint32 LaunchedProgram::getExitCode()
{
    // 0 also stands for a program that is still running or was never started, so wait for the end
    // before reading it.
    if (isRunning() || ! mEnded)
        return 0;
    // Follows the shell's convention: a child ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED (mStatus))
        return (juce::uint32) (128 + WTERMSIG (mStatus));
    return (juce::uint32) WEXITSTATUS (mStatus);
}

void LaunchedProgram::kill()
{
    if (! isRunning())
        return;

    ::kill (mPid, SIGKILL);
    int status = 0;
    // Blocks until the killed child is reaped, so no zombie is left and its status can be read.
    waitpid (mPid, &status, 0);
    mStatus = status;
    mEnded = true;
}
