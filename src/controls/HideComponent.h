#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A translucent veil that the editors lay over the parts of a page that do not apply. */
class HideComponent : public juce::Component
{
public:
    HideComponent (juce::Colour colour, float alpha);

    void paint (juce::Graphics&) override;

private:
    float mAlpha;
    juce::Colour mColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HideComponent)
};
