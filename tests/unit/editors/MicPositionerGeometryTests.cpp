#include "data/ModelCatalogue.h"
#include "editors/MicPositionerGeometry.h"
#include <gtest/gtest.h>

using namespace MicGeometry;

namespace
{
juce::String describe (juce::Point<int> point)
{
    return "(" + juce::String (point.x) + ", " + juce::String (point.y) + ")";
}
} // namespace

TEST (MicPositionerGeometry, PercentagesToPointAndBack)
{
    // Points worked out by hand from the integer and single-precision rules; the way back
    // loses a percent where the width division truncates.
    struct Case
    {
        int distance, center;
        juce::Point<int> point;
        int backDistance, backCenter;
    };

    const Case cases[] = {
        { 0, 0, { 198, 129 }, 0, 0 },
        { 100, 100, { 35, 169 }, 100, 100 },
        { 50, 50, { 151, 149 }, 50, 49 }, // width 95 at dy 20, 198 - 47
        { 35, 0, { 198, 143 }, 35, 0 }, // float(0.35) * 40 rounds to 14 in single precision
        { 35, 35, { 173, 143 }, 35, 33 },
        { 1, 1, { 198, 129 }, 0, 0 },
        { 99, 99, { 41, 168 }, 97, 98 },
        { 70, 30, { 162, 157 }, 70, 29 },
        { 5, 5, { 197, 131 }, 5, 3 },
    };

    for (const auto& c : cases)
    {
        const auto point = positionForPercentages ({ c.distance, c.center });
        EXPECT_EQ (point, c.point) << c.distance << "/" << c.center << " gave " << describe (point);
        const auto back = percentagesForPosition (point);
        EXPECT_EQ (back.mDistance, c.backDistance) << describe (point);
        EXPECT_EQ (back.mCenter, c.backCenter) << describe (point);
    }
}

TEST (MicPositionerGeometry, PointsOutsideTheAreaGiveClampedPercentages)
{
    struct Case
    {
        juce::Point<int> point;
        int distance, center;
    };

    const Case cases[] = {
        { { 34, 169 }, 100, 100 }, // one pixel beyond the bottom-left corner: 100.6 %
        { { 199, 128 }, 0, 0 }, // the click area's top right corner
        { { 150, 150 }, 52, 48 },
        { { 198, 150 }, 52, 0 },
        { { 10, 400 }, 100, 19 }, // far below the area is wide: 188 / 948
        { { 198, 60 }, 0, 0 }, // far above: the area has no width there
    };

    for (const auto& c : cases)
    {
        const auto percentages = percentagesForPosition (c.point);
        EXPECT_EQ (percentages.mDistance, c.distance) << describe (c.point);
        EXPECT_EQ (percentages.mCenter, c.center) << describe (c.point);
    }
}

TEST (MicPositionerGeometry, LeftEdgeInSinglePrecision)
{
    // The exact edge is 171, 103 and 35; the float constants put each quotient just below.
    EXPECT_EQ (edgeXAt (129), 170);
    EXPECT_EQ (edgeXAt (149), 102);
    EXPECT_EQ (edgeXAt (169), 34);
}

TEST (MicPositionerGeometry, DraggedPointsStayInTheArea)
{
    struct Case
    {
        juce::Point<int> dragged, held;
    };

    const Case cases[] = {
        { { 10, 169 }, { 34, 169 } }, // beyond the slanted edge at the bottom row
        { { 10, 149 }, { 102, 149 } },
        { { 300, 150 }, { 198, 150 } }, // right of the area
        { { 150, 100 }, { 170, 129 } }, // above: onto the top row, then onto its edge
        { { 150, 200 }, { 150, 169 } }, // below
        { { 180, 140 }, { 180, 140 } }, // inside
    };

    for (const auto& c : cases)
        EXPECT_EQ (clampToArea (c.dragged), c.held) << describe (c.dragged);
}

TEST (MicPositionerGeometry, HitRadiusAroundTheDrawnMicrophone)
{
    EXPECT_EQ (drawnY (129), 119);
    EXPECT_EQ (drawnY (149), 129);
    EXPECT_EQ (drawnY (169), 139);

    const juce::Point<int> microphone { 198, 129 }; // drawn at (198, 119)
    EXPECT_TRUE (hitsMicrophone (microphone, { 198, 119 }));
    EXPECT_TRUE (hitsMicrophone (microphone, { 148, 169 }));
    EXPECT_TRUE (hitsMicrophone (microphone, { 248, 69 }));
    EXPECT_FALSE (hitsMicrophone (microphone, { 147, 119 }));
    EXPECT_FALSE (hitsMicrophone (microphone, { 198, 170 }));
    EXPECT_FALSE (hitsMicrophone (microphone, { 198, 68 }));
}

