#pragma once

#include <juce_core/juce_core.h>

/** Opens a file or folder with the desktop's default handler. The toolkit would go through a
    shell, which reads quotes and dollar signs in a path; the desktop's opener gets the path as
    an argument of its own instead. False when the opener could not be started. */
bool openWithDefaultHandler (const juce::File& file);
