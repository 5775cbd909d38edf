/*
 * Passes wheel movement over a page area to a combo box as steps.
 */
#include "CorvaneMenuComponent.h"
#include "CorvaneComboBox.h"

CorvaneMenuComponent::CorvaneMenuComponent (const juce::String& name, juce::ComboBox* comboBox)
    : juce::Component (name),
      mComboBox (comboBox)
{
    setTooltip ({});
}

void CorvaneMenuComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The safe pointer becomes null if the combo box is deleted first.
    if (event.eventComponent == this && mComboBox != nullptr && mComboBox->isVisible() && mComboBox->isEnabled())
        stepComboBoxByWheel (*mComboBox, wheel.deltaY);
}
