#pragma once

#include "KS640ChannelRouting.h"
#include "KS640Strip.h"
#include "SidedEditorPage.h"
#include "controls/CorvaneVUMeter.h"
#include <array>

/** The editor page of a connected KS-640: two channels A and B edited one at a time with the
    same controls, the input and output levels and the strip of switches of both channels,
    solo, the link that edits both channels at once, and the second output's knobs that follow
    the output mode of the set-up, on a 950 x 419 page laid out by KS640Layout. */
class KS640Component : public SidedEditorPage
{
public:
    explicit KS640Component (const PageContext& context);
    ~KS640Component() override;

    /** A page row of the edited channel; rows 34 to 36 are channel A's levels and 75 to 77
        channel B's, whichever channel is edited. */
    float getParameter (int row) const override;
    void setParameter (int row, float value) override;

    /** A page row of a channel (the edited one, A or B) as the page shows it. */
    float getParameter (KS640Channel channel, int n) const;
    /** Sends a page row of a channel; while linked, a channel row goes to both channels. */
    void setParameter (int n, float value, KS640Channel channel);
    /** Copies the edited channel onto the other, row by row. */
    void linkChannels();

    CorvaneToggleButton& getChannelButton (KS640StripKind kind, int channel) const;
    CorvaneToggleButton& getLinkSwitch() const { return *mLinkSwitch; }
    /** A level meter by kind (0 A input, 1 B input, 2 A output, 3 B output). */
    CorvaneVUMeter& getLevelMeter (int kind) const { return *mLevelMeters[(size_t) kind]; }
    CorvaneVUMeter& getGainReductionMeter() const { return *mGainReductionMeter; }

    /** One tick of the refresh (timer 0). */
    void refresh();

    void setButtonImages (CorvaneToggleButton& button) override;
    void timerCallback (int timerId) override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    juce::Rectangle<int> getSideZone (int side) const override;
    void updateMixingVeil() override;
    void refreshMeters() override;
    void sendLoadedPreset (const PresetBlock& block, const juce::String& name, DeviceWriter& writer) override;
    bool isRoutedPercent() const override;
    void otherButtonClicked (juce::Button& button) override;

private:
    void createChannelStrips();
    void createMeters();
    void layOutControls();
    void stripButtonClicked (KS640StripKind kind, int channel, bool on);
    void refreshRouting();
    void refreshSecondOutput (int outputMode);
    void refreshChannelStrips();
    void paintRouting (juce::Graphics& g) const;
    void paintLevels (juce::Graphics& g) const;

    std::array<std::array<CorvaneToggleButton*, KS640StripKindCount>, SideCount> mChannelButtons {};
    CorvaneToggleButton* mLinkSwitch = nullptr;
    std::array<CorvaneVUMeter*, 4> mLevelMeters {};
    CorvaneVUMeter* mGainReductionMeter = nullptr;
    int mLastOutputMode = 1;
    int mLastInputRouting = 0;

    juce::Image mBackground, mUnderlay, mCover;
    std::array<juce::Image, 2> mFrontBackPictures, mEqPictures;
    ColumnPictures mColumn;
    std::array<juce::Image, CorvaneStateButton::MaximumImages> mComparePictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KS640Component)
};
