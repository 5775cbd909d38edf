/*
 * Runs keepInsideArea over a table of window and area rectangles and compares the rectangle that
 * comes back. The size stays the same in each row, even for a window larger than its area, so only
 * the position may move.
 */
#include "app/WindowPlacement.h"
#include <gtest/gtest.h>

TEST (WindowPlacement, AWindowIsMovedOnlyAsFarAsItsScreenNeeds)
{
    struct Case
    {
        const char* mName;
        juce::Rectangle<int> mWindow, mArea, mExpected;
    };

    // A 1280 x 1024 screen with a 24 px panel on top, and a second screen right of a first one.
    const juce::Rectangle<int> screen { 0, 24, 1280, 1000 }, second { 1920, 0, 1280, 1024 };
    // The limits follow from area edge minus window size: 0 + 1280 - 950 = 330 on the right, 24 +
    // 1000 - 443 = 581 at the bottom, 2250 on the second screen.
    const Case cases[] = {
        { "fits", { 100, 100, 950, 443 }, screen, { 100, 100, 950, 443 } },
        { "grown past the right edge", { 395, 300, 950, 443 }, screen, { 330, 300, 950, 443 } },
        { "grown past the bottom", { 100, 700, 950, 443 }, screen, { 100, 581, 950, 443 } },
        { "past both", { 1000, 900, 950, 443 }, screen, { 330, 581, 950, 443 } },
        { "larger than the screen", { 200, 200, 1400, 1100 }, screen, { 0, 24, 1400, 1100 } },
        { "under the panel", { 100, 0, 950, 443 }, screen, { 100, 24, 950, 443 } },
        { "on the second screen", { 2500, 100, 950, 443 }, second, { 2250, 100, 950, 443 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keepInsideArea (c.mWindow, c.mArea), c.mExpected) << c.mName;
}
