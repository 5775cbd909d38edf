#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Pairs of pictures of a component for scripts/text_contrast.py: NAME.png as the screen shows
    it and NAME.textless.png with every glyph left out, in one folder of the build. The script
    finds each text where the two differ and measures it against what lies behind it. */
class TextContrastShots
{
public:
    /** Empties (or makes) the folder of the build with this name. */
    explicit TextContrastShots (const juce::String& folderName);

    /** Paints the component, enlarged, over an opaque backdrop, with and without its text, and
        writes both; false when a file could not be written. */
    bool shoot (juce::Component& component, const juce::String& name, juce::Colour backdrop = juce::Colour (0xff2a2c30));

    /** The same for one area of the component. */
    bool shoot (juce::Component& component, juce::Rectangle<int> area, const juce::String& name, juce::Colour backdrop = juce::Colour (0xff2a2c30));

    /** Runs the script over the folder: true when every text reaches the limit. The script's
        report, or why it did not run, goes into report. */
    bool measure (juce::String& report) const;

private:
    juce::File mFolder;
};
