/*
 * Runs the common part of an editor page: it builds controls from a table, passes the user's edits
 * to the device and brings the controls back in line with the stored values. Edits arrive through
 * the listener callbacks and leave through setParameter, which queues them on the link's writer;
 * the refresh methods go the other way and report whether something changed. The preset combo
 * lists either device slots or preset files, depending on a flag in the shared model. Parameter
 * controls must exist before createMicPositioner looks up its sliders, and the common buttons
 * before refreshPresetTriggers reads the target button.
 */
#include "EditorPage.h"
#include "SavePreset.h"
#include "StoredValue.h"
#include "controls/CorvaneLookAndFeel.h"
#include "controls/MessageService.h"
#include "data/FolderListing.h"
#include "data/PresetBlock.h"
#include "data/PresetFileNames.h"
#include "data/PresetTransferValues.h"
#include "data/PresetValueCheck.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"
#include "device/QuitFlag.h"

namespace
{
// Id of the extra entry that fillDevicePresets adds for an edited preset; the slot's own entry
// keeps slot + 1.
constexpr int ModifiedPresetId = 101;
const juce::Colour knobColour { 0xffe08a1e };
const juce::Colour knobRimColour { 0xff8c9096 };

/** Steps a list by one entry, wrapping round; with notification, so that its handler sends. */
void stepList (juce::ComboBox& box, int direction)
{
    const auto count = box.getNumItems();
    if (count <= 0)
        return;

    // With nothing selected the index is -1, so a step forward lands on 0 and a step back gives
    // -2, which wraps to the last entry.
    auto index = box.getSelectedItemIndex() + direction;
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    box.setSelectedItemIndex (index, juce::sendNotificationSync);
}
} // namespace

EditorPage::EditorPage (const PageContext& context, DeviceModel pageModel, PresetTriggers triggers)
    : mContext (context),
      mLink (context.bindLink()),
      mPageModel (pageModel),
      mTriggers (triggers),
      mPresetBlock (std::make_unique<PresetBlock>())
{
    const auto count = (size_t) getProfile().mParameters.mCount;
    // The three vectors are indexed by parameter number and sized once here; a parameter without a
    // control on this page keeps a null entry.
    mControlStore.resize (count);
    mControls.assign (count, nullptr);
    mControlEditors.assign (count, nullptr);
    setLookAndFeel (CorvaneLookAndFeel::getInstance());
}

