/*
 * Sets the colours that the toolkit's own drawing looks up for menus and text buttons, and
 * overrides the parts that need more than a colour. Fonts go to the embedded faces first, and the
 * menu bar is painted entirely here. Button backgrounds still come from the toolkit, with an
 * opaque face laid under disabled ones.
 */
#include "TelvoDefaultLookAndFeel.h"
#include "EmbeddedTypefaces.h"

namespace
{
const juce::Colour barTop (0xff34373c);
const juce::Colour barBottom (0xff1f2124);
const juce::Colour barText (0xffeeeeee);
const juce::Colour highlight (0xffffa733);
const juce::Colour highlightText (0xff141416);
// Dark enough that a disabled button's half-faded white text still reads on it.
const juce::Colour buttonFace (0xff2a2c30);
constexpr float buttonCornerSize = 6.0f; // the toolkit's own
} // namespace

TelvoDefaultLookAndFeel::TelvoDefaultLookAndFeel()
{
    // Colours set here are defaults: a component that sets its own colour for the same id still
    // wins.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
    setColour (juce::PopupMenu::highlightedTextColourId, highlightText);
    setColour (juce::TextButton::buttonColourId, buttonFace);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextButton::buttonOnColourId, highlight);
    setColour (juce::TextButton::textColourOnId, highlightText);
}

juce::Typeface::Ptr TelvoDefaultLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // A null face means there is no embedded match, and the toolkit then resolves the font as
    // usual.
    if (auto face = findEmbeddedTypefaceFor (font))
        return face;

    return LookAndFeel_V4::getTypefaceForFont (font);
}

void TelvoDefaultLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The toolkit fades a disabled button's face into what lies behind it: under the fade it
    // keeps its own, so the faded text still reads on it.
    if (! button.isEnabled())
    {
        // Same inset and corner size as the toolkit's shape, so the half-transparent face drawn
        // over it covers the same area and blends with its own colour.
        g.setColour (backgroundColour);
        g.fillRoundedRectangle (button.getLocalBounds().toFloat().reduced (0.5f), buttonCornerSize);
    }

    LookAndFeel_V4::drawButtonBackground (g, button, backgroundColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void TelvoDefaultLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    // The gradient ends at the bar's actual height, so both end colours show whatever its size.
    g.setGradientFill (juce::ColourGradient::vertical (barTop, 0.0f, barBottom, (float) height));
    g.fillRect (0, 0, width, height);
}

void TelvoDefaultLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex, const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent& menuBar)
{
    // Tested first, so a disabled bar shows no highlight even under the mouse.
    if (! menuBar.isEnabled())
    {
        g.setColour (barText.withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        // The background turns amber here, so the text must switch to the dark colour with it.
        g.fillAll (highlight);
        g.setColour (highlightText);
    }
    else
    {
        g.setColour (barText);
    }

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}
