#pragma once

#include <juce_core/juce_core.h>

/** Starting a downloaded installer. Only a program this system runs is started, directly with
    an argument list (never through a shell); any other file (an installer for another system)
    is shown in its folder so that the user can deal with it. */
namespace InstallerStart
{
enum class Result
{
    Started, // the installer runs: the program may quit
    Revealed, // not a program for this system: its folder was opened
    Failed // neither could be done
};

/** True for an executable in this system's format (ELF). */
bool isProgramForThisSystem (const juce::File& file);

/** Starts file without arguments when it is a program for this system, else opens its folder. */
Result startOrReveal (const juce::File& file);
} // namespace InstallerStart