TEST (MicPositionerGeometry, ClickAreaIsTheAreaGrownByAPixel)
{
    struct Case
    {
        juce::Point<int> point;
        bool inside;
    };

    const Case cases[] = {
        { { 180, 150 }, true },
        { { 198, 129 }, true },
        { { 35, 169 }, false }, // the grown edge is steeper: it crosses y 169 near x 37
        { { 198, 169 }, true },
        { { 190, 128 }, true }, // the grown top row
        { { 169, 128 }, false }, // left of the grown slanted edge
        { { 100, 150 }, true }, // the grown edge crosses y 150 near x 98.8
        { { 97, 150 }, false },
        { { 199, 150 }, false }, // the right edge itself counts as outside
        { { 150, 127 }, false },
        { { 150, 170 }, false }, // the grown bottom row has no crossing
        { { 20, 160 }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isInsideClickArea (c.point), c.inside) << describe (c.point);
}

TEST (MicPositionerGeometry, IconAndShadowPlacement)
{
    const juce::Point<int> iconSize { 55, 62 }, shadowSize { 65, 54 };

    // Near and straight: scale 0.4, shadow scale 0.8, lift -5.
    const auto near = placeMicrophone ({ 198, 129 }, 0, iconSize, shadowSize);
    EXPECT_EQ (near.mShadowBounds, juce::Rectangle<int> (147, 90, 52, 43));
    float x = 27.5f, y = 31.0f; // the icon's centre
    near.mIconTransform.transformPoint (x, y);
    EXPECT_NEAR (x, 198.0f, 1.0e-3f);
    EXPECT_NEAR (y, 129.0f - 20.0f - 0.22f * 31.0f + 0.4f * 31.0f, 1.0e-3f);
    float topX = 27.5f, topY = 0.0f, bottomX = 27.5f, bottomY = 62.0f;
    near.mIconTransform.transformPoints (topX, topY, bottomX, bottomY);
    EXPECT_NEAR (bottomY - topY, 0.4f * 62.0f, 1.0e-3f);
    EXPECT_NEAR (topX, bottomX, 1.0e-3f);

    // Far and turned by 50 degrees: scale 0.6, shadow scale 1.2, lift -1.
    const auto far = placeMicrophone ({ 35, 169 }, 100, iconSize, shadowSize);
    EXPECT_EQ (far.mShadowBounds, juce::Rectangle<int> (-40, 102, 78, 64));
    x = 27.5f;
    y = 31.0f;
    far.mIconTransform.transformPoint (x, y);
    EXPECT_NEAR (x, 35.0f, 1.0e-3f);
    topX = 27.5f;
    topY = 0.0f;
    far.mIconTransform.transformPoint (topX, topY);
    const double angle = 100 * 0.008726646;
    EXPECT_NEAR (topX - x, 0.6 * 31.0 * std::sin (angle), 1.0e-3) << "the head tilts clockwise, towards the speaker";
    EXPECT_NEAR (y - topY, 0.6 * 31.0 * std::cos (angle), 1.0e-3);
}

TEST (MicPositionerGeometry, CabinetPictureAndPlace)
{
    EXPECT_EQ (cabinetViewColumn (false, false), CabinetBackView);
    EXPECT_EQ (cabinetViewColumn (false, true), CabinetBackView);
    EXPECT_EQ (cabinetViewColumn (true, false), CabinetFrontView);
    EXPECT_EQ (cabinetViewColumn (true, true), CabinetFlaggedFrontView);

    const juce::Point<int> component { 262, 171 }, small { 47, 52 }, large { 60, 72 };
    EXPECT_EQ (cabinetOrigin (component, small, 5), juce::Point<int> (182, 73));
    for (const int narrow : { 4, 7, 9 })
        EXPECT_EQ (cabinetOrigin (component, small, narrow), juce::Point<int> (175, 73)) << narrow;
    EXPECT_EQ (cabinetOrigin (component, large, 13), juce::Point<int> (176, 53));
}
