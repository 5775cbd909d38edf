#pragma once

#include "MainPage.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/** Builds the pages the main component shows. A page kind that is not part of the program
    yet builds nothing, and the main component then shows its status label. */
namespace PageFactory
{
/** The page of this kind, or null. */
std::unique_ptr<juce::Component> createPage (MainPage page);

/** The serial-number form, or null. Its timer 1 runs while it confirms a written serial. */
std::unique_ptr<juce::Component> createSerialForm();
} // namespace PageFactory
