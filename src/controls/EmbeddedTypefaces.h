#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two typefaces held in the program, so that its texts look the same on every machine. */
enum class EmbeddedTypeface
{
    LookAndFeelTypeface, // geometric sans: combo boxes, value boxes and every "Futura" text
    DisplayTypeface // segment display face
};

/** The typeface, read from its embedded font file on first use and shared afterwards. */
juce::Typeface::Ptr getEmbeddedTypeface (EmbeddedTypeface which);

/** A font of the embedded typeface at the given height. */
juce::Font makeEmbeddedFont (EmbeddedTypeface which, float height);

/** The embedded geometric face when the font asks for "Futura" by name, else null. */
juce::Typeface::Ptr findEmbeddedTypefaceFor (const juce::Font& font);
