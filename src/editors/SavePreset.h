#pragma once

#include "controls/CorvaneComboBox.h"
#include "controls/PageContext.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** The small dialog an editor page opens with its save button: the user names the edited preset
    and stores it in one of the device's 100 slots or in a preset file in the preset folder.

    It is a child of the page, not a window. After Save or Cancel it removes itself from the page
    and deletes itself once the click has been handled; a page that goes first deletes a dialog
    that is still its child (a closed one is no longer a child, and deletes itself). */
class SavePreset : public juce::Component,
                   public juce::Button::Listener
{
public:
    /** link: the page's, which every save into the device goes through. */
    SavePreset (const PageContext& context, const PageLink& link);
    ~SavePreset() override;

    /** A new dialog at its place on the page, shown on top of whatever is there. */
    static SavePreset* openOn (juce::Component& page, const PageContext& context, const PageLink& link);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The characters a preset name may hold, and the model's longest name. */
    static juce::String filterName (const juce::String& text, DeviceModel model);

    CorvaneComboBox mPresetComboBox { "Preset Combo Box" };
    bool mSaveToDevice = true;
    juce::TextEditor mTxtPreset { "mTxtPreset" };
    juce::Label mLblSaveTo { "new label", "SAVE PRESET TO :" };
    juce::Label mLblRename { "new label", "RENAME :" };
    juce::ImageButton mButtonSave { "mButtonSave" };
    juce::ImageButton mButtonCancel { "mButtonCancel" };
    juce::ImageButton mButtonSaveTarget { "mButtonSaveTarget" };

private:
    void preselect();
    void showTarget();
    /** False when there is no name to save under: the dialog then stays open. */
    bool save();
    void saveToDevice (const juce::String& name);
    void saveToFile (const juce::String& name);
    void close();

    PageContext mContext;
    PageLink mLink;
    DeviceModel mModel;
    juce::Image mBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePreset)
};
