/*
 * Checks that the two typefaces built into the program load, have shapes for the characters asked
 * of them, and are what font requests resolve to. Typefaces are compared by pointer, so repeated
 * requests must yield the same object. The default look-and-feel and JUCE's typeface cache are
 * shared by the whole process, so the test that changes them does so through a scope object that
 * puts them back.
 */
#include "controls/CorvaneLookAndFeel.h"
#include "controls/EmbeddedTypefaces.h"
#include "controls/TelvoDefaultLookAndFeel.h"
#include <gtest/gtest.h>

namespace
{
// The character must map to exactly one glyph whose outline can be fetched and is not empty. A
// space would fail the last condition, which is why the ranges tested start at '!'.
bool hasOutline (juce::Typeface& face, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

    juce::Path outline;
    return glyphs.size() == 1 && face.getOutlineForGlyph (glyphs[0], outline) && ! outline.isEmpty();
}

/** The program's default look for the span of a test; fonts are resolved afresh inside it. */
class DefaultLookAndFeelScope
{
public:
    DefaultLookAndFeelScope()
    {
        // The look is installed before the cache is cleared, so that later lookups go through it
        // and are not answered with faces found earlier.
        juce::LookAndFeel::setDefaultLookAndFeel (&mLookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~DefaultLookAndFeelScope()
    {
        // Null brings back JUCE's own default. This must happen here, while the member still
        // exists, or the toolkit would point to a destroyed object.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

private:
    TelvoDefaultLookAndFeel mLookAndFeel;
};
} // namespace

TEST (WidgetTypefaces, BothFacesLoadFromTheProgram)
{
    auto geometric = getEmbeddedTypeface (EmbeddedTypeface::LookAndFeelTypeface);
    auto display = getEmbeddedTypeface (EmbeddedTypeface::DisplayTypeface);
    ASSERT_NE (geometric, nullptr);
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (geometric->getName(), "BetecknaGS");
    EXPECT_EQ (display->getName(), "DSEG14 Classic");

    for (juce::juce_wchar c = '!'; c <= '~'; ++c)
        EXPECT_TRUE (hasOutline (*geometric, c)) << (char) c;

    // The display face is only asked for digits, capitals and the hyphen.
    for (auto c : juce::String ("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-"))
        EXPECT_TRUE (hasOutline (*display, c)) << (char) c;

    const auto font = makeEmbeddedFont (EmbeddedTypeface::DisplayTypeface, 10.0f);
    EXPECT_FLOAT_EQ (font.getHeight(), 10.0f);
    EXPECT_EQ (font.getTypefacePtr(), display);
}

TEST (WidgetTypefaces, FuturaRequestsResolveToTheGeometricFace)
{
    // Must come before the fonts below, since they are resolved through the default look of that
    // moment.
    DefaultLookAndFeelScope scope;
    const auto geometric = getEmbeddedTypeface (EmbeddedTypeface::LookAndFeelTypeface);

    EXPECT_EQ (juce::Font ("Futura", 14.0f, juce::Font::plain).getTypefacePtr(), geometric);
    EXPECT_EQ (juce::Font ("Futura", 20.0f, juce::Font::bold).getTypefacePtr(), geometric);
    EXPECT_EQ (juce::Font ("Futura Std Medium", 11.0f, juce::Font::plain).getTypefacePtr(), geometric);
    // The counter-check: a look that returned the geometric face for everything would pass the
    // three lines above.
    EXPECT_NE (juce::Font (14.0f).getTypefacePtr(), geometric) << "other texts keep the toolkit's face";

    EXPECT_EQ (CorvaneLookAndFeel::getInstance()->getTypefaceForFont (juce::Font ("Futura", 12.0f, 0)), geometric);
}
