/*
 * Draws a meter as a background picture with a bar picture on top, the kind given at construction
 * choosing between gain reduction and level. setLevel moves the stored level towards its target
 * and decides whether to repaint; paint turns that level into a bar index. Slots 0 to 9 of the
 * picture array hold the bars and slot 10 the background.
 */
#include "CorvaneVUMeter.h"
#include "VUMeterLevels.h"
#include "EmbeddedImageLoading.h"

namespace
{
juce::Image loadPicture (const juce::String& name)
{
    return loadEmbeddedImage (getEmbeddedPicture (name.toRawUTF8()));
}
} // namespace

CorvaneVUMeter::CorvaneVUMeter (int kind)
    : mLevel (VUMeterLevels::SilentLevel),
      mKind (kind),
      mIsGainReduction (kind == GainReductionKind)
{
    // An opaque component gets nothing painted behind it, so the background picture has to cover
    // the whole meter.
    setOpaque (true);

    if (mIsGainReduction)
    {
        for (int bar = 0; bar < backgroundIndex; ++bar)
            mImages[(size_t) bar] = loadPicture ("vu_gain_reduction_bar_" + juce::String (bar));

        mImages[backgroundIndex] = loadPicture ("vu_gain_reduction_background");
    }
    else
    {
        mImages[backgroundIndex] = loadPicture ("vu_level_background");
        loadLevelBars();
    }
}

void CorvaneVUMeter::setBackgroundImage (const juce::Image& image)
{
    mImages[backgroundIndex] = image;
    repaint();
}

void CorvaneVUMeter::setImageSet (int set)
{
    mImageSet = VUMeterLevels::imageSetFor (set);

    // The gain-reduction meter has bars of its own shape and size.
    if (! mIsGainReduction)
        loadLevelBars();
}

void CorvaneVUMeter::setLevel (float level)
{
    const int target = VUMeterLevels::targetLevel (level);

    if (target == mLevel)
        return;

    mLevel = VUMeterLevels::nextLevel (mLevel, target);

    // A level meter skips the repaint while the new level maps to the bar painted last. The
    // gain-reduction path of paint never updates mImageIndex, so that meter repaints on each
    // change of level.
    if (mIsGainReduction || VUMeterLevels::levelBar (mLevel) != mImageIndex)
        repaint();
}

void CorvaneVUMeter::paint (juce::Graphics& g)
{
    g.drawImageAt (mImages[backgroundIndex], 0, 0);

    if (mIsGainReduction)
    {
        const int bar = VUMeterLevels::gainReductionBar (mLevel);

        if (bar >= 0)
            g.drawImageAt (mImages[(size_t) bar], 0, 0);

        return;
    }

    const int bar = VUMeterLevels::levelBar (mLevel);
    g.drawImageAt (mImages[(size_t) bar], 0, 0);

    // Full scale shows two pictures: its own bar, then the one below it drawn over that.
    if (bar == VUMeterLevels::FullScaleBar)
        g.drawImageAt (mImages[VUMeterLevels::FullScaleBar - 1], 0, 0);

    mImageIndex = bar;
}

void CorvaneVUMeter::loadLevelBars()
{
    // Set 2 shows the pictures of set 1.
    const juce::String prefix = mImageSet == 0 ? "vu_level_set0_bar_" : "vu_level_set1_bar_";

    for (int bar = 0; bar < backgroundIndex; ++bar)
        mImages[(size_t) bar] = loadPicture (prefix + juce::String (bar));

    repaint();
}