EditorPage::~EditorPage()
{
    // The parameter controls go first, then every other child; a save dialog still open is a
    // child too (a closed one has left the page and deletes itself).
    for (size_t n = 0; n < mControlStore.size(); ++n)
    {
        // The plain pointers are cleared before the owner lets go, so a lookup made during
        // teardown finds null instead of a deleted control.
        mControls[n] = nullptr;
        mControlEditors[n] = nullptr;
        mControlStore[n].reset();
    }

    // The dialogs come as a separate array, because deleting a child removes it from the page's
    // child list and would upset a loop over that list.
    for (auto* dialog : getOpenSaveDialogs())
        delete dialog;

    while (! mOwned.empty())
        mOwned.pop_back();
    mMicPositioner.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
float EditorPage::getParameter (int parameter) const
{
    return (float) getRawParameter (parameter);
}

void EditorPage::setParameter (int parameter, float value)
{
    // Without a writer the edit is dropped. The value is cut to a whole number, not rounded: 3.9
    // is queued as 3.
    if (auto* writer = mLink.getWriter())
        writer->queueParameter (parameter, (int) value);
}

const ParameterRow& EditorPage::getRowOfParameter (int parameter) const
{
    return getProfile().mParameters.row (parameter);
}

juce::Component* EditorPage::getControl (int parameter) const
{
    // Null stands both for a number out of range and for a parameter with no control here. The
    // typed getters below rely on this, since a dynamic_cast of null is null again.
    return parameter >= 0 && parameter < (int) mControls.size() ? mControls[(size_t) parameter] : nullptr;
}

CorvaneSlider* EditorPage::getSlider (int parameter) const
{
    return dynamic_cast<CorvaneSlider*> (getControl (parameter));
}

CorvaneToggleButton* EditorPage::getToggle (int parameter) const
{
    return dynamic_cast<CorvaneToggleButton*> (getControl (parameter));
}

CorvaneComboBox* EditorPage::getList (int parameter) const
{
    return dynamic_cast<CorvaneComboBox*> (getControl (parameter));
}

CorvaneToggleButton* EditorPage::getStepper (int arrow) const
{
    return arrow >= 0 && arrow < ArrowCount ? mSteppers[(size_t) arrow] : nullptr;
}

juce::Button* EditorPage::findButton (const char* property) const
{
    // Looks at direct children only and returns the first button that carries the property,
    // whatever its value; -1 is what an absent property reads as.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            if (EditorProperty::get (*button, property) != -1)
                return button;
    return nullptr;
}

juce::Array<juce::Component*> EditorPage::getOpenSaveDialogs() const
{
    juce::Array<juce::Component*> dialogs;
    for (auto* child : getChildren())
        if (dynamic_cast<SavePreset*> (child) != nullptr)
            dialogs.add (child);
    return dialogs;
}

//==============================================================================
void EditorPage::registerControl (int parameter, std::unique_ptr<juce::Component> control)
{
    jassert (parameter >= 0 && parameter < (int) mControls.size());
    // The pointer is taken before the unique_ptr is moved into the store. The page only shows the
    // component, while mControlStore owns it.
    auto* added = control.get();
    // The listener callbacks find the parameter through this property, so a control without it is
    // not treated as a parameter control.
    EditorProperty::set (*added, EditorProperty::NumParam, parameter);
    addAndMakeVisible (*added);
    mControls[(size_t) parameter] = added;
    mControlStore[(size_t) parameter] = std::move (control);
}

void EditorPage::setUpListLook (juce::ComboBox& box)
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable ("(no choices)");
    // From here on a selection made with notification reaches comboBoxChanged, so code that only
    // updates the display has to select silently.
    box.addListener (this);
}

void EditorPage::fillList (juce::ComboBox& box, const juce::StringArray& names)
{
    box.clear (juce::dontSendNotification);
    // Ids start at 1 because a combo box uses 0 for no selection; a stored value v therefore
    // belongs to id v + 1.
    for (int i = 0; i < names.size(); ++i)
        box.addItem (names[i], i + 1);
}

void EditorPage::setValueBoxes (bool readOnly, const std::function<bool (int parameter)>& isWide)
{
    constexpr int width = 28, wideWidth = 36, height = 10;
    // Works on the sliders registered so far and skips other kinds of control, so it has to run
    // after createParameterControls.
    for (int n = 0; n < (int) mControls.size(); ++n)
        if (auto* slider = getSlider (n))
            slider->setTextBoxStyle (juce::Slider::TextBoxBelow, readOnly, isWide (n) ? wideWidth : width, height);
}

void EditorPage::createParameterControls (const ControlRow* rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const auto& control = rows[i];
        const int n = control.mParameter;

        switch (control.mKind)
        {
            case ControlKind::Slider:
            {
                auto slider = std::make_unique<CorvaneSlider> (control.mName);
                const auto& row = getRowOfParameter (n);
                slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
                // The toolkit's default blue clashes with the pages' amber lettering.
                slider->setColour (juce::Slider::rotarySliderFillColourId, knobColour);
                slider->setColour (juce::Slider::rotarySliderOutlineColourId, knobRimColour);
                slider->setRange (row.mMinimum, row.mMaximum, row.mInterval);
                slider->setDefaultValue (row.mDefault);
                const juce::String unit (row.mUnit);
                // The toolkit appends the suffix directly to the number, so the space is added
                // here; a row without a unit gets no trailing space.
                slider->setTextValueSuffix (unit.isEmpty() ? juce::String() : " " + unit);
                slider->setPageModel (mPageModel);
                // The listener joins after range and default are set, so setting up the knob does
                // not queue a value for the device.
                slider->addListener (this);
                registerControl (n, std::move (slider));
                break;
            }
            case ControlKind::Toggle:
            {
                auto toggle = std::make_unique<CorvaneToggleButton> (control.mName);
                auto* raw = toggle.get();
                registerControl (n, std::move (toggle));
                // refreshToggle works from this second table, so a toggle missing from it would
                // never follow the device.
                mControlEditors[(size_t) n] = raw;
                setButtonImages (*raw);
                raw->addListener (this);
                break;
            }
            case ControlKind::List:
            case ControlKind::PresetCombo:
            {
                auto box = std::make_unique<CorvaneComboBox> (control.mName);
                setUpListLook (*box);
                // The preset combo is registered under its parameter like any list, but also
                // remembered in mPresetCombo, which comboBoxChanged and refreshControl test first
                // to give it its own handling.
                if (control.mKind == ControlKind::PresetCombo)
                {
                    EditorProperty::set (*box, EditorProperty::MenuPreset, 1);
                    box->setPageModel (mPageModel);
                    mPresetCombo = box.get();
                }
                registerControl (n, std::move (box));
                break;
            }
        }
    }
}

