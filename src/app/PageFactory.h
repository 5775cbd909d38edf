#pragma once

#include "MainPage.h"
#include "controls/PageContext.h"
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <map>
#include <memory>

/** The registry of the pages the main component shows: one factory per page kind, each
    building its page from a page context. A kind with no factory builds nothing, and the main
    component then shows its status label. */
class PageFactory
{
public:
    using Creator = std::function<std::unique_ptr<juce::Component> (const PageContext&)>;

    /** The factory for a page kind; a later one for the same kind replaces it. */
    void registerPage (MainPage kind, Creator creator);

    /** The factory for the serial-number form, whose timer 1 runs while it confirms a written
        serial. */
    void registerSerialForm (Creator creator);

    /** The page of this kind, or null when none is registered. */
    std::unique_ptr<juce::Component> createPage (MainPage kind, const PageContext& context) const;

    /** The serial-number form, or null when none is registered. */
    std::unique_ptr<juce::Component> createSerialForm (const PageContext& context) const;

    /** Every page of the program. */
    static PageFactory withProgramPages();

private:
    std::map<MainPage, Creator> mPages;
    Creator mSerialForm;
};
