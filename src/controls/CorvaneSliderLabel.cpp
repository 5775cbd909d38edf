/*
 * Lets a value label take typed input through a modal text field laid over it. A click goes to the
 * owning slider's editValueInPlace, not straight to the field. runValueEditor starts from the text
 * last passed to setEditText, blocks in a nested event loop and stores the result in that same
 * member, while the text editor callbacks do nothing but end that loop.
 */
#include "CorvaneSliderLabel.h"
#include "CorvaneSlider.h"
#include "CorvaneSliderTextEditor.h"
#include "EmbeddedTypefaces.h"

namespace
{
constexpr float editorFontScale = 1.1f;
} // namespace

CorvaneSliderLabel::CorvaneSliderLabel (CorvaneSlider* owner)
    : juce::Label ({}, {}),
      mOwner (owner)
{
}

void CorvaneSliderLabel::setEditText (const juce::String& text)
{
    mEditText = text;
    repaint();
}

bool CorvaneSliderLabel::runValueEditor()
{
    juce::Component::SafePointer<CorvaneSliderLabel> self (this);
    mEditing = true;

    auto valueEditor = std::make_unique<CorvaneSliderTextEditor>();
    valueEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    valueEditor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    valueEditor->setColour (juce::TextEditor::highlightColourId, juce::Colours::black);
    valueEditor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    valueEditor->setBounds (0, 0, getWidth(), getHeight());
    // The font is scaled from the label's height: at 20 pixels it is 22 high.
    valueEditor->setFont (makeEmbeddedFont (EmbeddedTypeface::LookAndFeelTypeface, editorFontScale * (float) getHeight()));
    valueEditor->setText (mEditText, false);
    valueEditor->selectAll();
    addAndMakeVisible (valueEditor.get());
    valueEditor->addListener (this);

    valueEditor->runModalLoop();

    // Other events run inside the modal loop, so the label may be gone by now. No member may be
    // touched then; the local unique_ptr still frees the field.
    if (self == nullptr)
        return false;

    // The text is read before reset() destroys the field that holds it.
    mEditText = valueEditor->getText();
    valueEditor.reset();
    mEditing = false;
    repaint();
    return true;
}

void CorvaneSliderLabel::mouseUp (const juce::MouseEvent& event)
{
    if (mOwner != nullptr && event.mouseWasClicked() && getLocalBounds().contains (event.getPosition())
        && ! event.mods.isRightButtonDown())
        mOwner->editValueInPlace();
}

void CorvaneSliderLabel::mouseEnter (const juce::MouseEvent&)
{
    // The owner decides in its paint whether this label shows.
    if (mOwner != nullptr)
        mOwner->repaint();
}

void CorvaneSliderLabel::mouseExit (const juce::MouseEvent&)
{
    if (mOwner != nullptr)
        mOwner->repaint();
}

void CorvaneSliderLabel::textEditorReturnKeyPressed (juce::TextEditor& textEditor)
{
    textEditor.exitModalState (0);
}

void CorvaneSliderLabel::textEditorEscapeKeyPressed (juce::TextEditor& textEditor)
{
    textEditor.exitModalState (0);
}

void CorvaneSliderLabel::textEditorFocusLost (juce::TextEditor& textEditor)
{
    textEditor.exitModalState (0);
}
