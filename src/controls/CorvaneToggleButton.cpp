/*
 * Keeps three pictures and a drawing scale for a switch, and maps its on/off state to the numbers
 * 1.0 and 0.0. The pictures have to be set before setScaledBounds, because the size comes from the
 * on picture and setImages does not resize the button.
 */
#include "CorvaneToggleButton.h"
#include "CorvaneLookAndFeel.h"

CorvaneToggleButton::CorvaneToggleButton (const juce::String& buttonText)
    : juce::ToggleButton (buttonText)
{
    setLookAndFeel (CorvaneLookAndFeel::getInstance());
}

void CorvaneToggleButton::setImages (const juce::Image& offImage, const juce::Image& onImage, const juce::Image& downImage)
{
    mOffImage = offImage;
    mOnImage = onImage;
    mDownImage = downImage;
    repaint();
}

juce::Image CorvaneToggleButton::getImage (int index) const
{
    switch (index)
    {
        case OffImage:
            return mOffImage;
        case OnImage:
            return mOnImage;
        case DownImage:
            return mDownImage;
        default:
            return {};
    }
}

// Position and size are scaled separately and each rounded: scale 1.5 with (10, 20) and a 40 by 30
// picture gives 60 by 45 at (15, 30). Without a valid on picture the button has zero size.
void CorvaneToggleButton::setScaledBounds (float scale, int x, int y)
{
    mScale = scale;
    const auto width = mOnImage.isValid() ? mOnImage.getWidth() : 0;
    const auto height = mOnImage.isValid() ? mOnImage.getHeight() : 0;
    setBounds (juce::roundToInt (scale * (float) x),
               juce::roundToInt (scale * (float) y),
               juce::roundToInt (scale * (float) width),
               juce::roundToInt (scale * (float) height));
}

double CorvaneToggleButton::getValue() const
{
    return getToggleState() ? 1.0 : 0.0;
}

void CorvaneToggleButton::setValue (double value, bool sendUpdate, bool)
{
    setToggleState (value != 0.0, sendUpdate ? juce::sendNotification : juce::dontSendNotification);
}
