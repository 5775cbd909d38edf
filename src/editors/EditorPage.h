#pragma once

#include "EditorProperties.h"
#include "MicPositioner.h"
#include "controls/CorvaneComboBox.h"
#include "controls/CorvaneSlider.h"
#include "controls/CorvaneToggleButton.h"
#include "controls/PageContext.h"
#include "controls/PresetListRefresher.h"
#include "data/ModelProfile.h"
#include "data/ParameterTables.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

class PresetBlock;

/** What the three editor pages share: every parameter control is registered by its parameter
    number and tagged with named properties; one handler per kind of event dispatches on them;
    the refresh moves the controls to the edit buffer's values without notifying anybody; the
    preset combo lists the device's presets or the preset files; the page, folder, save, mute
    and stepper buttons behave alike on every page.

    A page derives from it, builds its controls with the add... calls and createParameterControls,
    runs the refresh from its own timer (refreshPresetTriggers, refreshControl for each row,
    refreshMute) and overrides the hooks where it differs. */
class EditorPage : public juce::Component,
                   public juce::Slider::Listener,
                   public juce::Button::Listener,
                   public juce::ComboBox::Listener,
                   public PresetListRefresher
{
public:
    /** How the preset combo follows the device. */
    enum class PresetTriggers
    {
        SelectionGate, // the Pello page: refills only while mPresetSelectionChanged is set
        TargetToggle // the HR-310 and KS-640 pages: refills while the device target is chosen
    };

    enum class ControlKind
    {
        Slider,
        Toggle,
        List, // items of id = value + 1
        PresetCombo
    };

    /** One parameter control of a page's table. */
    struct ControlRow
    {
        int mParameter = 0;
        const char* mName = "";
        ControlKind mKind = ControlKind::Slider;
    };

    /** The six stepper buttons, by their "Arrow" value. */
    enum Arrow
    {
        PowerAmpPrevious = 0,
        PowerAmpNext = 1,
        CabinetPrevious = 2,
        CabinetNext = 3,
        MicrophonePrevious = 4,
        MicrophoneNext = 5
    };
    static constexpr int ArrowCount = 6;

    static constexpr int RefreshIntervalMs = 50;
    static constexpr int ListModelCount = 8; // power-amp models and microphones

    ~EditorPage() override;

    //==============================================================================
    /** The stored value of a parameter as the page shows it (-1: none yet). */
    virtual float getParameter (int parameter) const;
    /** Sends a value of the page's form; the writer drops it when it equals the stored one. */
    virtual void setParameter (int parameter, float value);

    /** Refills the preset combo from the device's names or from the preset folder. */
    void refreshPresetList() override;

    /** Gives a switch or button its off, on and pressed pictures by its properties. */
    virtual void setButtonImages (CorvaneToggleButton& button) = 0;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    /** The control of a parameter, or null. */
    juce::Component* getControl (int parameter) const;
    CorvaneSlider* getSlider (int parameter) const;
    CorvaneToggleButton* getToggle (int parameter) const;
    CorvaneComboBox* getList (int parameter) const;
    CorvaneComboBox* getPresetCombo() const { return mPresetCombo; }
    CorvaneToggleButton* getPresetTargetButton() const { return mPresetTargetButton; }
    CorvaneToggleButton* getSaveButton() const { return mSaveButton; }
    CorvaneToggleButton* getMuteButton() const { return mMuteButton; }
    CorvaneToggleButton* getStepper (int arrow) const;
    /** The button carrying a property (the first one built with it), or null. */
    juce::Button* findButton (const char* property) const;
    MicPositioner* getMicPositioner() const { return mMicPositioner.get(); }
    const juce::String& getChosenPresetFile() const { return mChosenPresetFile; }
    /** The preset-dialogs still open on the page, lowest first. */
    juce::Array<juce::Component*> getOpenSaveDialogs() const;

    DeviceModel getPageModel() const { return mPageModel; }
    const ModelProfile& getProfile() const { return getModelProfile (mPageModel); }

protected:
    /** pageModel: the model whose numbers the page uses (the Pello for the Orlo too). */
    EditorPage (const PageContext& context, DeviceModel pageModel, PresetTriggers triggers);

    //==============================================================================
    // Building

    /** Creates the controls of the rows, registers them under their numbers and sets them up
        by kind: sliders take range, step, default and unit from the parameter's row, toggles
        their pictures, lists the list look. The page lays them out. */
    void createParameterControls (const ControlRow* rows, int count);
    /** Puts every knob's value box under it: wide for the parameters isWide picks (levels
        in dB), typed into unless readOnly. */
    void setValueBoxes (bool readOnly, const std::function<bool (int parameter)>& isWide);
    /** Fills a list with names, id = position + 1. */
    static void fillList (juce::ComboBox& box, const juce::StringArray& names);
    /** A list combo that is not a parameter control (the page handles it itself). */
    CorvaneComboBox& addListCombo (const juce::String& name);
    /** A toggle button owned by the page, with a property set to value and its pictures. */
    CorvaneToggleButton& addButton (const juce::String& name, const char* property, int value = 1);
    /** The preset-target toggle, the save, page and folder buttons, the mute button (unless
        the page keeps mute among its parameter controls) and the six steppers. */
    void createCommonButtons (bool withMuteButton);
    /** The positioner, at the page's Distance and Center knobs when they exist already. */
    MicPositioner& createMicPositioner();
    /** The lists the steppers step (any may be null). */
    void setStepperLists (juce::ComboBox* powerAmp, juce::ComboBox* cabinet, juce::ComboBox* microphone);
    /** Takes a child the page builds itself (veils, meters, image buttons) into its ownership. */
    template <typename ComponentType>
    ComponentType& own (std::unique_ptr<ComponentType> component)
    {
        auto& added = *component;
        addAndMakeVisible (added);
        mOwned.push_back (std::move (component));
        return added;
    }

    /** Row of the parameter's range and unit; an empty row when the table has none. */
    virtual const ParameterRow& getRowOfParameter (int parameter) const;

    //==============================================================================
    // Refresh, called from the page's timer

    /** The connected model is the page's own and the program is not quitting. */
    bool isRefreshAllowed() const;
    /** The triggers that refill the preset list (run first on every tick). */
    void refreshPresetTriggers();
    /** The common rule for a parameter's control: true when it changed what the control
        shows (false too when the parameter has no control). */
    bool refreshControl (int parameter);
    bool refreshSlider (int parameter);
    bool refreshToggle (int parameter);
    bool refreshList (int parameter);
    void refreshMute();
    /** The value label's countdown for one knob: shown values hide after 15 ticks. */
    static void countDownValueShown (CorvaneSlider& slider);

    //==============================================================================
    // Hooks

    /** A toggle with a parameter number was clicked: sends its state, then repaints. */
    virtual void parameterToggleClicked (int parameter, CorvaneToggleButton& toggle);
    /** A list with a parameter number chose an item (id not 0): sends id - 1. */
    virtual void parameterListChosen (int parameter, juce::ComboBox& box);
    /** A list the page handles itself (not a parameter control) changed. */
    virtual void otherListChanged (juce::ComboBox&) {}
    /** A button with none of the common properties was clicked (cabinet sources, compare...). */
    virtual void otherButtonClicked (juce::Button&) {}
    /** A device preset was chosen in the combo: the Pello page sends the current-preset
        parameter, the other pages turn it into their preset-select command. */
    virtual void presetChosenOnDevice (int slot);
    /** Sends a preset read from a file to the device's edit buffer, in the model's transfer. */
    virtual void sendLoadedPreset (const PresetBlock& block, const juce::String& name, DeviceWriter& writer) = 0;

    /** Takes the preset target (the device's presets or the preset files) and refills the list. */
    void applyPresetTarget (bool device);

    //==============================================================================
    PageContext mContext;
    /** Everything the page sends goes through it: nothing once its device has gone. */
    PageLink mLink;
    std::unique_ptr<MicPositioner> mMicPositioner;
    juce::String mChosenPresetFile;

private:
    void registerControl (int parameter, std::unique_ptr<juce::Component> control);
    /** Distance and Center knobs place the positioner's microphone. */
    void moveMicrophone (int parameter, const juce::Slider& knob);
    void setUpListLook (juce::ComboBox& box);
    void fillDevicePresets (juce::ComboBox& box);
    void fillPresetFiles (juce::ComboBox& box);
    void presetComboChanged (juce::ComboBox& box);
    /** Loads the file the box names and sends it to the edit buffer; a file that cannot be
        read, or holds a value the page's device cannot take, is reported in a message box. */
    void presetFileChosen (juce::ComboBox& box);
    /** Selects the file last loaded from the list, or nothing, without notification. */
    void selectChosenPresetFile (juce::ComboBox& box);
    /** Puts what the loaded preset set into the edit buffer's store, as the device holds it. */
    void storeSentPreset();
    void step (int arrow);
    void muteClicked();
    void presetTargetClicked();
    bool handleCommonButton (juce::Button& button);

    DeviceModel mPageModel;
    PresetTriggers mTriggers;
    std::vector<std::unique_ptr<juce::Component>> mControlStore; // by parameter number
    std::vector<juce::Component*> mControls;
    std::vector<CorvaneEditorComponent*> mControlEditors;
    std::vector<std::unique_ptr<juce::Component>> mOwned;
    std::unique_ptr<PresetBlock> mPresetBlock; // the preset file last read
    CorvaneComboBox* mPresetCombo = nullptr;
    CorvaneToggleButton* mPresetTargetButton = nullptr;
    CorvaneToggleButton* mSaveButton = nullptr;
    CorvaneToggleButton* mMuteButton = nullptr;
    std::array<CorvaneToggleButton*, ArrowCount> mSteppers {};
    juce::ComboBox* mPowerAmpList = nullptr;
    juce::ComboBox* mCabinetList = nullptr;
    juce::ComboBox* mMicrophoneList = nullptr;
    int mListedPreset = -2; // the current-preset value the list was filled for
    bool mPresetListSettled = false; // refilled, and nothing asked for it since

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPage)
};
