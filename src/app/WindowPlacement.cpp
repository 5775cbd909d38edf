/*
 * Clamps each axis separately, changing position but not size.
 */
#include "WindowPlacement.h"

juce::Rectangle<int> keepInsideArea (juce::Rectangle<int> window, juce::Rectangle<int> userArea)
{
    // jmax goes outermost: with area 0 to 800 and width 1000, jmin gives at most -200, jmax then
    // 0.
    const int x = juce::jmax (userArea.getX(), juce::jmin (window.getX(), userArea.getRight() - window.getWidth()));
    const int y = juce::jmax (userArea.getY(), juce::jmin (window.getY(), userArea.getBottom() - window.getHeight()));
    return window.withPosition (x, y);
}
