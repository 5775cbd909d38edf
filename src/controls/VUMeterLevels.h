#pragma once

/** How the VU meters turn the device's levels into bar pictures: whole decibels, 0 at full
    scale. The shown level rises at once and falls in steps, so short peaks stay readable. */
namespace VUMeterLevels
{
/** The level before any input: below every bar. */
constexpr int SilentLevel = -96;
/** The picture index that stands for the background alone. */
constexpr int NoBar = 10;
/** The bar of a level meter at full scale; the bar below it is drawn over it. */
constexpr int FullScaleBar = 9;

/** The target for a level from the device: -|level|, truncated toward zero. */
int targetLevel (float level);

/** The shown level after one update: a higher target at once, else a fall of 1 dB above
    -9 dB, of 3 dB from -9 down to -59 dB, and none at -60 dB or lower. */
int nextLevel (int shownLevel, int target);

/** The bar picture of a level meter, NoBar below -36 dB. */
int levelBar (int level);

/** The bar picture of a gain-reduction meter, -1 (none) at -1 dB and above. */
int gainReductionBar (int level);

/** The bar set a level meter uses: 0, 1, or 2 for any other value. */
int imageSetFor (int set);
} // namespace VUMeterLevels
