#pragma once

#include <juce_core/juce_core.h>

/** Starts a program with these arguments (the first names it, looked up in PATH) and lets it
    run on its own: no shell reads its arguments, it starts with the default signal mask
    (the program's own threads block the quit signals), and it is reaped when it ends, so no
    defunct process is left behind. False when it could not be started. */
bool startDetached (const juce::StringArray& arguments);

/** Opens a file or folder with the desktop's default handler. The toolkit would go through a
    shell, which reads quotes and dollar signs in a path; the desktop's opener gets the path as
    an argument of its own instead. False when the opener could not be started. */
bool openWithDefaultHandler (const juce::File& file);
