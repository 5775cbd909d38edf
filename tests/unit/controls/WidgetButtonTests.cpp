/*
 * Tests the two picture buttons: a toggle button drawn by CorvaneLookAndFeel, and a state button
 * that steps through numbered states and paints itself. Solid colours stand for the pictures, so
 * one sampled pixel tells which picture was drawn, and a transparent pixel tells that none was. A
 * counting listener records clicks and the state visible during the callback. Clicks on the state
 * button arrive through the message loop, so that test has to run the loop before it looks at the
 * result.
 */
#include "controls/CorvaneLookAndFeel.h"
#include "controls/CorvaneStateButton.h"
#include "controls/CorvaneToggleButton.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The image is created uncleared because the fill below covers all of it.
juce::Image makeSolid (juce::Colour colour, int width = 40, int height = 30)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

const juce::Colour offColour (0xffff0000), onColour (0xff00ff00), downColour (0xff0000ff);

/** What the look-and-feel draws for the button, sampled at one point of a clear canvas. */
juce::Colour drawnAt (CorvaneToggleButton& button, bool buttonDown, int x = 5, int y = 5)
{
    juce::Image canvas (juce::Image::ARGB, 80, 60, true);
    {
        // The Graphics object ends with this block, so drawing is finished before the pixel is
        // read.
        juce::Graphics g (canvas);
        CorvaneLookAndFeel::getInstance()->drawToggleButton (g, button, false, buttonDown);
    }
    return canvas.getPixelAt (x, y);
}

// Calls paintButton directly and samples the centre. The button must have a size first, since the
// canvas takes its dimensions from it.
juce::Colour paintedAt (CorvaneStateButton& button)
{
    juce::Image canvas (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    {
        juce::Graphics g (canvas);
        button.paintButton (g, false, false);
    }
    return canvas.getPixelAt (button.getWidth() / 2, button.getHeight() / 2);
}

class CountingButtonListener : public juce::Button::Listener
{
public:
    void buttonClicked (juce::Button* button) override
    {
        ++mClicks;
        // Reading the state inside the callback shows whether it changed before or after the
        // listeners were told.
        if (auto* stateButton = dynamic_cast<CorvaneStateButton*> (button))
            mStateSeen = stateButton->getState();
    }

    int mClicks = 0;
    int mStateSeen = -1;
};
} // namespace

TEST (WidgetToggleButton, ValueTurnsTheSwitchOnForAnythingButZero)
{
    CorvaneToggleButton button ("bypass");
    CountingButtonListener listener;
    button.addListener (&listener);

    EXPECT_EQ (button.getValue(), 0.0);
    // The value is not stored as given: 0.5 switches the button on, and getValue then reads 1.0
    // from the toggle state.
    button.setValue (0.5, false, false);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getValue(), 1.0);
    EXPECT_EQ (listener.mClicks, 0);

    button.setValue (0.0, true, false);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (listener.mClicks, 1) << "notified at once when asked";

    button.setValue (-3.0, true, true);
    EXPECT_EQ (button.getValue(), 1.0);
    EXPECT_EQ (listener.mClicks, 2);
    // The listener is declared after the button and so destroyed before it; removing it keeps the
    // button from holding a dangling pointer.
    button.removeListener (&listener);
}

TEST (WidgetToggleButton, ImagesAndScaledBounds)
{
    CorvaneToggleButton button ("mute");
    EXPECT_EQ (&button.getLookAndFeel(), CorvaneLookAndFeel::getInstance());

    button.setScaledBounds (1.5f, 10, 20);
    EXPECT_TRUE (button.getBounds().isEmpty()) << "no pictures yet";

    // The on picture is one pixel wider than the others, so the bounds below reveal which picture
    // sets the size.
    button.setImages (makeSolid (offColour), makeSolid (onColour, 41, 30), makeSolid (downColour));
    EXPECT_EQ (button.getImage (CorvaneToggleButton::OnImage).getWidth(), 41);
    EXPECT_EQ (button.getImage (CorvaneToggleButton::OffImage).getPixelAt (0, 0), offColour);
    EXPECT_FALSE (button.getImage (3).isValid());
    EXPECT_FALSE (button.getImage (-1).isValid());

    // Sized from the on picture: 1.5 * 41 = 61.5 rounds to 62.
    button.setScaledBounds (1.5f, 10, 20);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (15, 30, 62, 45));
    // The position is scaled and rounded too: 0.8 * 21 = 16.8 gives 17, 0.8 * 41 = 32.8 gives 33,
    // and 0.8 * 30 gives 24.
    button.setScaledBounds (0.8f, 10, 21);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (8, 17, 33, 24));
    EXPECT_FLOAT_EQ (button.getScale(), 0.8f);
}

