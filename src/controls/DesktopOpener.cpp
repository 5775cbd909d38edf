/*
 * Launches external programs directly from an argument list, without waiting for them to finish;
 * opening a file is one such launch, of xdg-open.
 */
#include "DesktopOpener.h"
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

bool startDetached (const juce::StringArray& arguments)
{
    if (arguments.isEmpty())
        return false;

    std::vector<std::string> texts;
    for (const auto& argument : arguments)
        texts.emplace_back (argument.toStdString());

    // Pointers are taken only once texts is complete: growing the vector could move the strings
    // and leave earlier pointers dangling. The list must end with a null pointer.
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t none;
    sigemptyset (&none);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const bool started = posix_spawnp (&pid, argv[0], nullptr, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy (&attributes);

    // waitpid blocks until the child ends, so it gets a detached thread of its own.
    if (started)
        std::thread ([pid]
                     { waitpid (pid, nullptr, 0); })
            .detach();

    return started;
}

bool openWithDefaultHandler (const juce::File& file)
{
    return startDetached ({ "xdg-open", file.getFullPathName() });
}
