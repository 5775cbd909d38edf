/*
 * Draws scroll-bar parts through the look-and-feel into small transparent images, without a
 * window, and judges them by their pixels. Pictures are compared with each other or with an empty
 * image, not with stored references, so new artwork passes as long as its states remain distinct.
 */
#include "controls/CorvaneLookAndFeel.h"
#include <gtest/gtest.h>

namespace
{
// The direction numbers JUCE passes to drawScrollbarButton, clockwise from the top.
constexpr int up = 0, right = 1, down = 2, left = 3;

juce::Image drawScrollButton (int direction, bool buttonDown)
{
    juce::ScrollBar bar (true);
    juce::Image canvas (juce::Image::ARGB, 18, 20, true);
    juce::Graphics g (canvas);
    CorvaneLookAndFeel::getInstance()->drawScrollbarButton (g, bar, 18, 20, direction, true, false, buttonDown);
    return canvas;
}

bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

// Walks over the size of the first image only, so both must be equally large, as the 18 by 20
// button pictures are.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** The alpha of the slot's corner pixel of a scroll bar of the given orientation. */
int slotCornerAlpha (bool vertical)
{
    const int width = vertical ? 18 : 100, height = vertical ? 100 : 18;
    juce::ScrollBar bar (vertical);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white);
    juce::Image canvas (juce::Image::ARGB, width, height, true);
    juce::Graphics g (canvas);
    // The thumb starts at 40 and has length 0, so it cannot cover the corner that is read.
    CorvaneLookAndFeel::getInstance()->drawScrollbar (g, bar, 0, 0, width, height, vertical, 40, 0, false, false);
    return canvas.getPixelAt (1, 1).getAlpha();
}
} // namespace

TEST (WidgetLookAndFeel, ScrollButtonsShowArrowPicturesUpAndDownOnly)
{
    const auto upNormal = drawScrollButton (up, false);
    const auto upPressed = drawScrollButton (up, true);
    const auto downNormal = drawScrollButton (down, false);

    EXPECT_FALSE (isBlank (upNormal));
    EXPECT_FALSE (isBlank (downNormal));
    EXPECT_FALSE (samePixels (upNormal, upPressed)) << "a held button shows its pressed picture";
    EXPECT_FALSE (samePixels (upNormal, downNormal));
    EXPECT_TRUE (isBlank (drawScrollButton (left, false)));
    EXPECT_TRUE (isBlank (drawScrollButton (right, true)));
}

TEST (WidgetLookAndFeel, VerticalScrollBarHasSquareCornersHorizontalRounded)
{
    // A square slot covers pixel (1, 1) almost fully, while a rounded one leaves most of it
    // outside the curve. The limits 200 and 60 leave room for smoothed edges.
    EXPECT_GT (slotCornerAlpha (true), 200);
    EXPECT_LT (slotCornerAlpha (false), 60);
}
