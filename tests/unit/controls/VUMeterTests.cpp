/*
 * Feeds levels to CorvaneVUMeter and checks the number it shows, the bar chosen for that number,
 * the picture drawn and the repaints requested. A shown level depends on the one before it,
 * because falls are made in steps, so the order of setLevel calls matters within a test. The bar
 * tables and image set mapping are checked directly through VUMeterLevels, while the drawing is
 * checked on component snapshots, with no window needed.
 */
#include "support/RepaintRecorder.h"
#include "controls/CorvaneVUMeter.h"
#include "controls/VUMeterLevels.h"
#include <gtest/gtest.h>

namespace
{
juce::Image render (CorvaneVUMeter& meter)
{
    return meter.createComponentSnapshot (meter.getLocalBounds());
}

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    // Sizes are compared first because getPixelAt gives transparent black outside an image, and
    // the loops only cover the bounds of a.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST (VUMeter, LevelSequences)
{
    struct Case
    {
        const char* what;
        int kind;
        std::vector<float> inputs;
        std::vector<int> shown;
    };

    // One entry in shown belongs to each input. After -10 with a target of -20 the level falls to
    // -13, -16, -19 and -22, and the next update rises straight to -20. From -3 it falls by 1 dB
    // down to -9, and from there by 3 dB to -12. A level at -60 falls no further, but a step begun
    // at -59 still lands on -62 and stays there.
    const Case cases[] = {
        { "a new meter shows the first level at once", 0, { 0.5f }, { 0 } },
        { "levels are magnitudes, truncated", 2, { 2.7f, -2.7f }, { -2, -2 } },
        { "3 dB steps overshoot the target, then it rises", 0, { -10.0f, -20.0f, -20.0f, -20.0f, -20.0f, -20.0f }, { -10, -13, -16, -19, -22, -20 } },
        { "1 dB steps above -9", 1, { -3.0f, -40.0f, -40.0f, -40.0f, -40.0f, -40.0f, -40.0f, -40.0f }, { -3, -4, -5, -6, -7, -8, -9, -12 } },
        { "the floor at -60", 0, { -60.0f, -90.0f, -59.0f, -90.0f, -90.0f }, { -60, -60, -59, -62, -62 } },
        { "the gain-reduction meter moves alike", 4, { -1.0f, -30.0f, -30.0f }, { -1, -2, -3 } },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new meter, since the level left by one sequence would change the steps
        // of the next.
        CorvaneVUMeter meter (c.kind);
        EXPECT_EQ (meter.getLevel(), -96) << c.what;

        for (size_t i = 0; i < c.inputs.size(); ++i)
        {
            meter.setLevel (c.inputs[i]);
            EXPECT_EQ (meter.getLevel(), c.shown[i]) << c.what << ", step " << i;
        }
    }
}

TEST (VUMeter, BarsForLevels)
{
    // The level tables' boundaries: {level, level-meter bar, gain-reduction bar}; 10 is the
    // background alone and -1 no bar.
    const int cases[][3] = {
        { 0, 9, -1 },
        { -1, 8, -1 },
        { -2, 8, 0 },
        { -3, 8, 0 },
        { -4, 7, 1 },
        { -5, 7, 1 },
        { -6, 7, 2 },
        { -7, 6, 2 },
        { -8, 6, 3 },
        { -9, 6, 3 },
        { -10, 5, 4 },
        { -11, 5, 4 },
        { -12, 5, 5 },
        { -13, 4, 5 },
        { -14, 4, 5 },
        { -15, 4, 6 },
        { -16, 3, 6 },
        { -17, 3, 6 },
        { -18, 3, 7 },
        { -19, 2, 7 },
        { -23, 2, 7 },
        { -24, 2, 8 },
        { -25, 1, 8 },
        { -29, 1, 8 },
        { -30, 1, 9 },
        { -31, 0, 9 },
        { -36, 0, 9 },
        { -37, 10, 9 },
        { -96, 10, 9 },
    };

    for (const auto& c : cases)
    {
        // The two scales run in opposite directions: from 0 to -36 dB the level bar drops from 9
        // to 0, while the gain-reduction bar climbs from -1 to 9.
        EXPECT_EQ (VUMeterLevels::levelBar (c[0]), c[1]) << c[0] << " dB";
        EXPECT_EQ (VUMeterLevels::gainReductionBar (c[0]), c[2]) << c[0] << " dB";
    }
}

TEST (VUMeter, ImageSets)
{
    EXPECT_EQ (VUMeterLevels::imageSetFor (0), 0);
    EXPECT_EQ (VUMeterLevels::imageSetFor (1), 1);
    EXPECT_EQ (VUMeterLevels::imageSetFor (7), 2);
    // Numbers outside the range, here 7 and -1, fall back to set 2.
    EXPECT_EQ (VUMeterLevels::imageSetFor (-1), 2);

    CorvaneVUMeter set0 (0), set1 (1), set2 (2);
    for (auto* meter : { &set0, &set1, &set2 })
    {
        meter->setSize (28, 108);
        // The same size and level for all three, so a difference between renders does not come
        // from either.
        meter->setLevel (-1.0f);
    }
    set1.setImageSet (1);
    set2.setImageSet (7);
    EXPECT_EQ (set2.getImageSet(), 2);

    // Set 2 shows the pictures of set 1; set 0 has colours of its own.
    EXPECT_TRUE (sameImages (render (set1), render (set2)));
    EXPECT_FALSE (sameImages (render (set0), render (set1)));
}

TEST (VUMeter, FullScaleLightsTheClipSegmentOverTheColumn)
{
    // The top (clip) segment is at about (9, 8) of the level meter, the lowest at (9, 99).
    CorvaneVUMeter meter (0);
    meter.setSize (28, 108);

    meter.setLevel (0.0f);
    auto image = render (meter);
    EXPECT_GT (image.getPixelAt (9, 8).getFloatRed(), 0.7f);
    EXPECT_GT (image.getPixelAt (9, 99).getBrightness(), 0.6f);

    // One update lowers the level by a single 1 dB step from 0, however far away the target is.
    meter.setLevel (-40.0f); // falls to -1 dB: the column without the clip segment
    image = render (meter);
    EXPECT_LT (image.getPixelAt (9, 8).getBrightness(), 0.3f);
    EXPECT_GT (image.getPixelAt (9, 99).getBrightness(), 0.6f);

    // A meter that was never given a level stays at -96, which has the background alone, so even
    // the lowest segment is dark.
    CorvaneVUMeter silent (0);
    silent.setSize (28, 108);
    EXPECT_LT (render (silent).getPixelAt (9, 99).getBrightness(), 0.3f);
}

TEST (VUMeter, LevelMetersRepaintOnlyWhenTheBarChanges)
{
    CorvaneVUMeter level (0), gainReduction (4);
    level.setSize (28, 108);
    gainReduction.setSize (14, 105);
    // Attached after sizing, so that the repaint caused by the resize is not counted with the
    // first level.
    auto& levelRecorder = RepaintRecorder::attachTo (level);
    auto& gainRecorder = RepaintRecorder::attachTo (gainReduction);

    std::vector<int> levelRepaints, gainRepaints;

    // -15 dB (bar 4), -14 and -13 (still bar 4), unchanged, -12 (bar 5), then -13 falls 3 dB
    // to -15 (bar 4). Each meter is painted after every update, as the message loop would.
    for (const float input : { -15.0f, -14.0f, -13.0f, -13.4f, -12.0f, -13.0f })
    {
        level.setLevel (input);
        gainReduction.setLevel (input);
        // Counted before rendering, so the number covers only what setLevel asked for.
        levelRepaints.push_back (levelRecorder.takeAreas().size());
        gainRepaints.push_back (gainRecorder.takeAreas().size());
        render (level);
        render (gainReduction);
    }

    EXPECT_EQ (levelRepaints, (std::vector<int> { 1, 0, 0, 0, 1, 1 }));
    // The gain-reduction meter repaints for a new level even within one bar: -14 and -13 both
    // belong to bar 5, yet each counts once. Only -13.4 counts nothing, as it truncates to the -13
    // already shown.
    EXPECT_EQ (gainRepaints, (std::vector<int> { 1, 1, 1, 0, 1, 1 }));
}
