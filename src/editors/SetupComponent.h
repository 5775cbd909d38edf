#pragma once

#include "SetupRows.h"
#include "controls/CorvaneComboBox.h"
#include "controls/PageContext.h"
#include <array>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/** The set-up page ("SETUP MANAGER") of every model: who the device is, and its set-up choices
    (MIDI, inputs and outputs, clocking, latency, fan, brightness, the Orlo's switch actions).
    It keeps no values: every 50 ms it shows the edit buffer's values without notification, and
    it sends each choice the user makes at once. Its layout and rows come from SetupRows. */
class SetupComponent : public juce::Component,
                       public juce::Timer,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::Slider::Listener
{
public:
    explicit SetupComponent (const PageContext& context);
    ~SetupComponent() override;

    /** Shows the rows of the connected model and takes the size of its background. */
    void configureForModel();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;

    juce::ComboBox& getChoice (SetupRow row);
    juce::Label& getCaption (SetupRow row);
    /** The value label of an information row (serial, firmware, device ID, temperature). */
    juce::Label& getValueLabel (SetupRow row);
    juce::Slider& getBrightnessSlider() { return mBrightness; }
    juce::Button& getQuitButton() { return mQuitButton; }
    /** The routing pictures painted now (KS-640), in drawing order; empty on other models. */
    juce::StringArray getShownRoutingPictures() const { return mShownRouting; }

    static constexpr int RefreshIntervalMs = 50;

private:
    DeviceModel currentModel() const;
    void fillChoice (SetupRow row, DeviceModel model);
    void refreshLabels (const CentralModel& central, DeviceModel model);
    /** Whether a routing row changed. */
    bool refreshChoices (DeviceModel model);
    void refreshBrightness (DeviceModel model);
    void send (int parameter, int value);
    bool isRoutingRow (SetupRow row) const;

    PageContext mContext;
    PageLink mLink; // every choice is sent through it: nothing once the device has gone
    std::array<std::unique_ptr<juce::Label>, SetupRowCount> mCaptions;
    std::array<std::unique_ptr<juce::Label>, SetupRowCount> mValues; // information rows only
    std::array<std::unique_ptr<CorvaneComboBox>, SetupChoiceCount> mChoices;
    juce::Slider mBrightness { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::ImageButton mQuitButton { "Quit Button" };
    juce::Image mBackground;
    std::vector<juce::Rectangle<float>> mFrames;
    juce::StringArray mShownRouting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetupComponent)
};
