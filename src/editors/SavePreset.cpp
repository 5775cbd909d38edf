/*
 * Lets the user name the edited preset and store it in a device slot or in a file. The constructor
 * reads the connected model once, fills the slot list and the name field from the device's current
 * preset, and sets its size last, so that resized() finds the controls ready. A click on Save runs
 * the text through filterName() and hands it to saveToDevice() or saveToFile(), depending on
 * mSaveToDevice; an empty name keeps the dialog open. Device saves become commands queued on the
 * link's writer, while a failed file save is reported later through the message service. Closing
 * detaches the dialog from the page and deletes it asynchronously.
 */
#include "SavePreset.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/MessageService.h"
#include "data/ModelProfile.h"
#include "data/ParameterImages.h"
#include "data/PresetFileNames.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"

namespace
{
constexpr int Width = 90, Height = 111;
constexpr int PagePositionX = 41, PagePositionY = 41;

// Layout on the 90 x 111 dialog.
const juce::Rectangle<int> SaveToLabelArea { 10, 17, 72, 13 };
const juce::Rectangle<int> TargetButtonArea { 18, 28, 56, 13 };
const juce::Rectangle<int> SlotListArea { 11, 43, 68, 10 };
const juce::Rectangle<int> RenameLabelArea { 11, 60, 68, 10 };
const juce::Rectangle<int> SaveButtonArea { 12, 90, 18, 13 };
const juce::Rectangle<int> CancelButtonArea { 39, 90, 38, 13 };
constexpr float NameFieldWidth = 0.8f;
// The name field is placed from the dialog's middle: 111 / 2 + 16 puts its top at y = 71, just
// under the RENAME label, which ends at 70.
constexpr int NameFieldHeight = 10, NameFieldBelowMiddle = 16;

constexpr float TextHeight = 9.0f;
// Used both as the text editor's typing restriction and by filterName(). The set has no dot, slash
// or other punctuation, which saveToFile() relies on when it makes a file name of the text.
const char* const AllowedCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ 1234567890";

// One past the last slot: names[0] to names[99] belong to slots and names[100] to the edit buffer.
// The same number in the device's preset row means that the edit buffer is current.
constexpr int EditBufferSlot = 100;

const juce::Colour Lettering { 0xffd8dadd };
const juce::Colour Display { 0xffffa030 };
const juce::Colour Well { 0xff121214 };

/** The longest preset name the model keeps; the shortest of them when there is no model. */
int presetNameLength (DeviceModel model)
{
    // A length of 0 would make filterName() cut a name down to nothing, hence the fallback.
    const int length = getModelProfile (model).mPresetNameLength;
    return length > 0 ? length : getModelProfile (DeviceModel::Pello).mPresetNameLength;
}

// The normal picture also serves for the mouse-over state. The flags keep the button's size and
// stretch the picture to it, so the layout areas decide how large a button is, not the image.
void setPictures (juce::ImageButton& button, const char* normal, const char* pressed)
{
    const auto up = loadEmbeddedImage (getEmbeddedPicture (normal));
    const auto down = loadEmbeddedImage (getEmbeddedPicture (pressed));
    button.setImages (false, true, false, up, 1.0f, {}, up, 1.0f, {}, down, 1.0f, {});
}

// Guards array indexes as well as saves: -1 (nothing selected) and 100 (the edit buffer) must both
// fail.
bool isSlot (int value) { return value >= 0 && value < PresetSlotCount; }
} // namespace

juce::String SavePreset::filterName (const juce::String& text, DeviceModel model)
{
    // Filtering comes before cutting, so dropped characters do not use up the length: with a limit
    // of 4, "A-B-C-D" gives "ABCD", not "AB".
    return text.retainCharacters (AllowedCharacters).substring (0, presetNameLength (model));
}

