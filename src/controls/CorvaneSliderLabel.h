#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CorvaneSlider;

/** The value label of a CorvaneSlider. A click on it opens a text field over it where the user
    types a new value; the text typed is kept apart from the text shown. */
class CorvaneSliderLabel : public juce::Label
{
public:
    /** The owner may be null for a plain slider that uses the program's look. */
    explicit CorvaneSliderLabel (CorvaneSlider* owner);

    void setEditText (const juce::String& text);
    const juce::String& getEditText() const { return mEditText; }
    bool isEditing() const { return mEditing; }

    /** Runs the modal text field until Return, Escape, a lost focus or a click elsewhere; the
        typed text is kept in every case. False when the label was deleted meanwhile. */
    bool runValueEditor();

    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    juce::String mEditText;
    CorvaneSlider* mOwner = nullptr;
    bool mEditing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneSliderLabel)
};