CorvaneComboBox& EditorPage::addListCombo (const juce::String& name)
{
    // No parameter number is set here, so unless the caller adds one, choices in this list go to
    // otherListChanged.
    auto& box = own (std::make_unique<CorvaneComboBox> (name));
    setUpListLook (box);
    return box;
}

CorvaneToggleButton& EditorPage::addButton (const juce::String& name, const char* property, int value)
{
    auto& button = own (std::make_unique<CorvaneToggleButton> (name));
    // handleCommonButton recognises a button by this property and value, not by its name.
    EditorProperty::set (button, property, value);
    setButtonImages (button);
    button.addListener (this);
    return button;
}

void EditorPage::createCommonButtons (bool withMuteButton)
{
    // Shares its name with the button created next; only the property tells the two apart.
    mPresetTargetButton = &addButton ("Save Button", EditorProperty::PresetTarget);
    // Set without notification: the button shows the model's target, and applyPresetTarget does
    // not run while the page is being built.
    mPresetTargetButton->setToggleState (mContext.getModel().mPresetTargetIsDevice.load(), juce::dontSendNotification);
    mSaveButton = &addButton ("Save Button", EditorProperty::SavePresetFile);
    // A plain push button: it must not keep an on state after the click.
    mSaveButton->setClickingTogglesState (false);

    // The tags are C strings, so the comparison goes through juce::String to compare the text and
    // not the addresses.
    for (auto property : { EditorProperty::MemoryButton, EditorProperty::SetupButton, EditorProperty::MemoryPresetsButton })
        addButton (juce::String (property) == EditorProperty::MemoryPresetsButton ? "Memory Presets Button" : "Memory Button", property)
            .setClickingTogglesState (false);

    addButton ("Preset Folder Button", EditorProperty::PresetFolderButton).setClickingTogglesState (false);
    addButton ("User Folder Button", EditorProperty::UserFolderButton).setClickingTogglesState (false);

    if (withMuteButton)
        mMuteButton = &addButton ("Mute", EditorProperty::Mute);

    // The property's value is the arrow number itself. As 0 is a valid arrow, handleCommonButton
    // tests for 0 and above where the other tags are tested for 1.
    for (int arrow = 0; arrow < ArrowCount; ++arrow)
    {
        mSteppers[(size_t) arrow] = &addButton ("Arrows", EditorProperty::Arrow, arrow);
        mSteppers[(size_t) arrow]->setClickingTogglesState (false);
    }
}

MicPositioner& EditorPage::createMicPositioner()
{
    mMicPositioner = std::make_unique<MicPositioner>();
    addAndMakeVisible (*mMicPositioner);
    // The sliders are looked up once, here. If the page has not created them yet, the positioner
    // gets null pointers.
    mMicPositioner->mDistanceSlider = getSlider (getProfile().mDistanceRow);
    mMicPositioner->mCenterSlider = getSlider (getProfile().mCentreRow);
    return *mMicPositioner;
}

