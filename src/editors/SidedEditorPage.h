#pragma once

#include "CabinetSources.h"
#include "CompareHold.h"
#include "EditorPage.h"
#include "SidedTransforms.h"
#include "controls/CorvaneStateButton.h"
#include "controls/CorvaneVUMeter.h"
#include "controls/HideComponent.h"

/** What the HR-310 and KS-640 editor pages share on top of the editor conventions, driven by
    their row table (SidedRows): two sides (the HR-310's cabinet-and-microphone sides, the
    KS-640's channels) edited one at a time with the same controls, the device transforms, the
    cabinet sources and their list, the equaliser's on/off memory, compare and hold-store, the
    veils over the sections that are switched off, the four side labels, side selection by
    click and arrow keys, and the 50 ms and 300 ms timers.

    A page builds its parameter controls (createParameterControls), then createSidedControls,
    lays everything out, and starts the timers with startTimers. It paints itself, places the
    side click zones and the mixing veil, and feeds its meters. */
class SidedEditorPage : public EditorPage,
                        public juce::MultiTimer,
                        public juce::KeyListener
{
public:
    enum TimerId
    {
        RefreshTimer = 0,
        CompareTimer = 1
    };
    static constexpr int CompareIntervalMs = 300;
    static constexpr int SideCount = 2;

    /** The translucent veils, each over a section whose switch is off. */
    enum Veil
    {
        PowerAmpVeil,
        PresenceVeil,
        MixingVeil,
        LowCutVeil,
        EqVeil,
        ExciterVeil,
        CompressorVeil,
        EffectsVeil,
        EffectsSwitchVeil, // the area of the switch the effects switch also turns off
        VeilCount
    };

    /** The four labels in the display face: cabinet and microphone of each side. */
    enum SideLabel
    {
        CabinetLabelA,
        MicrophoneLabelA,
        CabinetLabelB,
        MicrophoneLabelB,
        SideLabelCount
    };

    static constexpr float VeilAlpha = 0.5f;
    static constexpr float LabelHeight = 10.0f;
    static constexpr float LabelMinimumScale = 0.85f;
    /** Power-amp models below this are the single-ended ones, which have no presence. */
    static constexpr int FirstModelWithPresence = 4;

    ~SidedEditorPage() override;

    //==============================================================================
    /** The edited side's value of a page row, as the page shows it. */
    float getParameter (int row) const override;
    /** Sends a page value of a page row for the edited side. */
    void setParameter (int row, float value) override;
    /** The same for a given side (0 A, 1 B). */
    float getParameterOnSide (int row, int side) const;
    void setParameterOnSide (int row, float value, int side);

    int getEditedSide() const { return mEditedSide; }
    /** Makes a side the edited one; the next refresh moves the controls to its values. */
    void selectSide (int side);

    /** Refills the cabinet list with a category's entries and selects id select + 1 (-1:
        nothing); notifies the list's listener unless dontNotify is set. */
    void refreshCabinetList (int category, bool dontNotify, int select);
    /** Tells the positioner the layout of the side's factory cabinet, then repaints. */
    void updateMicPositionerCabinet();

    int getCabinetSource() const { return mCabinetSource; }
    int getListedCategory() const { return mListedCategory; }
    int getCompareState() const { return mCompare.getState(); }

    juce::ComboBox* getCabinetList() const { return mCabinetList; }
    juce::ComboBox* getMicrophoneList() const { return mMicrophoneList; }
    CorvaneToggleButton* getSourceButton (int index) const { return mSourceButtons[(size_t) index]; }
    CorvaneStateButton* getCompareButton() const { return mCompareButton; }
    juce::Label* getSideLabel (int label) const { return mSideLabels[(size_t) label]; }
    HideComponent* getVeil (int veil) const { return mVeils[(size_t) veil]; }

    //==============================================================================
    void timerCallback (int timerId) override;
    void mouseDown (const juce::MouseEvent&) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;
    void buttonStateChanged (juce::Button*) override;

protected:
    SidedEditorPage (const PageContext& context, DeviceModel model);

    //==============================================================================
    // Building

    /** Everything both pages build beyond their parameter controls: the lists' items, the
        source and compare buttons, wheel catchers, labels, veils and the common buttons. Call
        after createParameterControls; compareImages are the four states' pictures. */
    void createSidedControls (const juce::Image* compareImages);
    /** The catchers over the power-amp, cabinet and microphone pictures. */
    juce::Component* getWheelCatcher (int index) const { return mWheelCatchers[(size_t) index]; }
    /** Puts the veils over everything built so far and the switches over their veils, then
        starts the timers and takes the arrow keys: the page's last building step. */
    void startTimers();

    //==============================================================================
    // What each page adds

    /** The area whose click selects a side, in page pixels. */
    virtual juce::Rectangle<int> getSideZone (int side) const = 0;
    /** Shows or hides the mixing veil and sets its reach. */
    virtual void updateMixingVeil() = 0;
    /** The meters follow the device's status values. */
    virtual void refreshMeters() = 0;
    /** The refresh rule of one row; the default applies the rules both pages share. */
    virtual void refreshRow (int row);
    /** Whether the model's routed percentage rows are in percent now (the KS-640's second
        output). */
    virtual bool isRoutedPercent() const { return false; }

    //==============================================================================
    // Hooks of the editor conventions
    void parameterToggleClicked (int row, CorvaneToggleButton& toggle) override;
    void parameterListChosen (int row, juce::ComboBox& box) override;
    void otherButtonClicked (juce::Button& button) override;

    /** One 50 ms tick: the preset triggers, every row, meters, veils, labels, the hold. */
    void refreshTick();
    /** The rows and the model whose numbers they are. */
    const SidedRows& getRows() const { return mRows; }
    /** The slots and user bank 1 the page lists, as the reader last completed them. */
    CabinetSources::CabinetSlots getCabinetSlots() const;
    CabinetSources::UserBank getUserBank1() const;
    bool isCabinetListEmpty() const { return mCabinetList == nullptr || mCabinetList->getNumItems() == 0; }
    /** The mixing switch is on (its stored value 0.5 or more). */
    bool isSwitchOn (int row) const { return getParameter (row) >= 0.5f; }
    /** The equaliser-mode switch state last painted. */
    bool mPaintedEqSwitch = false;
    /** The mode a side's equaliser is switched on in (0 guitar, 1 bass): the mode the device
        held while it was last on. Every way of switching it on uses it. */
    int getEqReturnMode (int side);

    //==============================================================================
    // Painting what both pages show alike

    /** The pictures of the power-amp and cabinet columns, and where they go. */
    struct ColumnPictures
    {
        std::array<juce::Image, 2> mCharacter; // by the character switch: off, on
        juce::Rectangle<int> mCharacterPlace;
        juce::Rectangle<int> mPowerAmpPlace; // the power-amp model's picture, scaled to fit
        std::array<juce::Image, 3> mSourcePanels; // no source, factory, user
        juce::Rectangle<int> mSourcePanelPlace;
        juce::Image mCabinetPlaceholder;
        juce::Rectangle<int> mCabinetPlace; // also the factory cabinet's picture
        juce::Image mUserImpulse;
        juce::Rectangle<int> mUserImpulsePlace;
        juce::Rectangle<int> mMicrophonePlace;
        juce::Image mPositionerPlaceholder; // where the positioner stands while it is hidden
    };

    void paintPowerAmp (juce::Graphics&, const ColumnPictures&) const;
    void paintCabinetAndMicrophone (juce::Graphics&, const ColumnPictures&) const;
    /** The sides' frames, the edited side's red. */
    void paintSideFrames (juce::Graphics&, juce::Rectangle<int> frameA, juce::Rectangle<int> frameB) const;
    /** Level meters draw over a copy of the page under them, so a level change repaints only
        the meter. */
    void giveMetersPageBackground (std::initializer_list<CorvaneVUMeter*> meters);

    static constexpr float SideFrameCorner = 15.75f;
    static constexpr float SideFrameLine = 1.5f;

private:
    /** Whether the page paints what tells a switch's position beyond the switch itself. */
    bool paintsPosition (int row) const;
    void sendWrite (const DeviceWrite& write);
    void followCabinetRow();
    void followSourceRow();
    void followCompareRow();
    void refreshEqModeRow();
    void followEqMode (int side);
    void chooseSource (int cabType);
    void showSourceButtons();
    void cabinetChosen (juce::ComboBox& box);
    void microphoneChosen (juce::ComboBox& box);
    void compareClicked();
    void holdTick();
    void stackVeils();
    void updateVeils();
    void updateCabinetViews();
    void updateSideLabels();
    void showCompareState();

    const SidedRows& mRows;
    SidedTransforms mTransforms;
    int mEditedSide = 0;

    int mCabinetSource = CabinetSources::Guitar;
    int mListedCategory = -1;
    int mLastSourceValue = 0;
    std::array<juce::String, 3> mCabinetSelections;

    std::array<int, SideCount> mEqReturnModes {};

    CompareHold mCompare;
    CorvaneStateButton* mCompareButton = nullptr;
    std::array<CorvaneToggleButton*, 3> mSourceButtons {};
    std::array<juce::Component*, 3> mWheelCatchers {};
    CorvaneComboBox* mCabinetList = nullptr;
    CorvaneComboBox* mMicrophoneList = nullptr;
    std::array<juce::Label*, SideLabelCount> mSideLabels {};
    std::array<HideComponent*, VeilCount> mVeils {};
    std::unique_ptr<juce::TooltipWindow> mTooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidedEditorPage)
};