// The model is read once here: name length, preselection and save commands follow the model that
// was connected when the dialog opened, even if it changes meanwhile.
SavePreset::SavePreset (const PageContext& context, const PageLink& link)
    : mContext (context),
      mLink (link),
      mModel (context.getModel().mDeviceModel.load()),
      mBackground (loadEmbeddedImage (getEmbeddedPicture ("save_preset_dialog")))
{
    mSaveToDevice = mContext.getModel().mPresetTargetIsDevice;

    addAndMakeVisible (mPresetComboBox);
    mPresetComboBox.setEditableText (false);
    mPresetComboBox.setTextWhenNothingSelected ("(Choose a slot)");
    mPresetComboBox.setTextWhenNoChoicesAvailable ("(no choices)");
    mPresetComboBox.setColour (juce::ComboBox::backgroundColourId, Well);
    mPresetComboBox.setColour (juce::ComboBox::textColourId, Display);
    mPresetComboBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    mPresetComboBox.setColour (juce::ComboBox::arrowColourId, Display);
    mPresetComboBox.setColour (juce::ComboBox::buttonColourId, Well);
    mPresetComboBox.setColour (juce::ComboBox::focusedOutlineColourId, Display.withAlpha (0.6f));

    addAndMakeVisible (mTxtPreset);
    mTxtPreset.setMultiLine (false);
    // Font and colours are set before preselect() puts text in, since a TextEditor applies them to
    // text added afterwards.
    mTxtPreset.setFont (juce::Font ("Futura", TextHeight, juce::Font::plain));
    mTxtPreset.setInputRestrictions (presetNameLength (mModel), AllowedCharacters);
    mTxtPreset.setIndents (2, 0);
    mTxtPreset.setColour (juce::TextEditor::backgroundColourId, Well);
    mTxtPreset.setColour (juce::TextEditor::textColourId, Display);
    mTxtPreset.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    mTxtPreset.setColour (juce::TextEditor::focusedOutlineColourId, Display.withAlpha (0.6f));
    mTxtPreset.setColour (juce::TextEditor::highlightColourId, Display.withAlpha (0.3f));
    mTxtPreset.setColour (juce::TextEditor::highlightedTextColourId, Display.brighter (0.4f));
    mTxtPreset.setColour (juce::CaretComponent::caretColourId, Display);

    for (auto* label : { &mLblSaveTo, &mLblRename })
    {
        addAndMakeVisible (*label);
        label->setFont (juce::Font ("Futura", TextHeight, juce::Font::bold));
        label->setEditable (false, false, false);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setColour (juce::Label::textColourId, Lettering);
        // The default border of a label would push the text away from the left edge and take room
        // from an area just 10 to 13 pixels high.
        label->setBorderSize ({});
    }

    setPictures (mButtonSave, "save_preset_save", "save_preset_save_pressed");
    setPictures (mButtonCancel, "save_preset_cancel", "save_preset_cancel_pressed");
    for (auto* button : { &mButtonSave, &mButtonCancel, &mButtonSaveTarget })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    // preselect() has to come before selectAll(), which marks the offered name so that the first
    // key typed replaces it.
    preselect();
    showTarget();
    mTxtPreset.selectAll();
    setSize (Width, Height);
}

SavePreset::~SavePreset()
{
    for (auto* button : { &mButtonSave, &mButtonCancel, &mButtonSaveTarget })
        button->removeListener (this);
}

// The page's child list does not own the dialog. The returned pointer dangles once the deferred
// delete in close() has run, so a caller that keeps it needs a SafePointer.
SavePreset* SavePreset::openOn (juce::Component& page, const PageContext& context, const PageLink& link)
{
    auto* dialog = new SavePreset (context, link);
    dialog->setTopLeftPosition (PagePositionX, PagePositionY);
    page.addAndMakeVisible (dialog);
    return dialog;
}

void SavePreset::preselect()
{
    const auto names = mContext.getModel().getPresetNames();
    // Item ids are the slot number plus one, because a ComboBox reserves id 0 for no selection:
    // slot 0 has id 1 and slot 99 has id 100.
    for (int slot = 0; slot < PresetSlotCount; ++slot)
        mPresetComboBox.addItem (juce::String (slot) + " " + names[(size_t) slot].trim(), slot + 1);

    // Slot numbers come from the device: only 0..99 (and the edit buffer on the HR-310 and
    // KS-640) name anything; a name goes in through the same filter as typing.
    auto useName = [this] (const juce::String& name)
    { mTxtPreset.setText (filterName (name.trim(), mModel), false); };

    const auto& profile = getModelProfile (mModel);
    int slot = getRawParameter (profile.mPresetRow);
    bool nameAlways = false;

    if (slot == EditBufferSlot)
    {
        if (isPelloFamily (mModel))
        {
            // A changed edit buffer offers the preset it came from.
            slot = getRawParameter (profile.mSourceRow);
            nameAlways = true;
        }
        else
        {
            // The edit buffer is no slot: nothing is selected, so a device save sends nothing
            // until the user picks one.
            useName (names[EditBufferSlot]);
            // Id 101 has no item, so the box shows its placeholder and getSelectedId() answers 0,
            // which saveToDevice() turns into slot -1.
            mPresetComboBox.setSelectedId (EditBufferSlot + 1);
            return;
        }
    }

    if (! isSlot (slot))
        return;

    const auto name = names[(size_t) slot].trim();
    // A slot with an empty name is still selected below; the user then has to type a name before
    // save() accepts it.
    if (nameAlways || name.isNotEmpty())
        useName (name);
    mPresetComboBox.setSelectedId (slot + 1);
}

void SavePreset::showTarget()
{
    // A file needs no slot, so the list is hidden; its selection is kept for a switch back to the
    // device.
    mPresetComboBox.setVisible (mSaveToDevice);
    if (mSaveToDevice)
        setPictures (mButtonSaveTarget, "save_preset_target_device", "save_preset_target_device_pressed");
    else
        setPictures (mButtonSaveTarget, "save_preset_target_computer", "save_preset_target_computer_pressed");
}

void SavePreset::buttonClicked (juce::Button* button)
{
    if (button == &mButtonSaveTarget)
    {
        mSaveToDevice = ! mSaveToDevice;
        showTarget();
        return;
    }

    if (button == &mButtonSave && ! save())
        return;

    if (button == &mButtonSave || button == &mButtonCancel)
        close();
}

