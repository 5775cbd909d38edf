#pragma once

#include "CorvaneEditorComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** A two-state switch drawn from pictures (off, on, and held down or disabled), with a drawing
    scale for pages that resize. The editors set and read it like a knob. */
class CorvaneToggleButton : public juce::ToggleButton,
                            public CorvaneEditorComponent
{
public:
    enum ImageIndex
    {
        OffImage = 0,
        OnImage = 1,
        DownImage = 2
    };

    explicit CorvaneToggleButton (const juce::String& buttonText);

    void setImages (const juce::Image& offImage, const juce::Image& onImage, const juce::Image& downImage);

    /** The picture at an ImageIndex; a null image for any other index. */
    juce::Image getImage (int index) const;

    /** Scales the drawing and places the button at (x, y) * scale, sized from the on picture. */
    void setScaledBounds (float scale, int x, int y);
    float getScale() const { return mScale; }

    double getValue() const override;
    /** Any value other than 0 turns the switch on. The toolkit notifies buttons one way only,
        so synchronous is not used. */
    void setValue (double value, bool sendUpdate, bool synchronous) override;

private:
    juce::Image mOffImage, mOnImage, mDownImage;
    float mScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneToggleButton)
};