void EditorPage::setStepperLists (juce::ComboBox* powerAmp, juce::ComboBox* cabinet, juce::ComboBox* microphone)
{
    // The lists are borrowed, not owned. Null is allowed for a list the page lacks: step then does
    // nothing for its arrows.
    mPowerAmpList = powerAmp;
    mCabinetList = cabinet;
    mMicrophoneList = microphone;
}

//==============================================================================
// From a control to the device

void EditorPage::moveMicrophone (int parameter, const juce::Slider& knob)
{
    if (mMicPositioner == nullptr)
        return;

    // The knob moves the microphone; the positioner does not echo it back.
    const auto percent = (int) (knob.getValue() + 0.5);
    // The half added above rounds to the nearest percent: 49.6 becomes 50, where a bare cast would
    // give 49.
    if (parameter == getProfile().mDistanceRow)
        mMicPositioner->setDistance (percent, true);
    else if (parameter == getProfile().mCentreRow)
        mMicPositioner->setCenter (percent, true);
}

void EditorPage::sliderValueChanged (juce::Slider* slider)
{
    const int n = EditorProperty::get (*slider, EditorProperty::NumParam);
    auto* knob = dynamic_cast<CorvaneSlider*> (slider);
    if (n < 0 || knob == nullptr)
        return;

    moveMicrophone (n, *slider);
    // The device value counts from the slider's minimum: on a range of -12 to 12, a knob at 3 is
    // queued as 15.
    setParameter (n, (float) (slider->getValue() - slider->getMinimum()));
    // The number appears with the movement; countDownValueShown takes it away again after some
    // refreshes.
    knob->setValueShown (true);
}

void EditorPage::buttonClicked (juce::Button* button)
{
    const int n = EditorProperty::get (*button, EditorProperty::NumParam);
    // A parameter number takes precedence over the other tags, and such a click ends here even if
    // the button is not a toggle of the expected class.
    if (n >= 0)
    {
        if (auto* toggle = dynamic_cast<CorvaneToggleButton*> (button))
            parameterToggleClicked (n, *toggle);
        return;
    }

    // Buttons that the common handler does not know are left to the page's own handler.
    if (! handleCommonButton (*button))
        otherButtonClicked (*button);
}

bool EditorPage::handleCommonButton (juce::Button& button)
{
    using namespace EditorProperty;

    if (get (button, EditorProperty::Arrow) >= 0)
        step (get (button, EditorProperty::Arrow));
    else if (get (button, Mute) == 1)
        muteClicked();
    else if (get (button, PresetTarget) == 1)
        presetTargetClicked();
    else if (get (button, SavePresetFile) == 1)
        SavePreset::openOn (*this, mContext, mLink);
    else if (get (button, MemoryButton) == 1)
        mContext.getPageRequests().request (RequestedPage::Memory);
    else if (get (button, MemoryPresetsButton) == 1)
        mContext.getPageRequests().request (RequestedPage::Presets);
    else if (get (button, SetupButton) == 1)
        mContext.getPageRequests().request (RequestedPage::Setup);
    else if (get (button, PresetFolderButton) == 1)
        mContext.getModel().chooseFolder (FolderChoice::Presets);
    else if (get (button, UserFolderButton) == 1)
        mContext.getModel().chooseFolder (FolderChoice::UserImpulses);
    else
        return false;
    return true;
}

void EditorPage::parameterToggleClicked (int parameter, CorvaneToggleButton& toggle)
{
    setParameter (parameter, toggle.getToggleState() ? 1.0f : 0.0f);
    repaint (toggle.getBounds());
}

void EditorPage::parameterListChosen (int parameter, juce::ComboBox& box)
{
    // Undoes the id offset: the first entry, id 1, is sent as 0.
    setParameter (parameter, (float) (box.getSelectedId() - 1));
}

void EditorPage::comboBoxChanged (juce::ComboBox* box)
{
    if (box == mPresetCombo)
    {
        presetComboChanged (*box);
        return;
    }

    const int n = EditorProperty::get (*box, EditorProperty::NumParam);
    // The number alone is not enough: a list that carries one without being the registered control
    // is passed on to otherListChanged.
    if (n >= 0 && getControl (n) == box)
    {
        // Id 0 means nothing is selected and would be sent as -1.
        if (box->getSelectedId() != 0)
            parameterListChosen (n, *box);
        return;
    }

    otherListChanged (*box);
}

