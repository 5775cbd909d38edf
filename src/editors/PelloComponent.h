#pragma once

#include "EditorPage.h"
#include "controls/CorvaneVUMeter.h"
#include "controls/HideComponent.h"
#include "device/DeviceRecords.h"
#include <array>

/** The editor page of a Pello or an Orlo (the Orlo's adds its logo). Besides the editor
    conventions it knows the cabinet sources (the device's factory cabinets by instrument, four
    user banks, and a preview of impulse files of the computer sent to the device's preview
    place), re-sends a previewed cabinet when the microphone or the front/back side changes,
    loads a preset file into the device's edit buffer and shows two level meters. */
class PelloComponent : public EditorPage,
                       public juce::Timer
{
public:
    explicit PelloComponent (const PageContext& context);
    ~PelloComponent() override;

    float getParameter (int parameter) const override;
    void setParameter (int parameter, float value) override;
    void setButtonImages (CorvaneToggleButton& button) override;

    /** Refills the cabinet list for a source: device lists in device mode, local files in
        preview mode; selection is the id to select - 1 in device mode (-1: none). */
    void refreshCabinetList (int source, bool noNotify, int selection);
    /** Passes the shown cabinet's record to the positioner. */
    void updateMicPositionerCabinet();

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int SourceCount = 7;
    static constexpr int UserSourceButton = 6; // "User Select": counts as source 2

    CorvaneToggleButton* getSourceButton (int cabType) const;
    juce::Button& getPreviewSendButton() { return mPreviewSendButton; }
    CorvaneVUMeter& getMeter (int index) { return index == 0 ? *mInputMeter : *mOutputMeter; }
    HideComponent& getVeil (int index) { return *mVeils[(size_t) index]; }
    int getCabinetSource() const { return mCabinetSource; }
    bool isPreviewActive() const { return mPreviewActive; }
    const juce::File& getPreviewFile() const { return mPreviewFile; }

    enum VeilIndex
    {
        PowerAmpVeil = 0,
        PentodeVeil = 1,
        MicVeil = 2,
        EqVeil = 3
    };

protected:
    void parameterToggleClicked (int parameter, CorvaneToggleButton& toggle) override;
    void parameterListChosen (int parameter, juce::ComboBox& box) override;
    void otherButtonClicked (juce::Button& button) override;
    void sendLoadedPreset (const PresetBlock& block, const juce::String& name, DeviceWriter& writer) override;

private:
    void createControls();
    void createSourceButtons();
    void loadBackground();

    void refreshPreviewButtons();
    void refreshSourceRow();
    void refreshSlotRow();
    void refreshBankRow (int bank);
    void refreshMicrophoneRow();
    void refreshFrontBackRow();
    /** A preview the device started: its files are listed, nothing is sent. */
    void showDevicePreview (int value);
    void refreshMeters();
    void updateSections();
    void repaintPositionerArea();

    void previewSwitchClicked (bool on);
    void sourceClicked (int cabType);
    void frontBackClicked (CorvaneToggleButton& toggle);
    void cabinetChosen (juce::ComboBox& box);
    void microphoneChosen (juce::ComboBox& box);
    /** Sends the file chosen in the preview list to the device's preview place. */
    void previewChosenFile (const juce::String& text);
    /** Sends the previewed factory cabinet again with the page's microphone and side. */
    void resendPreviewedCabinet();
    void showSource (int source);
    void clickSourceLater (int cabType);

    bool isPreviewMode() const;
    int slotValue() const; // the factory slot the device plays, -1 when out of the list
    int bankEntryValue (int bank) const; // the entry of user bank 1..4, -1 when out of the bank
    int selectedMicrophone() const;
    bool isFrontSelected() const;
    juce::String selectedCabinetName() const;
    juce::File factoryCabinetFile (const juce::String& name) const;
    const ImpulseRecord* findSlotRecord (int slot) const;

    CorvaneComboBox* mPowerAmpBox = nullptr;
    CorvaneComboBox* mCabinetBox = nullptr;
    CorvaneComboBox* mMicBox = nullptr;
    std::array<CorvaneToggleButton*, SourceCount> mSourceButtons {};
    juce::ImageButton mPreviewSendButton { "Preview Send Button" };
    std::array<std::unique_ptr<HideComponent>, 4> mVeils;
    std::unique_ptr<CorvaneVUMeter> mInputMeter, mOutputMeter;
    std::array<std::unique_ptr<juce::Component>, 3> mWheelCatchers;
    juce::TooltipWindow mTooltipWindow { this };

    juce::Image mBackground, mOverlay;
    juce::Path mOutline;
    std::array<juce::String, SourceCount> mCabinetItemText;
    juce::File mPreviewFile;

    // What the device lists were last filled from, so that a refresh refills only on a change.
    std::array<ImpulseRecord, CabinetSlotCount> mListedSlots {};
    std::array<UserImpulseRecord, UserBankSize> mListedBank {};
    int mHandledDeviceValue = -2;

    bool mPreviewActive = false;
    bool mEqModeShown = false;
    int mListedSource = -1;
    int mCabinetSource = 0;
    int mPreviewSource = 0;
    int mSourceBeforePreview = 0;
    int mLastSourceValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelloComponent)
};
