/*
 * Extends the JUCE slider with a display table, a value label shown on demand, and typing in
 * place. With a table set, the slider's value is an index: getTextFromValue() looks up the number
 * to show, and getValueFromText() turns typed text back into an index. Typed values, wheel steps
 * and the Alt reset all go through the three-argument setValue() and notify listeners.
 */
#include "CorvaneSlider.h"
#include "CorvaneLookAndFeel.h"
#include "CorvaneSliderLabel.h"
#include "SliderText.h"
#include "data/ValueTables.h"

namespace
{
const char* const offText = "OFF";
} // namespace

CorvaneSlider::CorvaneSlider (const juce::String& name)
    : juce::Slider (name)
{
    setLookAndFeel (CorvaneLookAndFeel::getInstance());
    setBufferedToImage (true);
}

double CorvaneSlider::getValue() const
{
    return juce::Slider::getValue();
}

void CorvaneSlider::setValue (double value, bool sendUpdate, bool synchronous)
{
    juce::Slider::setValue (value, sendUpdate ? (synchronous ? juce::sendNotificationSync : juce::sendNotificationAsync) : juce::dontSendNotification);
}

void CorvaneSlider::setDisplayTable (int marker, const double* table)
{
    // Only the pointer is kept, so the table must outlive its use here and hold DeviceValueCount
    // entries. Null returns to plain numbers.
    mDisplayTableParam = marker;
    mDisplayTable = table;
    mDisplayTableSize = table != nullptr ? DeviceValueCount : 0;
    updateText();
}

void CorvaneSlider::setValueShown (bool shown)
{
    mValueShown = shown;
    mValueShownTicks = shown ? ValueShownTickCount : -1;
    repaint();
}

CorvaneSliderLabel* CorvaneSlider::getValueLabel() const
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<CorvaneSliderLabel*> (child))
            return label;

    return nullptr;
}

juce::String CorvaneSlider::getEditableText()
{
    const auto text = getTextFromValue (juce::Slider::getValue());
    // removeCharacters() drops every character found in the suffix, wherever it stands, so the off
    // text is returned untouched to keep its letters.
    return text == offText ? text : text.removeCharacters (getTextValueSuffix());
}

void CorvaneSlider::editValueInPlace()
{
    auto* label = getValueLabel();

    // A disabled knob does not apply at the moment: it takes no typed value.
    if (label == nullptr || ! isEnabled())
        return;

    label->setEditText (getEditableText());

    // The label (and with it this slider) may be deleted while the user types.
    if (label->runValueEditor())
        setValue (getValueFromText (label->getEditText()), true, false);
}

void CorvaneSlider::mouseDown (const juce::MouseEvent& event)
{
    juce::Slider::mouseDown (event);

    // Runs after the base class has handled the press, so the default value wins.
    if (event.mods.isAltDown() && isEnabled())
        setValue (mDefaultValue, true, true);
}

void CorvaneSlider::mouseDrag (const juce::MouseEvent& event)
{
    // Ignored while Alt is held, so the same gesture cannot drag the value away from the default
    // just set.
    if (! event.mods.isAltDown())
        juce::Slider::mouseDrag (event);
}

void CorvaneSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    editValueInPlace();
}

void CorvaneSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
    {
        // The base component hands the wheel on to the parent, so a disabled knob does not block
        // scrolling.
        juce::Component::mouseWheelMove (event, wheel);
        return;
    }

    // Only the direction counts: one wheel event moves one interval, however large its delta.
    const auto step = wheel.deltaY > 0.0f ? getInterval() : -getInterval();
    setValue (juce::jlimit (getMinimum(), getMaximum(), juce::Slider::getValue() + step), true, true);
}

void CorvaneSlider::paint (juce::Graphics& g)
{
    if (auto* label = getValueLabel())
    {
        label->setLookAndFeel (CorvaneLookAndFeel::getInstance());
        label->setVisible (isMouseOverOrDragging() || label->isMouseOver() || label->isEditing() || mValueShown);
    }

    juce::Slider::paint (g);
}

void CorvaneSlider::resized()
{
    juce::Slider::resized();

    if (auto* label = getValueLabel())
    {
        const auto boxWidth = getTextBoxWidth();
        const auto boxHeight = getTextBoxHeight();
        // Placed after the base layout, which it overrides. A box 40 wide in a slider 60 wide
        // starts at x 10.
        label->setBounds ((getWidth() - boxWidth) / 2, getHeight() - boxHeight - mTextBoxMargin, boxWidth, boxHeight);
    }
}

double CorvaneSlider::getValueFromText (const juce::String& text)
{
    const auto number = parseSliderNumber (text, getTextValueSuffix());

    if (mDisplayTable == nullptr)
        return number;

    return (double) displayTableIndexForNumber (mDisplayTable, mDisplayTableSize, number);
}

juce::String CorvaneSlider::getTextFromValue (double value)
{
    const auto decimals = getNumDecimalPlacesToDisplay();

    if (mDisplayTable != nullptr)
    {
        if (mDisplayTableParam == OffAtZeroMarker && value == 0.0
            && mPageModel == DeviceModel::HR310)
            return offText;

        const auto shown = mDisplayTable[displayTableIndexForValue (value, mDisplayTableSize)];
        return formatSliderNumber (shown, decimals) + getTextValueSuffix();
    }

    if (decimals > 0)
        return formatSliderNumber (value, decimals) + getTextValueSuffix();

    return juce::String (juce::roundToInt (value)) + getTextValueSuffix();
}