void EditorPage::presetChosenOnDevice (int slot)
{
    setParameter (getProfile().mPresetRow, (float) slot);
}

void EditorPage::presetComboChanged (juce::ComboBox& box)
{
    const int id = box.getSelectedId();
    if (id == 0)
        return;

    auto& model = mContext.getModel();
    if (model.mPresetTargetIsDevice)
    {
        presetChosenOnDevice (id - 1);
        if (mTriggers == PresetTriggers::TargetToggle)
            mChosenPresetFile = box.getText();
        return;
    }

    presetFileChosen (box);
}

void EditorPage::presetFileChosen (juce::ComboBox& box)
{
    auto& model = mContext.getModel();
    const auto text = box.getText();
    // Fetched once and used for both the check and the send. Without a writer the file is not
    // read, and an empty result takes its place.
    auto* writer = mLink.getWriter();

    // Read into a cleared block, so that bytes the file does not name hold no stale values;
    // checked against the page's table before anything is sent.
    model.resetPresetBlock (*mPresetBlock);
    const auto result = writer != nullptr ? loadPresetFileFor (*mPresetBlock, model.mPresetFolder.getChildFile (text), getPageModel())
                                          : PresetLoadResult {};
    if (! result)
    {
        // Nothing of this file reached the device: the box shows what did.
        selectChosenPresetFile (box);
        if (result.mError.isNotEmpty())
            mContext.getMessages().showMessage (PresetMessageTitle, result.mError);
        return;
    }

    sendLoadedPreset (*mPresetBlock, text, *writer);
    storeSentPreset();
    // Remembered only after the preset was sent, so that a later file that fails to load makes the
    // box fall back to this one.
    mChosenPresetFile = text;
}

void EditorPage::storeSentPreset()
{
    // The reader stores what the device reports and the writer the single values it queues;
    // a preset sent as a block is neither. The store takes what it sets as the device will
    // hold it, so that the refresh shows it and later edits compare against it.
    const auto model = getPageModel();
    for (const auto& value : getPresetTransferValues (*mPresetBlock, model).valuesFromBlock())
        storeParameter (value.mValue, value.mRow, model);
}

void EditorPage::muteClicked()
{
    const int mute = getProfile().mMuteRow;
    // Works from the stored value and not from the button's state: a stored value other than 0
    // unmutes, and 0 mutes.
    setParameter (mute, getParameter (mute) == 0.0f ? 1.0f : 0.0f);
}

void EditorPage::presetTargetClicked()
{
    // The click has already flipped the toggle, so its state is the new target.
    applyPresetTarget (mPresetTargetButton->getToggleState());
}

void EditorPage::applyPresetTarget (bool device)
{
    auto& model = mContext.getModel();
    // The remembered file belongs to the old target, so after a switch no file is preselected.
    mChosenPresetFile = {};
    model.mPresetTargetIsDevice = device;
    // The list is refilled at once below; the flag stays raised for the next
    // refreshPresetTriggers, which consumes it.
    model.mNamesChanged = true;
    refreshPresetList();
}

void EditorPage::step (int arrow)
{
    auto stepModels = [] (juce::ComboBox* box, int direction)
    {
        if (box == nullptr || ! box->isEnabled() || ! box->isVisible())
            return;
        // Steps by id within 1 to ListModelCount and wraps at both ends. With nothing selected, id
        // 0, a step forward gives 1 and a step back gives the last model.
        auto id = box->getSelectedId() + direction;
        if (id < 1)
            id = ListModelCount;
        else if (id > ListModelCount)
            id = 1;
        // The synchronous notification runs comboBoxChanged, which is what sends the new model.
        box->setSelectedId (id, juce::sendNotificationSync);
    };

    switch (arrow)
    {
        case PowerAmpPrevious:
            stepModels (mPowerAmpList, -1);
            break;
        case PowerAmpNext:
            stepModels (mPowerAmpList, 1);
            break;
        case MicrophonePrevious:
            stepModels (mMicrophoneList, -1);
            break;
        case MicrophoneNext:
            stepModels (mMicrophoneList, 1);
            break;
        case CabinetPrevious:
        case CabinetNext:
            // Steps by position instead of id, because cabinet ids can have gaps, as those from
            // CabinetSources::entriesFor do.
            if (mCabinetList != nullptr && mCabinetList->isEnabled() && mCabinetList->isVisible())
                stepList (*mCabinetList, arrow == CabinetPrevious ? -1 : 1);
            break;
        default:
            break;
    }
}

