/*
 * Turns font files compiled into the program into shared typefaces and builds fonts from them.
 * Both the sized fonts and the lookup by name go through getEmbeddedTypeface, so they share the
 * same two faces.
 */
#include "EmbeddedTypefaces.h"
#include <BinaryData.h>

namespace
{
juce::Typeface::Ptr loadTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}
} // namespace

// The first call builds both faces, whichever one is asked for; initialisation of the statics is
// thread-safe.
juce::Typeface::Ptr getEmbeddedTypeface (EmbeddedTypeface which)
{
    // Built once: every font request of the pages reuses the same face and its glyph cache.
    static const juce::Typeface::Ptr lookAndFeelTypeface = loadTypeface (BinaryData::BetecknaGSBold_ttf,
                                                                         BinaryData::BetecknaGSBold_ttfSize);
    static const juce::Typeface::Ptr displayTypeface = loadTypeface (BinaryData::DSEG14ClassicRegular_ttf,
                                                                     BinaryData::DSEG14ClassicRegular_ttfSize);

    return which == EmbeddedTypeface::DisplayTypeface ? displayTypeface : lookAndFeelTypeface;
}

juce::Font makeEmbeddedFont (EmbeddedTypeface which, float height)
{
    return juce::Font (getEmbeddedTypeface (which)).withHeight (height);
}

// The test is a prefix match that ignores case, so "futura bold" matches as well as "Futura".
juce::Typeface::Ptr findEmbeddedTypefaceFor (const juce::Font& font)
{
    if (font.getTypefaceName().startsWithIgnoreCase ("Futura"))
        return getEmbeddedTypeface (EmbeddedTypeface::LookAndFeelTypeface);

    return nullptr;
}
