#pragma once

#include "CorvaneEditorComponent.h"
#include "data/DeviceModel.h"
#include <juce_gui_basics/juce_gui_basics.h>

class CorvaneSliderLabel;

/** The knob of the editor pages: a rotary slider whose value label shows only while the user
    looks at or works it, with an optional 128-entry display table, a default restored by an
    Alt-click, one interval per wheel notch and in-place editing of the value by typing. */
class CorvaneSlider : public juce::Slider,
                      public CorvaneEditorComponent
{
public:
    explicit CorvaneSlider (const juce::String& name);

    using juce::Slider::setValue;
    double getValue() const override;
    void setValue (double value, bool sendUpdate, bool synchronous) override;

    void setDefaultValue (double value) { mDefaultValue = value; }

    /** Shows table[value] instead of the value; marker 8 shows "OFF" for 0 on an HR-310 page. A
        null table removes it. */
    void setDisplayTable (int marker, const double* table);

    /** The model of the page that holds the knob. */
    void setPageModel (DeviceModel model) { mPageModel = model; }

    /** Keeps the value label visible (for 15 editor ticks) or lets it hide. */
    void setValueShown (bool shown);

    /** Lets the user type a new value into the value label, then applies it (enabled knobs
        with a value label only). */
    void editValueInPlace();

    /** The text that the in-place edit starts from: the shown value without its unit. */
    juce::String getEditableText();

    /** The value label, or null when the slider has no text box. */
    CorvaneSliderLabel* getValueLabel() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    /** Editor ticks left before the value label hides; owned by the editor pages. */
    int mValueShownTicks = 0;

    static constexpr int ValueShownTickCount = 15;
    /** The display-table marker of the controls that read "OFF" at 0 on an HR-310. */
    static constexpr int OffAtZeroMarker = 8;

private:
    const double* mDisplayTable = nullptr;
    int mDisplayTableSize = 0;
    int mDisplayTableParam = 0;
    bool mValueShown = false;
    double mDefaultValue = 0.0;
    DeviceModel mPageModel = DeviceModel::None;
    int mTextBoxMargin = 8;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneSlider)
};