//==============================================================================
// The preset combo

void EditorPage::refreshPresetList()
{
    if (mPresetCombo == nullptr)
        return;

    // Cleared silently, as a notification would run the choice handler in the middle of a refill.
    mPresetCombo->clear (juce::dontSendNotification);
    if (mContext.getModel().mPresetTargetIsDevice)
        fillDevicePresets (*mPresetCombo);
    else
        fillPresetFiles (*mPresetCombo);
    // Set even when the refill found nothing, which is what stops refreshPresetTriggers from
    // scanning an empty folder again.
    mPresetListSettled = true;
}

void EditorPage::fillDevicePresets (juce::ComboBox& box)
{
    const auto& profile = getProfile();
    const auto names = mContext.getModel().getPresetNames();
    const int modified = getRawParameter (profile.mModifiedRow);
    const int source = getRawParameter (profile.mSourceRow);

    for (int slot = 0; slot < PresetSlotCount; ++slot)
    {
        const auto& name = names[(size_t) slot];
        box.addItem (juce::String (slot) + " " + name, slot + 1);
        // With slot 7 edited, the list holds "7 Name" with id 8, followed by "7* Name" with id
        // 101.
        if (modified != 0 && source == slot)
            box.addItem (juce::String (slot) + "* " + name, ModifiedPresetId);
    }

    // A refill only shows the device's choice: choosing it again would send it.
    const int current = getRawParameter (profile.mPresetRow);
    // Noted so that refreshControl does not see the same preset as a change and refill the list
    // again.
    mListedPreset = current;
    setComboSelectedId (box, current + 1, true);
}

void EditorPage::fillPresetFiles (juce::ComboBox& box)
{
    // Top level only, the extensions in this order and in any letter case; ids count on
    // across the extensions.
    int id = 1;
    for (const auto& file : listFolder (mContext.getModel().mPresetFolder, PresetFileNames::listedExtensions()).mFiles)
        box.addItem (file.getFileName(), id++);

    selectChosenPresetFile (box);
}

void EditorPage::selectChosenPresetFile (juce::ComboBox& box)
{
    // Without notification: choosing it again would load and send the file again.
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        if (mChosenPresetFile.isNotEmpty() && box.getItemText (i) == mChosenPresetFile)
        {
            box.setSelectedItemIndex (i, juce::dontSendNotification);
            return;
        }
    }
    // No file was chosen yet, or it is no longer in the folder: the box shows no selection.
    box.setSelectedId (0, juce::dontSendNotification);
}

void EditorPage::refreshPresetTriggers()
{
    if (mPresetCombo == nullptr)
        return;

    auto& model = mContext.getModel();
    const bool emptyList = mPresetCombo->getNumItems() == 0 || mPresetCombo->getText().isEmpty();
    // A single | runs both exchanges. With || a raised first flag would leave the second one set
    // and cause another refill on the next tick. Both flags are consumed even when no refill is
    // allowed.
    const bool namesOrValues = model.mNamesChanged.exchange (false) | model.mParametersChanged.exchange (false);

    bool allowed = false;
    if (mTriggers == PresetTriggers::SelectionGate)
    {
        // Only read here and left set, unlike in the other branch, which clears the flag as it
        // tests it.
        allowed = model.mPresetSelectionChanged;
    }
    else
    {
        // A preset selection reported while the page lists files switches the page to the device's
        // presets. The exchange comes first, so the flag is cleared whichever target is active.
        if (model.mPresetSelectionChanged.exchange (false) && ! mPresetTargetButton->getToggleState())
        {
            // Changed silently, then applied by the direct call below, since no click is involved
            // that would do it.
            mPresetTargetButton->setToggleState (true, juce::dontSendNotification);
            applyPresetTarget (true);
        }
        allowed = mPresetTargetButton->getToggleState();
    }

    // An empty list or text is refilled once: a folder without preset files is not scanned
    // again on every tick.
    if (allowed && (namesOrValues || (emptyList && ! mPresetListSettled)))
        refreshPresetList();
}

