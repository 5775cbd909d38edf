#include "TelvoDefaultLookAndFeel.h"
#include "EmbeddedTypefaces.h"

juce::Typeface::Ptr TelvoDefaultLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (auto face = findEmbeddedTypefaceFor (font))
        return face;

    return LookAndFeel_V4::getTypefaceForFont (font);
}
