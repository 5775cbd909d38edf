#pragma once

#include <functional>
#include <juce_core/juce_core.h>

/** The folders the user can pick for the central model, by their number in the menus and
    page buttons. */
enum class FolderChoice : int
{
    FactoryImpulses = 0,
    UserImpulses = 1,
    Presets = 2
};

/** Asks the user for a folder, starting at the current one: the folder picked, or an empty
    file when the user cancelled. The program injects its dialog; the model shows none. */
using FolderChooser = std::function<juce::File (const juce::String& title, const juce::File& current)>;