//==============================================================================
// From the device to the controls

bool EditorPage::isRefreshAllowed() const
{
    const auto connected = mContext.getModel().mDeviceModel.load();
    // Members of the Pello family count as the same device here, so a page of one also refreshes
    // while another is connected; other pages need their exact model.
    const bool own = connected == mPageModel || (isPelloFamily (mPageModel) && isPelloFamily (connected));
    return own && ! gQuitRequested;
}

void EditorPage::countDownValueShown (CorvaneSlider& slider)
{
    // A count of 2 takes two calls to reach 0 and a third to hide the number. A negative count is
    // left alone.
    if (slider.mValueShownTicks > 0)
        --slider.mValueShownTicks;
    else if (slider.mValueShownTicks == 0)
        slider.setValueShown (false);
}

bool EditorPage::refreshSlider (int parameter)
{
    auto* slider = getSlider (parameter);
    if (slider == nullptr)
        return false;

    const bool moved = moveSliderToStored (*slider, getParameter (parameter));
    if (moved)
    {
        slider->setValueShown (true);
        // The positioner has no parameter of its own, so it has to be moved along with the knob.
        moveMicrophone (parameter, *slider);
    }
    // Runs on each refresh, moved or not; otherwise a number once shown would stay on a resting
    // knob.
    countDownValueShown (*slider);
    return moved;
}

bool EditorPage::refreshToggle (int parameter)
{
    auto* editor = parameter >= 0 && parameter < (int) mControlEditors.size() ? mControlEditors[(size_t) parameter] : nullptr;
    if (editor == nullptr)
        return false;

    const bool changed = setToggleToStored (*editor, getParameter (parameter) > 0.5f);
    // The page repaints the area under the toggle, and only after a change, so unchanged toggles
    // cost no drawing on each tick.
    if (changed)
        repaint (getControl (parameter)->getBounds());
    return changed;
}

bool EditorPage::refreshList (int parameter)
{
    auto* box = getList (parameter);
    if (box == nullptr)
        return false;

    // Value 0 is id 1. Values past the end are held at the last model, so a stored value equal to
    // ListModelCount selects the same entry as the one before it.
    const auto id = std::min ((int) (getParameter (parameter) + 1.0f), ListModelCount);
    return selectStoredItem (*box, id);
}

bool EditorPage::refreshControl (int parameter)
{
    auto* control = getControl (parameter);
    if (control == nullptr)
        return false;

    // Tested before the general kinds: the preset combo is a list too, and refreshList would cap
    // its slot at ListModelCount.
    if (control == mPresetCombo)
    {
        const int current = getRawParameter (parameter);
        const bool changed = current != mListedPreset;
        if (changed)
            refreshPresetList();
        // Needed when the combo lists files: fillDevicePresets does not run then, and without this
        // line one device change would rescan the folder on each refresh.
        mListedPreset = current;
        return changed;
    }

    if (getSlider (parameter) != nullptr)
        return refreshSlider (parameter);
    if (getToggle (parameter) != nullptr)
        return refreshToggle (parameter);
    return refreshList (parameter);
}

void EditorPage::refreshMute()
{
    // The mute button is not in the parameter tables, so refreshControl does not reach it and it
    // needs this separate call. Pages built without one are skipped.
    if (mMuteButton != nullptr)
        setToggleToStored (*mMuteButton, getParameter (getProfile().mMuteRow) >= 1.0f);
}
