#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The toolkit's standard look with two changes: texts that ask for "Futura" get the embedded
    geometric face, and the menu bar, its menus and plain text buttons are dark steel with light
    text and an amber highlight with dark text, each readable against what lies behind it. The toolkit resolves
    every font through the default look-and-feel, so the application sets this one as the
    default to make those texts the same on every machine. */
class TelvoDefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TelvoDefaultLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar, juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;
};
