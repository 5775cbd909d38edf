#include "CorvaneSliderTextEditor.h"

CorvaneSliderTextEditor::CorvaneSliderTextEditor()
    : juce::TextEditor ({}, 0)
{
}

bool CorvaneSliderTextEditor::canModalEventBeSentToComponent (const juce::Component*)
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        // Ended from the message loop: ended here, the toolkit would still deliver the click.
        juce::Component::SafePointer<CorvaneSliderTextEditor> self (this);
        juce::MessageManager::callAsync ([self]
                                         {
                                             if (self != nullptr)
                                                 self->exitModalState (0); });
    }

    return false;
}

void CorvaneSliderTextEditor::inputAttemptWhenModal()
{
    // A click elsewhere ends the edit quietly (see above) instead of ringing the bell.
}
