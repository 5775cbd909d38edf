#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An unpainted area of an editor page (over the power-amp, cabinet or microphone picture)
    where the mouse wheel steps the list's combo box. The page owns the combo box. */
class CorvaneMenuComponent : public juce::Component,
                             public juce::SettableTooltipClient
{
public:
    CorvaneMenuComponent (const juce::String& name, juce::ComboBox* comboBox);

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    juce::Component::SafePointer<juce::ComboBox> mComboBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneMenuComponent)
};
