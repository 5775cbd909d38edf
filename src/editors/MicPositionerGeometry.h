#pragma once

#include <array>
#include <juce_graphics/juce_graphics.h>

/** Where the microphone positioner puts things, in component pixels with y downwards.

    The microphone stands on a quadrilateral floor area in front of the cabinet: Distance moves
    it down (away from the cabinet), Center moves it left (away from the speaker's centre).
    The integer and single-precision steps are kept exactly as the device's editors have always
    computed them, so that a percentage always lands on the same pixel and back. */
namespace MicGeometry
{
constexpr int RightX = 198; // Center 0 %
constexpr int TopY = 129; // Distance 0 %
constexpr int BottomY = 169; // Distance 100 %
constexpr int TopWidth = 27;
constexpr int BottomWidth = 163;
constexpr int AreaHeight = 40;
constexpr int HitRadius = 50;

/** The placement area: right edge, then the slanted left edge from (171, 129) to (35, 169). */
constexpr std::array<juce::Point<int>, 4> Area { { { 198, 129 }, { 198, 169 }, { 35, 169 }, { 171, 129 } } };
/** The area grown by one pixel, for clicks. */
constexpr std::array<juce::Point<int>, 4> ClickArea { { { 199, 128 }, { 199, 170 }, { 34, 170 }, { 170, 128 } } };

/** The strip that holds every pixel a moving microphone can touch. */
inline const juce::Rectangle<int> RepaintArea { 0, 79, 223, 100 };

/** The floor strip picture's place: the bounding box of the area. */
constexpr juce::Point<int> FloorOrigin { 35, 129 };

struct Percentages
{
    int mDistance = 0;
    int mCenter = 0;
};

/** The microphone's point for whole percentages. */
juce::Point<int> positionForPercentages (Percentages percentages);

/** The percentages for a point, each clamped to 0..100. */
Percentages percentagesForPosition (juce::Point<int> position);

/** The x of the slanted left edge at a height (single precision: 170 at 129, 34 at 169). */
int edgeXAt (int y);

/** A dragged point held inside the area: y to the area's rows, x between the left edge and
    the right edge. */
juce::Point<int> clampToArea (juce::Point<int> position);

/** The height at which the icon of a microphone at y is drawn. */
int drawnY (int micY);

/** True when a press at point lies within the hit radius of the drawn microphone. */
bool hitsMicrophone (juce::Point<int> microphone, juce::Point<int> point);

/** Even-odd crossing test with the edges taken last-to-first, then in order. */
bool pointInQuad (const std::array<juce::Point<int>, 4>& quad, juce::Point<int> point);

/** True when a click at point may place the microphone. */
bool isInsideClickArea (juce::Point<int> point);

/** How the microphone icon and its shadow are placed for one microphone position. */
struct MicPlacement
{
    juce::AffineTransform mIconTransform;
    juce::Rectangle<int> mShadowBounds;
};

MicPlacement placeMicrophone (juce::Point<int> microphone,
                              int center,
                              juce::Point<int> iconSize,
                              juce::Point<int> shadowSize);

/** The column of the cabinet pictures for a view: back, front or the flagged front. */
int cabinetViewColumn (bool frontView, bool cabinetFlag);

/** The top left of the cabinet picture of a drawn size in a component of a size. */
juce::Point<int> cabinetOrigin (juce::Point<int> componentSize, juce::Point<int> cabinetSize, int layoutCode);
} // namespace MicGeometry
