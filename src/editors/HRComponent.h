#pragma once

#include "SidedEditorPage.h"
#include "controls/CorvaneVUMeter.h"

/** The editor page of a connected HR-310: power amp, two cabinet-and-microphone sides A and B
    edited one at a time, low cut, equaliser, exciter, compressor, levels and balance, compare
    and hold-store, on a 950 x 419 page laid out by HRLayout. */
class HRComponent : public SidedEditorPage
{
public:
    explicit HRComponent (const PageContext& context);
    ~HRComponent() override;

    /** Which part of the mixing row the mixing veil covers. */
    enum class MixingReach
    {
        Hidden,
        FirstFour, // Distance, Center, FrontBack and Selvo
        AllFive, // and Overload
        OverloadOnly,
        AsBefore // shown, with the reach it had last
    };

    CorvaneVUMeter* getMeter (int index) const { return mMeters[(size_t) index]; }

    void setButtonImages (CorvaneToggleButton& button) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int MeterCount = 3;

protected:
    juce::Rectangle<int> getSideZone (int side) const override;
    void updateMixingVeil() override;
    void refreshMeters() override;
    void sendLoadedPreset (const PresetBlock& block, const juce::String& name, DeviceWriter& writer) override;

private:
    void loadBackground();
    void layOutControls();
    MixingReach decideMixingReach() const;
    void paintSections (juce::Graphics&);

    juce::Image mBackground, mUnderlay, mLevelsPlate, mStagePlate, mLowCutPlate, mExciterPlate, mCompressorPlate;
    std::array<juce::Image, 2> mEqPictures;
    ColumnPictures mColumn;
    std::array<juce::Image, CorvaneStateButton::MaximumImages> mComparePictures;
    std::array<CorvaneVUMeter*, MeterCount> mMeters {};
    juce::Path mOutline;
    MixingReach mLastMixingReach = MixingReach::AllFive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HRComponent)
};
