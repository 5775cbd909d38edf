#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The toolkit's standard look with one change: texts that ask for "Futura" get the embedded
    geometric face. The toolkit resolves every font through the default look-and-feel, so the
    application sets this one as the default to make those texts the same on every machine. */
class TelvoDefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
};
