#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The text field of a value label's in-place edit. While it runs modally, a click anywhere
    else ends the edit and is itself swallowed. */
class CorvaneSliderTextEditor : public juce::TextEditor
{
public:
    CorvaneSliderTextEditor();

    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    void inputAttemptWhenModal() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneSliderTextEditor)
};
