#include "VUMeterLevels.h"
#include <array>
#include <cmath>

namespace VUMeterLevels
{
namespace
{
    /** The lowest level (inclusive) of each bar, from the first bar up. */
    constexpr std::array<int, 10> levelBarFloors { -36, -30, -24, -18, -15, -12, -9, -6, -3, 0 };
    constexpr std::array<int, 10> gainReductionBarCeilings { -2, -4, -6, -8, -10, -12, -15, -18, -24, -30 };

    // Far below anything a meter shows; keeps the conversion to int defined for any float.
    constexpr float lowestLevel = 1000.0f;
} // namespace

int targetLevel (float level)
{
    const float magnitude = std::abs (level);
    return magnitude < lowestLevel ? -(int) magnitude : -(int) lowestLevel;
}

int nextLevel (int shownLevel, int target)
{
    if (target >= shownLevel)
        return target;

    if (shownLevel > -9)
        return shownLevel - 1;

    if (shownLevel > -60)
        return shownLevel - 3;

    return shownLevel;
}

int levelBar (int level)
{
    for (int bar = FullScaleBar; bar >= 0; --bar)
        if (level >= levelBarFloors[(size_t) bar])
            return bar;

    return NoBar;
}

int gainReductionBar (int level)
{
    int bar = -1;

    for (int i = 0; i < (int) gainReductionBarCeilings.size(); ++i)
        if (level <= gainReductionBarCeilings[(size_t) i])
            bar = i;

    return bar;
}

int imageSetFor (int set)
{
    return set == 0 || set == 1 ? set : 2;
}
} // namespace VUMeterLevels
