#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

/** The level display of the editor pages: a meter scale with one of ten bar pictures over it.
    Kind 4 is the compressor's gain-reduction meter, any other kind a level meter. */
class CorvaneVUMeter : public juce::Component
{
public:
    static constexpr int GainReductionKind = 4;

    explicit CorvaneVUMeter (int kind);

    /** Replaces the meter's scale, e.g. with a snapshot of the page behind it. */
    void setBackgroundImage (const juce::Image& image);

    /** The bar colours of a level meter: set 0, set 1, or set 2 for any other value. */
    void setImageSet (int set);

    /** Follows the device's level; repaints only when the picture changes. */
    void setLevel (float level);

    int getLevel() const { return mLevel; }
    int getKind() const { return mKind; }
    int getImageSet() const { return mImageSet; }

    void paint (juce::Graphics&) override;

private:
    void loadLevelBars();

    static constexpr int backgroundIndex = 10;

    int mImageIndex = -90; // the bar picture a level meter painted last
    std::array<juce::Image, 11> mImages;
    int mLevel;
    int mKind;
    bool mIsGainReduction;
    int mImageSet = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneVUMeter)
};
