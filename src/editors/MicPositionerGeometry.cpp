/*
 * Turns Distance and Center percentages into pixels on a slanted floor area and back, and works
 * out where the microphone, its shadow and the cabinet are drawn. The functions keep no state
 * between calls. In the conversions and the clamp the row is settled first, because the area's
 * width and left edge depend on it. Fractions are cut off rather than rounded, so the type and
 * order of the arithmetic decide which pixel comes out.
 */
#include "MicPositionerGeometry.h"
#include "data/ModelCatalogue.h"

namespace MicGeometry
{
namespace
{
    // The left edge as y = slope * x + intercept, in single precision: each quotient of edgeXAt
    // falls just below the exact value.
    const float edgeSlope = (float) (-5.0 / 17.0);
    const float edgeIntercept = (float) (3048.0 / 17.0);

    /** The area's width at a height below the top row (integer division). */
    int widthAt (int dy)
    {
        // The width grows evenly from 27 to 163: dy = 20 gives 27 + 136 * 20 / 40 = 95.
        // Multiplying before dividing keeps the fraction until the last step.
        return TopWidth + (BottomWidth - TopWidth) * dy / AreaHeight;
    }

    /** Half a degree of tilt per percent of Center: pi / 360 as the float it always was. */
    constexpr double radiansPerPercent = 0.008726646;

    // Where the microphone stands in the shadow picture.
    constexpr float shadowAnchorX = 63.0f;
    constexpr float shadowAnchorY = 30.0f;
} // namespace

// Distance 50 and Center 50 give dy = 20, a width of 95 and 47.5 pixels to the left, cut to 47, so
// the point is (151, 149).
juce::Point<int> positionForPercentages (Percentages percentages)
{
    const float distanceFraction = (float) (percentages.mDistance / 100.0);
    const int dy = (int) (distanceFraction * AreaHeight);
    const float centerFraction = (float) (percentages.mCenter / 100.0);
    return { RightX - (int) ((float) widthAt (dy) * centerFraction), TopY + dy };
}

Percentages percentagesForPosition (juce::Point<int> position)
{
    const int dy = position.y - TopY;
    // Cut, not rounded, like the center below: (151, 149) gives distance 50 and center 49, from 47
    // of 95 pixels.
    const int distance = (int) (dy / (double) AreaHeight * 100.0);
    const int width = widthAt (dy);

    // Only a point far above the area has no width; it lies on the right edge.
    const int center = width > 0 ? (int) ((RightX - position.x) / (double) width * 100.0) : 0;
    return { juce::jlimit (0, 100, distance), juce::jlimit (0, 100, center) };
}

int edgeXAt (int y)
{
    // At y = 129 the exact x is 171; single precision ends just under it and the cast gives 170.
    // Wider arithmetic could shift the edge by a pixel.
    return (int) (float) (((float) y - edgeIntercept) / edgeSlope);
}

juce::Point<int> clampToArea (juce::Point<int> position)
{
    const int y = juce::jlimit (TopY, BottomY, position.y);
    // Needs the clamped y: (150, 120) first moves to row 129, whose edge is 170, and ends at (170,
    // 129).
    const int edge = edgeXAt (y);
    const int x = position.x < edge ? edge : juce::jmin (position.x, RightX);
    return { x, y };
}

// The icon travels half as far as the point: y = 129 is drawn at 119 and y = 169 at 139.
int drawnY (int micY)
{
    return micY + (TopY - micY) * 20 / AreaHeight - 10;
}

bool hitsMicrophone (juce::Point<int> microphone, juce::Point<int> point)
{
    return std::abs (point.x - microphone.x) <= HitRadius
           && std::abs (point.y - drawnY (microphone.y)) <= HitRadius;
}

bool pointInQuad (const std::array<juce::Point<int>, 4>& quad, juce::Point<int> point)
{
    bool inside = false;

    for (size_t i = 0, j = quad.size() - 1; i < quad.size(); j = i++)
    {
        const auto pi = quad[i];
        const auto pj = quad[j];

        // An edge includes its upper row but not its lower one, so a corner shared by two edges is
        // not counted twice. Horizontal edges match no row, which also keeps the divisor below
        // from being zero.
        if ((pi.y <= point.y && point.y < pj.y) || (pj.y <= point.y && point.y < pi.y))
            if (point.x < pi.x + (point.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y))
                inside = ! inside;
    }

    return inside;
}

bool isInsideClickArea (juce::Point<int> point)
{
    return pointInQuad (ClickArea, point);
}

MicPlacement placeMicrophone (juce::Point<int> microphone,
                              int center,
                              juce::Point<int> iconSize,
                              juce::Point<int> shadowSize)
{
    const int dy = microphone.y - TopY;
    const auto angle = (float) (center * radiansPerPercent);
    const auto scale = (float) (dy * 0.2 / AreaHeight + 0.4);
    const auto verticalScale = (float) (scale * 0.55);
    const auto halfWidth = (float) (iconSize.x * 0.5);
    const auto halfHeight = (float) (iconSize.y * 0.5);
    const auto tx = (float) microphone.x - scale * halfWidth;
    const auto ty = (float) (microphone.y - dy * 20 / AreaHeight - 10) - verticalScale * halfHeight - 10.0f;

    const auto shadowScale = 2.0f * scale;
    const auto sx = (float) microphone.x - shadowAnchorX * shadowScale;
    const auto sy = (float) drawnY (microphone.y) - shadowAnchorY * shadowScale;
    // The shadow is raised by 5 pixels at dy = 0 and by 1 pixel at dy = 40.
    const auto lift = (float) -(0.1 * (AreaHeight - dy) + 1.0);

    MicPlacement placement;
    // The rotation must come first, about the icon's own centre. Scaling then works from the
    // origin, and tx allows for the scaled half width, so the centre lands on microphone.x.
    placement.mIconTransform = juce::AffineTransform::rotation (angle, halfWidth, halfHeight)
                                   .scaled (scale)
                                   .translated (tx, ty);
    placement.mShadowBounds = { (int) sx,
                                (int) (sy + lift),
                                (int) ((float) shadowSize.x * shadowScale),
                                (int) ((float) shadowSize.y * shadowScale) };
    return placement;
}

int cabinetViewColumn (bool frontView, bool cabinetFlag)
{
    if (! frontView)
        return CabinetBackView;

    return cabinetFlag ? CabinetFlaggedFrontView : CabinetFrontView;
}

juce::Point<int> cabinetOrigin (juce::Point<int> componentSize, juce::Point<int> cabinetSize, int layoutCode)
{
    // Narrow single-speaker cabinets (1x12, 1x15, 1x18) sit a little further left.
    const bool narrow = layoutCode == 4 || layoutCode == 7 || layoutCode == 9;
    // The picture's bottom edge lies 40 pixels below the component's middle, whatever the
    // picture's height.
    return { 75 + (componentSize.x - cabinetSize.x) / 2 - (narrow ? 7 : 0),
             componentSize.y / 2 - cabinetSize.y + 40 };
}
} // namespace MicGeometry