TEST (WidgetToggleButton, DrawsThePictureOfItsState)
{
    CorvaneToggleButton button ("switch");
    button.setSize (40, 30);
    button.setImages (makeSolid (offColour), makeSolid (onColour), makeSolid (downColour));

    // While the button is held, the down picture wins over both the off and the on picture.
    EXPECT_EQ (drawnAt (button, false), offColour);
    EXPECT_EQ (drawnAt (button, true), downColour);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (drawnAt (button, false), onColour);
    EXPECT_EQ (drawnAt (button, true), downColour);

    button.setEnabled (false);
    EXPECT_EQ (drawnAt (button, false), downColour) << "a disabled switch that is on shows its down picture";

    button.setImages (makeSolid (offColour), makeSolid (onColour), {});
    EXPECT_EQ (drawnAt (button, false), juce::Colour()) << "disabled without a down picture: nothing";

    button.setEnabled (true);
    EXPECT_EQ (drawnAt (button, true), onColour) << "held down without a down picture keeps its picture";
}

TEST (WidgetToggleButton, DrawsAtItsScale)
{
    CorvaneToggleButton button ("scaled");
    button.setImages (makeSolid (offColour), makeSolid (onColour), makeSolid (downColour));
    button.setScaledBounds (0.5f, 0, 0);

    // At half scale the 40 x 30 picture covers 20 x 15, so (10, 7) lies inside it and (21, 16)
    // just outside.
    EXPECT_EQ (drawnAt (button, false, 10, 7), offColour);
    EXPECT_EQ (drawnAt (button, false, 21, 16), juce::Colour()) << "drawn at half size";

    CorvaneToggleButton bare ("bare");
    bare.setSize (40, 30);
    EXPECT_EQ (drawnAt (bare, false), juce::Colour());
}

TEST (WidgetStateButton, ClicksStepThroughTheStates)
{
    const juce::Image images[4] = { makeSolid (offColour), makeSolid (onColour), makeSolid (downColour), {} };
    CorvaneStateButton button (images);
    CountingButtonListener listener;
    button.addListener (&listener);
    EXPECT_EQ (button.getName(), "Compare");
    EXPECT_EQ (button.getState(), 0);

    struct Step
    {
        int from;
        int to;
    };

    // States 0 and 1 both go to 2, and the others tried go to 0, including 7 and -1, which have no
    // picture slot.
    const Step steps[] = { { 0, 2 }, { 2, 0 }, { 1, 2 }, { 3, 0 }, { 7, 0 }, { -1, 0 } };

    for (const auto& step : steps)
    {
        button.setState (step.from);
        EXPECT_EQ (listener.mClicks, 0) << "setState never notifies";
        button.triggerClick();
        // triggerClick only posts a message, so without running the loop for these 20 ms the state
        // would still be step.from.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (button.getState(), step.to) << "from " << step.from;
        EXPECT_EQ (listener.mStateSeen, step.to) << "the listener reads the new state";
        // Reset for the next round, where the count must be zero again after setState.
        listener.mClicks = 0;
    }

    button.removeListener (&listener);
}

TEST (WidgetStateButton, PaintsThePictureOfItsState)
{
    // The pictures at indexes 1 and 3 move up to states 0 and 1, which leaves states 2 and above
    // without one.
    const juce::Image images[4] = { {}, makeSolid (offColour), {}, makeSolid (onColour) };
    CorvaneStateButton button (images);
    button.setSize (20, 10);
    EXPECT_EQ (button.getImageCount(), 2);

    EXPECT_EQ (paintedAt (button), offColour) << "pictures are packed from slot 0";
    button.setState (1);
    EXPECT_EQ (paintedAt (button), onColour);
    button.setState (2);
    EXPECT_EQ (paintedAt (button), juce::Colour()) << "a state without a picture paints nothing";
    button.setState (9);
    EXPECT_EQ (paintedAt (button), juce::Colour());

    // With exactly one picture the rule for missing states does not apply: the picture from index
    // 2 is painted for states 0 to 3 alike.
    const juce::Image single[4] = { {}, {}, makeSolid (downColour), {} };
    CorvaneStateButton singleButton (single);
    singleButton.setSize (20, 10);

    for (int state = 0; state < 4; ++state)
    {
        singleButton.setState (state);
        EXPECT_EQ (paintedAt (singleButton), downColour) << "one picture serves every state";
    }
}