bool SavePreset::save()
{
    // Filtered again because text set from code bypasses the typing restriction. Trimming comes
    // last: a field of spaces, which are allowed characters, becomes empty and is refused.
    const auto name = filterName (mTxtPreset.getText(), mModel).trim();
    if (name.isEmpty())
    {
        mTxtPreset.grabKeyboardFocus();
        return false;
    }

    if (mSaveToDevice)
        saveToDevice (name);
    else
        saveToFile (name);
    return true;
}

void SavePreset::saveToDevice (const juce::String& typedName)
{
    // Item id 8 gives slot 7; no selection gives 0 - 1 = -1, which isSlot() rejects.
    const int slot = mPresetComboBox.getSelectedId() - 1;
    auto* writer = mLink.getWriter();
    if (! isSlot (slot) || writer == nullptr)
        return;

    // Names go to the device in capitals, while a file keeps the typed case.
    const auto name = typedName.toUpperCase();
    auto& model = mContext.getModel();
    const StoreView editBuffer { getParameterArray(), mModel };

    // The writer keeps this order on the wire: the store takes the name and values before it.
    switch (mModel)
    {
        // Here the edit buffer takes the name and Save carries the target: for slot 7 the name
        // goes to 100 and Save gets 7. No parameter values are queued.
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            writer->queuePresetName (EditBufferSlot, name);
            writer->queueCommand ({ (int) DeviceCommand::Save, slot });
            break;

        // Here the name and the values are addressed to the slot itself, built from the current
        // edit buffer, and Save carries no slot number.
        case DeviceModel::HR310:
        {
            const auto image = buildHR310EditBufferImage (editBuffer, model.getImpulseSlots());
            writer->queuePresetName (slot, name);
            writer->queueParameterBlock (slot, image.data());
            writer->queueCommand ({ (int) DeviceCommand::Save });
            break;
        }

        // As for the HR-310, but with one image per channel, both handed over in a single call.
        case DeviceModel::KS640:
        {
            const auto images = buildKS640EditBufferImages (editBuffer, model.getImpulseSlots());
            writer->queuePresetName (slot, name);
            writer->queueKS640Blocks (slot, images.mChannelA.data(), images.mChannelB.data());
            writer->queueCommand ({ (int) DeviceCommand::Save });
            break;
        }

        // Returning here also skips the names request below.
        case DeviceModel::None:
            return;
    }

    // Asked for after the store, so the list shows the new name at once.
    writer->queueCommand ({ (int) DeviceCommand::RequestPresetNames });
}

void SavePreset::saveToFile (const juce::String& name)
{
    // The name holds only letters, digits and spaces, so the file stays in the preset folder.
    auto& model = mContext.getModel();
    // save() has refused empty names by now, so "Lead 1" becomes "Lead 1.prs" and a bare ".prs"
    // cannot occur.
    const auto file = model.mPresetFolder.getChildFile (name + ".prs");

    // The disk's answer comes once the dialog has gone: the message service tells it.
    model.saveCurrentPresetFile (file, [messages = juce::WeakReference<MessageService> (&mContext.getMessages()), file] (AtomicFile::Outcome outcome)
                                 {
                                     // The lambda holds a weak reference to the message service
                                     // and a copy of the file, not the dialog, so it can run after
                                     // the dialog is deleted. A successful write stays silent.
                                     if (outcome != AtomicFile::Outcome::Written && messages != nullptr)
                                         messages->showMessage ("Preset", PresetFileNames::describeWrite (outcome, file)); });
}

// Runs inside the click callback of one of the dialog's own buttons, so deleting here would
// destroy the button while its handler is still on the stack.
void SavePreset::close()
{
    setVisible (false);
    // Once removed, the dialog has no parent that could delete it, and the deferred call below
    // takes over that duty.
    if (auto* page = getParentComponent())
        page->removeChildComponent (this);

    // Deleted once the click that closed it has been handled; whoever deletes it first wins.
    juce::MessageManager::callAsync ([dialog = juce::Component::SafePointer<SavePreset> (this)]
                                     { delete dialog.getComponent(); });
}

void SavePreset::paint (juce::Graphics& g)
{
    // The plate's rounded corners let the page show through.
    g.drawImage (mBackground, getLocalBounds().toFloat());
}

void SavePreset::resized()
{
    mLblSaveTo.setBounds (SaveToLabelArea);
    mButtonSaveTarget.setBounds (TargetButtonArea);
    mPresetComboBox.setBounds (SlotListArea);
    mLblRename.setBounds (RenameLabelArea);

    // With a width of 90 the field is 72 wide and starts at x = (90 - 72) / 2 = 9, which centres
    // it.
    const int fieldWidth = juce::roundToInt ((float) getWidth() * NameFieldWidth);
    mTxtPreset.setBounds ((getWidth() - fieldWidth) / 2, getHeight() / 2 + NameFieldBelowMiddle, fieldWidth, NameFieldHeight);

    mButtonSave.setBounds (SaveButtonArea);
    mButtonCancel.setBounds (CancelButtonArea);
}
