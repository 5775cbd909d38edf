/*
 * Runs one device page: it builds the controls, draws the pictures and keeps both in step with the
 * device's parameters. A timer reads the stored values row by row into the controls, while clicks
 * and list choices write parameters the other way. The cabinet list is the hub: mCabinetSource
 * holds the chosen source, mListedSource what the list shows, and refreshCabinetList refills it
 * from slots, a user bank or, during a preview, local files. The last handled values are
 * remembered so that a tick refills the list only after a change. The source parameter has to be
 * refreshed before the slot and bank rows, which depend on it.
 */
#include "PelloComponent.h"
#include "PelloLayout.h"
#include "StoredValue.h"
#include "controls/CorvaneMenuComponent.h"
#include "controls/EmbeddedImageLoading.h"
#include "data/ModelTables.h"
#include "data/PelloPresetImage.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"

namespace
{
// Parameters of the page.
enum Row
{
    PowerAmpOnOff = 0,
    PowerAmpModel = 1,
    Presence = 3,
    Depth = 4,
    Pentode = 5,
    MixingOnOff = 6,
    SimuMode = 7,
    // Parameters 9 to 12 follow as the chosen entries of user banks 1 to 4. They have no names
    // here and are reached as Cabinet + bank.
    Cabinet = 8,
    Microphone = 13,
    Distance = 14,
    Center = 15,
    FrontBack = 16,
    EqOnOff = 17,
    EqMode = 18,
    LastRefreshedRow = 28
};

constexpr int FirstPreviewMode = 5; // parameter 7: 5 previews a user file, 6 a cabinet file
// Lies below -1, the number that stands for a missing value, so the next comparison in
// refreshSourceRow sees a change even when the device has no value.
constexpr int NoSourceValue = -2; // no device value yet followed
constexpr int UserFilePreview = 5;
constexpr int CabinetFilePreview = 6;
constexpr int PreviewBank = 5, PreviewSlot = 0; // the device's preview place
// Keeps the list ids of the banks apart: entry 3 of bank 2 has the selection number 2 * 200 + 3 =
// 403 and the list id 404, since a ComboBox reserves id 0 for "nothing selected". This relies on a
// bank holding no more than 200 entries.
constexpr int BankIdStep = 200;
constexpr int EditBufferSlot = 100;
constexpr int LogoWidth = 252, LogoHeight = 65;

const juce::Colour PageColour { 0xFFC1D0FF };
const juce::Colour OutlineColour { 0xFF6F6F6F };
const juce::Colour VeilColour { 0xFF808080 };
constexpr float VeilAlpha = 0.5f;
const char* const NoSaveInPreview = "You can't save a preset with a temporary file";
// Indexed by the CabType of a source button: 0 guitar, 1 bass, 2 to 5 the user banks, 6 the second
// user button.
const char* const SourceNames[] { "Guitar Select", "Bass Select", "User0 Select", "User1 Select", "User2 Select", "User Select", "User Select" };
const char* const SourceLayoutNames[] { "Guitar Select", "Bass Select", "User0 Select", "User1 Select", "User2 Select", "User3 Select", "User Select" };

// The page's own pictures.
namespace Pictures
{
    const char* const Background = "pello_background";
    const char* const Overlay = "pello_background_markings";
    const char* const OrloLogo = "pello_orlo_logo";
    const char* const PentodeOn = "pello_pentode_on";
    const char* const PentodeOff = "pello_pentode_off";
    // The first index is the kind of source (none, factory, user) and the second is 1 during a
    // preview. paint() derives both from the listed source and isPreviewMode().
    const char* const Strips[3][2] { { "pello_strip_none", "pello_strip_none_preview" },
                                     { "pello_strip_factory", "pello_strip_factory_preview" },
                                     { "pello_strip_user", "pello_strip_user_preview" } };
    const char* const CabinetPlaceholder = "pello_cabinet_placeholder";
    const char* const UserImpulse = "pello_user_impulse";
    const char* const EqGuitar = "pello_eq_guitar";
    const char* const EqBass = "pello_eq_bass";
    const char* const PreviewSend = "pello_preview_send";
    const char* const PreviewSendDown = "pello_preview_send_pressed";
} // namespace Pictures

/** Off, on and pressed pictures of a button; null names leave that picture empty. */
struct ButtonPictures
{
    const char* mOff = nullptr;
    const char* mOn = nullptr;
    const char* mDown = nullptr;
};

// Recognises a button by its properties, not by its name, and the first match wins: parameter
// number, then source type, then the single-purpose flags. A new button therefore needs its
// property set before its pictures are asked for. A button that matches nothing gets three empty
// pictures.
ButtonPictures picturesFor (const juce::Component& button)
{
    using namespace EditorProperty;
    const int n = get (button, NumParam);
    if (n == PowerAmpOnOff || n == MixingOnOff || n == EqOnOff)
        return { "pello_switch_off", "pello_switch_on", "pello_switch_down" };
    if (n == Pentode || n == FrontBack)
        return { "pello_switch_vertical_off", "pello_switch_vertical_on", nullptr };
    if (n == SimuMode || n == EqMode)
        return { "pello_switch_horizontal_off", "pello_switch_horizontal_on", nullptr };
    if (get (button, SavePresetFile) == 1)
        return { "pello_save", "pello_save", "pello_save_pressed" };

    switch (get (button, CabType))
    {
        case 0:
            return { nullptr, "pello_source_guitar", "pello_source_guitar" };
        case 1:
            return { nullptr, "pello_source_bass", "pello_source_bass" };
        case 2:
            return { nullptr, "pello_source_bank_1", "pello_source_bank_1" };
        case 3:
            return { nullptr, "pello_source_bank_2", "pello_source_bank_2" };
        case 4:
            return { nullptr, "pello_source_bank_3", "pello_source_bank_3" };
        case 5:
            return { nullptr, "pello_source_bank_4", "pello_source_bank_4" };
        case 6:
            return { nullptr, "pello_source_user", "pello_source_user" };
        default:
            break;
    }

    if (get (button, PresetTarget) == 1)
        return { "save_preset_target_computer", "save_preset_target_device", "save_preset_target_device_pressed" };
    if (get (button, UserFolderButton) == 1 || get (button, PresetFolderButton) == 1)
        return { "librarian_folder_button", "librarian_folder_button", "librarian_folder_button_lit" };
    if (get (button, MemoryButton) == 1)
        return { "pello_page_memory", "pello_page_memory", "pello_page_memory_pressed" };
    if (get (button, SetupButton) == 1)
        return { "pello_page_setup", "pello_page_setup", "pello_page_setup_pressed" };
    if (get (button, MemoryPresetsButton) == 1)
        return { "pello_page_presets", "pello_page_presets", "pello_page_presets_pressed" };
    if (get (button, Mute) == 1)
        return { "pello_mute_off", "pello_mute_on", "pello_mute_down" };
    return {};
}

// A null name yields an empty image here, so callers can pass the optional names of ButtonPictures
// straight through.
juce::Image pictureNamed (const char* name)
{
    return name == nullptr ? juce::Image() : loadEmbeddedImage (getEmbeddedPicture (name));
}

// Two status values, 0 and 0xFF, both count as an empty place.
bool isPresent (juce::uint8 status)
{
    return status != 0 && status != 0xFF;
}

// afterSeparator takes this text apart again to get the name back, so the separator has to stay
// the same in both functions.
juce::String cabinetText (const ImpulseRecord& record)
{
    return juce::String (getCabinetLayoutName (record.mLayoutCode)) + " : " + record.getName();
}

// Gives an empty string when the text has no separator, which resendPreviewedCabinet uses to tell
// a user file from a cabinet.
juce::String afterSeparator (const juce::String& text)
{
    return text.fromFirstOccurrenceOf (" : ", false, false);
}

// Stricter than isPresent: the status must be 1 and the name must not be empty. The list and
// sourceClicked share this test, so a click on a source cannot choose an entry that the list
// leaves out.
bool isBankEntryListed (const UserImpulseRecord& record)
{
    return record.mStatus == 1 && record.getName().isNotEmpty();
}

/** Source index of a source button (the second user button counts as the first bank). */
int sourceOfButton (int cabType)
{
    return cabType == PelloComponent::UserSourceButton ? 2 : cabType;
}

// The cabinet list has a single row although it also serves the four user banks: parameters 9 to
// 12 get no control, and cabinetChosen writes them. Code that walks over the parameter numbers
// must therefore expect gaps, as resized() does with its null check.
const EditorPage::ControlRow ControlTable[] {
    { PowerAmpOnOff, "Power Amp OnOff", EditorPage::ControlKind::Toggle },
    { PowerAmpModel, "Power Amp Models", EditorPage::ControlKind::List },
    { 2, "power amp volume", EditorPage::ControlKind::Slider },
    { Presence, "Power Amp Presence", EditorPage::ControlKind::Slider },
    { Depth, "Power Amp Depth", EditorPage::ControlKind::Slider },
    { Pentode, "Power Amp Pentode Switch", EditorPage::ControlKind::Toggle },
    { MixingOnOff, "Mixing OnOff", EditorPage::ControlKind::Toggle },
    { SimuMode, "Preview Switch", EditorPage::ControlKind::Toggle },
    { Cabinet, "Cab Box", EditorPage::ControlKind::List },
    { Microphone, "Mic Box", EditorPage::ControlKind::List },
    { FrontBack, "FrontBack Switch", EditorPage::ControlKind::Toggle },
    { EqOnOff, "EQ OnOff", EditorPage::ControlKind::Toggle },
    { EqMode, "Guitar Bass EQ Switch", EditorPage::ControlKind::Toggle },
    { 19, "EQ Gain 1", EditorPage::ControlKind::Slider },
    { 20, "EQ Gain 2", EditorPage::ControlKind::Slider },
    { 21, "EQ Gain 3", EditorPage::ControlKind::Slider },
    { 22, "EQ Gain 4", EditorPage::ControlKind::Slider },
    { 23, "EQ Gain 5", EditorPage::ControlKind::Slider },
    { 24, "output volume", EditorPage::ControlKind::Slider },
    { 25, "setup output volume", EditorPage::ControlKind::Slider },
    { 28, "Preset Combo Box", EditorPage::ControlKind::PresetCombo },
};
// Distance and Center come after the positioner, which the knobs then drive.
const EditorPage::ControlRow PositionerKnobs[] {
    { Distance, "Distance Slider", EditorPage::ControlKind::Slider },
    { Center, "Center Slider", EditorPage::ControlKind::Slider },
};
} // namespace

//==============================================================================
PelloComponent::PelloComponent (const PageContext& context)
    : EditorPage (context, DeviceModel::Pello, PresetTriggers::SelectionGate)
{
    auto& model = mContext.getModel();
    // A preview handed to the memory manager keeps the selections it was made with.
    if (! model.getPreviewFileToSend().existsAsFile())
        for (int i = 0; i < 3; ++i)
            model.setCabinetSelection (i, {});

    // The controls must exist before setSize, because a change of size calls resized() at once,
    // and that uses the source buttons, the veils and the meters without null checks.
    createControls();
    setSize (PelloLayout::PageWidth, PelloLayout::PageHeight);
    loadBackground();
    // Started last, so that the first tick finds a complete page.
    startTimer (RefreshIntervalMs);
}

PelloComponent::~PelloComponent()
{
    // Stopped first, so that no tick can reach a page whose members are being destroyed.
    stopTimer();
    mPreviewSendButton.removeListener (this);
}

void PelloComponent::createControls()
{
    // Creates the three lists fetched next; the rest of this method and the refresh code use these
    // pointers without asking again.
    createParameterControls (ControlTable, (int) std::size (ControlTable));
    mPowerAmpBox = getList (PowerAmpModel);
    mCabinetBox = getList (Cabinet);
    mMicBox = getList (Microphone);

    juce::StringArray amps, microphones;
    for (const auto& row : PowerAmpModels)
        amps.add (row.mName);
    for (const auto& row : Microphones)
        microphones.add (row.mDisplayName);
    fillList (*mPowerAmpBox, amps);
    fillList (*mMicBox, microphones);
    mPowerAmpBox->setSelectedId (1, juce::dontSendNotification);

    // The positioner comes between the two control tables: it needs the lists' parameters, and its
    // two knobs are created after it and then handed over.
    auto& placer = createMicPositioner();
    placer.setCabinet (slotValue());
    placer.setMicModel ((int) getParameter (Microphone));
    createParameterControls (PositionerKnobs, (int) std::size (PositionerKnobs));
    placer.mDistanceSlider = getSlider (Distance);
    placer.mCenterSlider = getSlider (Center);
    // The first call that gives the positioner a cabinet type. It needs both mCabinetBox and the
    // positioner, so it cannot move further up.
    updateMicPositionerCabinet();

    setValueBoxes (true, [] (int n)
                   { return n == 24 || n == 25; });

    createCommonButtons (true);
    createSourceButtons();
    setStepperLists (mPowerAmpBox, mCabinetBox, mMicBox);

    mPreviewSendButton.setImages (false, true, false, pictureNamed (Pictures::PreviewSend), 1.0f, {}, pictureNamed (Pictures::PreviewSend), 1.0f, {}, pictureNamed (Pictures::PreviewSendDown), 1.0f, {});
    EditorProperty::set (mPreviewSendButton, EditorProperty::PreviewSendButton, 1);
    mPreviewSendButton.setTooltip ("Store the previewed impulse in the device");
    mPreviewSendButton.addListener (this);
    // Added hidden; refreshPreviewButtons shows it while a preview is active.
    addChildComponent (mPreviewSendButton);

    // Each name is also the key under which resized() looks up the catcher's place, so it has to
    // match an item of the layout.
    const std::pair<const char*, juce::ComboBox*> catchers[] { { "pwAmpMenuComponent", mPowerAmpBox }, { "cabMenuComponent", mCabinetBox }, { "micMenuComponent", mMicBox } };
    for (size_t i = 0; i < mWheelCatchers.size(); ++i)
    {
        mWheelCatchers[i] = std::make_unique<CorvaneMenuComponent> (catchers[i].first, catchers[i].second);
        addAndMakeVisible (*mWheelCatchers[i]);
    }

    // Added after the controls, so that the veils lie above them, and hidden until updateSections
    // decides which are needed.
    for (auto& veil : mVeils)
    {
        veil = std::make_unique<HideComponent> (VeilColour, VeilAlpha);
        veil->setInterceptsMouseClicks (true, false); // what it veils does not apply
        addChildComponent (*veil);
    }

    mInputMeter = std::make_unique<CorvaneVUMeter> (0);
    mOutputMeter = std::make_unique<CorvaneVUMeter> (2);
    addAndMakeVisible (*mInputMeter);
    addAndMakeVisible (*mOutputMeter);

    getPresetTargetButton()->setTooltip ("Presets of the device, or preset files");
    // From here on the veils exist, so updateSections no longer returns early and sets the first
    // visible state.
    showSource (mCabinetSource);
    updateSections();
}

void PelloComponent::createSourceButtons()
{
    for (int cabType = 0; cabType < SourceCount; ++cabType)
    {
        auto& button = addButton (SourceNames[cabType], EditorProperty::CabType, cabType);
        // A click must not flip the button by itself: showSource sets the states of all source
        // buttons together, and one source may light two of them.
        button.setClickingTogglesState (false);
        mSourceButtons[(size_t) cabType] = &button;
    }
}

void PelloComponent::loadBackground()
{
    mBackground = pictureNamed (Pictures::Background);
    mOverlay = pictureNamed (Pictures::Overlay);
    // The page takes the overlay's size when that picture loads and otherwise keeps the size from
    // the layout.
    if (mOverlay.isValid())
        setSize (mOverlay.getWidth(), mOverlay.getHeight());
}

void PelloComponent::setButtonImages (CorvaneToggleButton& button)
{
    const auto pictures = picturesFor (button);
    button.setImages (pictureNamed (pictures.mOff), pictureNamed (pictures.mOn), pictureNamed (pictures.mDown));
}

// Gives null for a number outside the source buttons, so callers may pass an unchecked source such
// as -1.
CorvaneToggleButton* PelloComponent::getSourceButton (int cabType) const
{
    return cabType >= 0 && cabType < SourceCount ? mSourceButtons[(size_t) cabType] : nullptr;
}

//==============================================================================
void PelloComponent::resized()
{
    using namespace PelloLayout;

    // Parameters without a control are skipped. The others find their place by component name, so
    // renaming a control also means renaming its layout item.
    for (int n = 0; n < getProfile().mParameters.mCount; ++n)
        if (auto* control = getControl (n))
            control->setBounds (get (control->getName()));

    // The namespace is spelled out because the class has a member of the same name, which would be
    // found first in spite of the using directive.
    for (int cabType = 0; cabType < SourceCount; ++cabType)
        mSourceButtons[(size_t) cabType]->setBounds (PelloLayout::getSourceButton (cabType));
    for (int arrow = 0; arrow < ArrowCount; ++arrow)
        getStepper (arrow)->setBounds (getArrow (arrow));

    getPresetTargetButton()->setBounds (get ("Preset Target Button"));
    getSaveButton()->setBounds (get ("Save Button"));
    getMuteButton()->setBounds (get ("Mute"));
    findButton (EditorProperty::MemoryButton)->setBounds (get ("Memory Button"));
    findButton (EditorProperty::SetupButton)->setBounds (get ("Setup Button"));
    findButton (EditorProperty::MemoryPresetsButton)->setBounds (get ("Memory Presets Button"));
    findButton (EditorProperty::PresetFolderButton)->setBounds (get ("Preset Folder Button"));
    findButton (EditorProperty::UserFolderButton)->setBounds (get ("User Folder Button"));
    mPreviewSendButton.setBounds (get ("Preview Send Button"));
    mMicPositioner->setBounds (get ("Mic Positioner"));

    for (auto& catcher : mWheelCatchers)
        catcher->setBounds (get (catcher->getName()));

    const char* veilNames[] { "Power Amp Veil", "Pentode Veil", "Mic Veil", "EQ Veil" };
    for (size_t i = 0; i < mVeils.size(); ++i)
        mVeils[i]->setBounds (get (veilNames[i]));

    mInputMeter->setBounds (get ("Input Meter"));
    mOutputMeter->setBounds (get ("Output Meter"));

    // The outline joins the page's panels.
    mOutline.clear();
    // The path is rebuilt from empty on each call; otherwise the panels would pile up with every
    // change of size.
    for (const auto& item : getItems())
        if (item.mKind == Kind::panel)
            mOutline.addRoundedRectangle (item.mBounds.toFloat(), 6.0f);
}

void PelloComponent::paint (juce::Graphics& g)
{
    using namespace PelloLayout;

    g.fillAll (PageColour);
    g.setColour (juce::Colours::white);
    g.fillPath (mOutline);
    g.setColour (OutlineColour);
    g.strokePath (mOutline, juce::PathStrokeType (1.0f));
    g.drawImageAt (mBackground, 0, 0);
    g.drawImageAt (mOverlay, 0, 0);

    // The logo is drawn at half its nominal size, 126 by 32.5 units.
    if (mContext.getModel().mDeviceModel.load() == DeviceModel::Orlo)
        g.drawImage (pictureNamed (Pictures::OrloLogo), juce::Rectangle<float> (0.0f, 0.0f, LogoWidth / 2.0f, LogoHeight / 2.0f));

    const bool pentode = getToggle (Pentode)->getToggleState();
    g.drawImageAt (pictureNamed (pentode ? Pictures::PentodeOn : Pictures::PentodeOff), get ("Pentode Indicator").getX(), get ("Pentode Indicator").getY());

    // Maps the listed source to a row of Strips: -1 gives 0, guitar and bass give 1, and
    // everything from 2 upwards gives 2.
    const int stripKind = mListedSource < 0 ? 0 : (mListedSource < 2 ? 1 : 2);
    g.drawImageAt (pictureNamed (Pictures::Strips[stripKind][isPreviewMode() ? 1 : 0]), get ("Source Strip").getX(), get ("Source Strip").getY());

    if (const int amp = (int) getParameter (PowerAmpModel); amp >= 0)
        g.drawImage (loadEmbeddedImage (getPowerAmpPicture (amp)), get ("Power Amp Picture").toFloat(), juce::RectanglePlacement::centred);

    // The picture has three cases: a placeholder for an empty list, a general picture for user
    // impulses, and the positioner's cabinet image for factory sources. A listed source of -1 with
    // entries in the list falls into the second case.
    const bool emptyList = mCabinetBox->getNumItems() == 0;
    const bool factorySource = mListedSource == 0 || mListedSource == 1;
    if (emptyList)
        g.drawImage (pictureNamed (Pictures::CabinetPlaceholder), get ("Cabinet Picture").toFloat(), juce::RectanglePlacement::centred);
    else if (! factorySource)
        g.drawImageAt (pictureNamed (Pictures::UserImpulse), get ("User Impulse Picture").getX(), get ("User Impulse Picture").getY());
    else
        g.drawImage (mMicPositioner->getCabinetImage(), get ("Cabinet Picture").toFloat(), juce::RectanglePlacement::centred);

    if (factorySource && ! emptyList)
    {
        if (const int mic = (int) getParameter (Microphone); mic >= 0)
            g.drawImage (loadEmbeddedImage (getMicrophone (mic).mPicture), get ("Mic Picture").toFloat(), juce::RectanglePlacement::centred);
    }
    else if (mListedSource >= 2)
    {
        // User impulses have no microphone picture; their name is written instead, over at most
        // three lines, because updateSections hides the positioner for them.
        const auto entry = get ("Entry Text");
        if (getRawParameter (SimuMode) >= FirstPreviewMode)
        {
            g.setColour (juce::Colours::red);
            g.setFont (juce::Font ("Futura", 18.0f, juce::Font::bold));
            g.drawSingleLineText ("Quick Preview", QuickPreviewX, QuickPreviewBaseline);
        }
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ("Futura", 16.0f, juce::Font::bold));
        g.drawFittedText (mCabinetBox->getText(), entry, juce::Justification::centredTop, 3);
    }

    const auto eqArea = get ("EQ Picture");
    // Follows mEqModeShown rather than the switch itself; timerCallback brings the flag up to date
    // and then repaints.
    g.drawImage (pictureNamed (mEqModeShown ? Pictures::EqBass : Pictures::EqGuitar), eqArea.toFloat(), juce::RectanglePlacement::centred);
}

//==============================================================================
// Parameters: Presence, Depth, Distance and Center show percentages of device values 0..127.

float PelloComponent::getParameter (int parameter) const
{
    const auto value = EditorPage::getParameter (parameter);
    const bool percent = parameter == Presence || parameter == Depth || parameter == Distance || parameter == Center;
    if (! percent || value == -1.0f)
        return value;
    return (float) DeviceValueToPercent[(size_t) juce::jlimit (0, DeviceValueCount - 1, (int) value)];
}

// The reverse of getParameter: callers of this class work in percent for the four parameters, and
// the base class receives device values.
void PelloComponent::setParameter (int parameter, float value)
{
    const bool percent = parameter == Presence || parameter == Depth || parameter == Distance || parameter == Center;
    if (percent)
        value = (float) percentToDeviceValue ((int) value);
    EditorPage::setParameter (parameter, value);
}

// Folds a missing value and a slot beyond the profile's list into -1, so callers need only one
// test before they use it as an index.
int PelloComponent::slotValue() const
{
    const int slot = (int) getParameter (Cabinet);
    return slot >= 0 && slot < getProfile().mCabinetListSize ? slot : -1;
}

// Bank numbers start at 1: bank 3 reads parameter 8 + 3 = 11. A missing or out-of-range entry
// becomes -1.
int PelloComponent::bankEntryValue (int bank) const
{
    const int entry = (int) getParameter (Cabinet + bank);
    return entry >= 0 && entry < UserBankSize ? entry : -1;
}

// Both conditions are needed. After a click on the switch the parameter already holds a preview
// value, while mPreviewActive follows only on the next tick; when a preview ends, both have to be
// cleared before the list is refilled.
bool PelloComponent::isPreviewMode() const
{
    return mPreviewActive || getParameter (SimuMode) >= FirstPreviewMode;
}

// List ids start at 1, so an empty selection gives -1.
int PelloComponent::selectedMicrophone() const
{
    return mMicBox->getSelectedId() - 1;
}

bool PelloComponent::isFrontSelected() const
{
    return getToggle (FrontBack)->getToggleState();
}

juce::String PelloComponent::selectedCabinetName() const
{
    return afterSeparator (mCabinetBox->getText());
}

juce::File PelloComponent::factoryCabinetFile (const juce::String& name) const
{
    // The name comes from the folder's own listing; it still never leaves the folder.
    return mContext.getModel().mFactoryImpulseFolder.getChildFile (juce::File::createLegalFileName (name) + ".spk");
}

// The pointer leads into mListedSlots, which refreshCabinetList overwrites, so it should not be
// kept across a refresh. Slots out of range give null.
const ImpulseRecord* PelloComponent::findSlotRecord (int slot) const
{
    return slot >= 0 && slot < CabinetSlotCount ? &mListedSlots[(size_t) slot] : nullptr;
}

//==============================================================================
// The cabinet list

void PelloComponent::refreshCabinetList (int source, bool noNotify, int selection)
{
    auto& model = mContext.getModel();
    auto& box = *mCabinetBox;
    const auto notify = noNotify ? juce::dontSendNotification : juce::sendNotificationSync; // sent before the next refresh compares
    const bool preview = isPreviewMode();
    box.clear (juce::dontSendNotification);

    if (preview)
    {
        // Remembered so that the next preview opens with the same source.
        mPreviewSource = source;
        auto addAndRemember = [&] (const juce::String& text, int id, int selectionIndex)
        {
            box.addItem (text, id);
            // Read again for each item: with nothing remembered, the first item is selected and
            // stored, and the following items are then compared with that text.
            const auto remembered = model.getCabinetSelection (selectionIndex);
            if (remembered.isEmpty() || remembered == text)
            {
                box.setSelectedId (id, notify);
                model.setCabinetSelection (selectionIndex, text);
            }
        };

        if (source == 0 || source == 1)
        {
            model.refreshList (ImpulseList::FactoryImpulseFolder);
            const auto locals = model.getLocalImpulses();
            // The id is the position among all local impulses, not among the listed ones, because
            // updateMicPositionerCabinet uses it to index the same collection. Skipped records
            // leave gaps in the ids.
            for (size_t i = 0; i < locals.size(); ++i)
                if (isPresent (locals[i].mStatus) && locals[i].mInstrument == source)
                    addAndRemember (cabinetText (locals[i]), (int) i + 1, source);
        }
        else if (source == 2)
        {
            model.refreshList (ImpulseList::UserImpulseFolder);
            const auto files = model.getUserImpulseFiles();
            for (int k = 0; k < files.size(); ++k)
                addAndRemember (files[k], k + 1, 2);
        }
        mListedSource = source;
    }
    else
    {
        if (source == 0 || source == 1)
        {
            // Kept as a snapshot: refreshSlotRow compares it with the device's records to find out
            // whether the list is out of date.
            mListedSlots = model.getImpulseSlots();
            for (int slot = 0; slot < getProfile().mCabinetListSize; ++slot)
            {
                // Id slot + 1 keeps the slot number recoverable even though empty slots and those
                // of the other instrument are left out.
                const auto& record = mListedSlots[(size_t) slot];
                if (isPresent (record.mStatus) && record.mInstrument == source)
                    box.addItem (cabinetText (record), slot + 1);
            }
        }
        else if (source >= 2 && source <= 5)
        {
            // Sources 2 to 5 are banks 1 to 4. The records are kept for the comparison in
            // refreshBankRow.
            const int bank = source - 1;
            mListedBank = model.getUserBank (bank);
            for (int entry = 0; entry < UserBankSize; ++entry)
                if (isBankEntryListed (mListedBank[(size_t) entry]))
                    box.addItem (mListedBank[(size_t) entry].getName(), BankIdStep * bank + entry + 1);
        }
        mListedSource = source;
    }

    box.setTooltip ({});
    // With nothing to select, the source counts as not listed: the strip shows its neutral picture
    // and updateSections hides the microphone controls. During a preview, the last branch falls
    // back to the first item when the remembered text is no longer in the list.
    if (selection == -1)
        mListedSource = -1;
    else if (! preview)
        box.setSelectedId (selection + 1, notify);
    else if (box.getSelectedId() == 0 && box.getNumItems() > 0)
        box.setSelectedItemIndex (0, notify);
    box.setTooltip (box.getText());

    // Comes after mListedSource and the selection are final, since it reads the source and the
    // number of items.
    updateSections();
    repaint (PelloLayout::get ("Source Strip"));
    repaintPositionerArea();
}

// Hands the positioner the layout, instrument and flag of the selected cabinet. During a preview
// these come from the local file's record, found through the list id; otherwise they come from the
// device slot. The record is copied into a local variable, so the pointer stays valid after the
// fetched collection is gone.
void PelloComponent::updateMicPositionerCabinet()
{
    const ImpulseRecord* record = nullptr;
    ImpulseRecord local {};

    if (isPreviewMode())
    {
        // Only the factory lists number local cabinet files; user files have no record.
        const auto locals = mContext.getModel().getLocalImpulses();
        const int index = mCabinetBox == nullptr ? -1 : mCabinetBox->getSelectedId() - 1;
        if ((mListedSource == 0 || mListedSource == 1) && index >= 0 && index < (int) locals.size())
        {
            local = locals[(size_t) index];
            record = &local;
        }
    }
    else
    {
        // The index is raised to 0 only to keep the access in range; with no valid slot the next
        // line drops the record.
        local = mContext.getModel().getImpulseSlots()[(size_t) std::max (0, slotValue())];
        record = slotValue() >= 0 ? &local : nullptr;
    }

    // Without a record the positioner keeps the type it was last given.
    if (record != nullptr)
        mMicPositioner->setCabinetType (record->mLayoutCode, record->mInstrument, record->mCabinetFlag != 0);

    repaint (PelloLayout::get ("Cabinet Repaint"));
    repaintPositionerArea();
}

void PelloComponent::repaintPositionerArea()
{
    // A hidden positioner repaints nothing: the page draws the entry's caption and "Quick
    // Preview" there itself.
    if (mMicPositioner->isVisible())
        mMicPositioner->repaint();
    else
        repaint (PelloLayout::get ("Mic Positioner").getUnion (PelloLayout::get ("Entry Text")));
}

void PelloComponent::showSource (int source)
{
    // Guitar for 0, bass for 1, "User Select" and the bank's button for 2..5.
    for (int cabType = 0; cabType < SourceCount; ++cabType)
    {
        // Source 3 lights buttons 3 and 6, and a source of -1 lights none. No notification is
        // sent, so this does not count as a click.
        const bool on = cabType == source || (cabType == UserSourceButton && source >= 2 && source <= 5);
        mSourceButtons[(size_t) cabType]->setToggleState (on, juce::dontSendNotification);
    }
}

void PelloComponent::updateSections()
{
    // This can run before createControls has made the veils, so it leaves until both the list and
    // the veils are there.
    if (mCabinetBox == nullptr || mVeils[0] == nullptr)
        return;

    // Uses the listed source, not the chosen one, so the microphone controls match what the list
    // shows.
    const bool factory = mListedSource == 0 || mListedSource == 1;
    const bool listed = mCabinetBox->getNumItems() > 0;
    const bool powerAmpOn = getParameter (PowerAmpOnOff) >= 0.5f;

    auto show = [] (juce::Component& component, bool visible)
    {
        if (component.isVisible() != visible)
            component.setVisible (visible);
    };
    show (*mMicBox, factory && listed);
    show (*mMicPositioner, factory && listed);
    show (*mVeils[PowerAmpVeil], ! powerAmpOn);
    // Not shown together with the power amp veil, as it requires the amp to be on. A missing model
    // value of -1 is also below 4 and is veiled.
    show (*mVeils[PentodeVeil], powerAmpOn && getParameter (PowerAmpModel) < 4.0f);
    show (*mVeils[MicVeil], ! (factory && listed && getToggle (MixingOnOff)->getToggleState()));
    show (*mVeils[EqVeil], getParameter (EqOnOff) < 0.5f);
}

//==============================================================================
// Refresh

void PelloComponent::timerCallback()
{
    // Stands before the checks below, so the preview buttons follow mPreviewActive even while
    // refreshing is held back or a transfer is running.
    refreshPreviewButtons();

    auto* writer = mContext.getWriter();
    if (! isRefreshAllowed() || (writer != nullptr && writer->isTransferUnderWay()))
        return;

    refreshPresetTriggers();
    // The order of the rows matters: the source (7) sets mLastSourceValue and mCabinetSource,
    // which the slot row (8) and the bank rows (9 to 12) test in the same pass.
    for (int n = 0; n <= LastRefreshedRow; ++n)
    {
        switch (n)
        {
            case SimuMode:
                refreshSourceRow();
                break;
            case Cabinet:
                refreshSlotRow();
                break;
            case 9:
            case 10:
            case 11:
            case 12:
                refreshBankRow (n - Cabinet);
                break;
            case Microphone:
                refreshMicrophoneRow();
                break;
            case FrontBack:
                refreshFrontBackRow();
                break;
            default:
                // These five parameters also change what the page draws or veils, so a changed
                // value repaints the whole page.
                if (refreshControl (n) && (n == PowerAmpModel || n == Pentode || n == PowerAmpOnOff || n == EqOnOff || n == MixingOnOff))
                    repaint();
                break;
        }
    }
    refreshMute();
    // Runs after all rows, so that the veils reflect the values just read.
    updateSections();

    if (getToggle (EqMode)->getToggleState() != mEqModeShown)
    {
        mEqModeShown = ! mEqModeShown;
        repaint();
    }
    refreshMeters();
}

void PelloComponent::refreshPreviewButtons()
{
    // The send button's own visibility serves as the record of what was last applied, so the
    // changes below are made once per switch of mode.
    const bool previewShown = mPreviewSendButton.isVisible();
    if (mPreviewActive == previewShown)
        return;

    mPreviewSendButton.setVisible (mPreviewActive);
    getSaveButton()->setEnabled (! mPreviewActive);
    getSaveButton()->setTooltip (mPreviewActive ? NoSaveInPreview : "");
    // Only the buttons of single banks disappear; guitar, bass and the general user button remain,
    // since a preview lists factory or user files.
    for (int cabType = 2; cabType <= 5; ++cabType)
        mSourceButtons[(size_t) cabType]->setVisible (! mPreviewActive);
}

// Follows the parameter that selects the source. A value of 5 or more is a preview and ends the
// method early; the first normal value after it restores the list, and any other change selects
// guitar or a bank. List updates go out without notification, so the device's own value is not
// written back to it.
void PelloComponent::refreshSourceRow()
{
    const int value = (int) getParameter (SimuMode);
    auto& previewSwitch = *getToggle (SimuMode);

    if (value >= FirstPreviewMode)
    {
        // Only the first tick of a preview acts. If the user pressed the switch, it is already on
        // and its click handler fills the list; only a preview begun on the device moves the
        // switch here and calls showDevicePreview.
        if (! mPreviewActive)
        {
            mPreviewActive = true;
            // Started on the device: the page lists the preview's files and sends nothing.
            if (setToggleToStored (previewSwitch, true))
                showDevicePreview (value);
            repaint();
        }
        return;
    }

    if (mPreviewActive)
    {
        // Ended on the device (or its values are gone): the page follows its source again.
        mPreviewActive = false;
        setToggleToStored (previewSwitch, false);
        // Forces the comparison below to fail, so the normal list is filled again even if the
        // source is the one used before the preview.
        mLastSourceValue = NoSourceValue;
        repaint();
    }

    if (value == mLastSourceValue)
        return;

    mLastSourceValue = value;
    // Serves value 0. That value does not tell guitar from bass, so guitar is assumed and
    // refreshSlotRow, later in the same pass, corrects it from the slot's record.
    int selection = slotValue();
    if (value == 0)
        mCabinetSource = 0;
    else if (value >= 1 && value <= UserBankCount)
    {
        // Value 2 is bank 2 and source 3; with entry 5 the selection becomes 5 + 200 * 2 = 405.
        mCabinetSource = value + 1;
        const int entry = bankEntryValue (value);
        selection = entry < 0 ? -1 : entry + BankIdStep * value;
    }
    showSource (mCabinetSource);
    // No slot or selection number is as low as -2, so the row refresh that follows does not take
    // its value for one already handled.
    mHandledDeviceValue = -2;
    refreshCabinetList (mCabinetSource, true, selection);
    updateMicPositionerCabinet();
}

// Shows a preview that was begun on the device. The earlier source is saved first, because
// previewSwitchClicked returns to it. Value 5 lists the user files; any other preview value keeps
// bass if bass was chosen and otherwise lists guitar cabinets.
void PelloComponent::showDevicePreview (int value)
{
    mSourceBeforePreview = mCabinetSource;
    mPreviewSource = value == UserFilePreview ? 2 : (mCabinetSource == 1 ? 1 : 0);
    mCabinetSource = mPreviewSource;
    showSource (mCabinetSource);
    refreshCabinetList (mCabinetSource, true, 0);
    updateMicPositionerCabinet();
}

void PelloComponent::refreshSlotRow()
{
    // Applies only while the device plays from a slot and the page shows guitar, bass or no
    // source. Without this check a slot value would overwrite the list of a bank or a preview.
    if (mLastSourceValue != 0 || isPreviewMode() || mCabinetSource > 1)
        return;

    // Slot -1 matches the id 0 of an empty selection, so a page without a slot also leaves below
    // without refilling.
    const int slot = slotValue();
    const auto slots = mContext.getModel().getImpulseSlots();
    const bool recordsChanged = std::memcmp (slots.data(), mListedSlots.data(), sizeof (mListedSlots)) != 0;
    // Only a new value or new records refill: a slot that lists nothing is not refilled on
    // every tick.
    if (mCabinetBox->getSelectedId() == slot + 1 || (slot == mHandledDeviceValue && ! recordsChanged))
        return;

    mHandledDeviceValue = slot;
    const auto* record = slot >= 0 ? &slots[(size_t) slot] : nullptr;
    // An empty slot or an unlisted slot number counts as no instrument, which turns off the source
    // buttons and empties the list.
    const int instrument = record != nullptr && isPresent (record->mStatus) ? record->mInstrument : -1;
    if (instrument == 0 || instrument == 1)
    {
        mCabinetSource = instrument;
        // sourceClicked looks for this name when the user comes back to the instrument.
        mCabinetItemText[(size_t) instrument] = record->getName();
    }
    else
    {
        mCabinetSource = -1;
    }
    showSource (mCabinetSource);
    // A source of -1 still reads the records, so that they are compared on the next tick.
    refreshCabinetList (mCabinetSource < 0 ? 0 : mCabinetSource, true, mCabinetSource < 0 ? -1 : slot);
    // The refill above was only needed for its snapshot of the records; its guitar entries do not
    // belong to an unknown source.
    if (mCabinetSource < 0)
        mCabinetBox->clear (juce::dontSendNotification);
    updateMicPositionerCabinet();
}

// The counterpart of refreshSlotRow for one bank. It acts only when the device plays this bank and
// the page shows it, so at most one of the four calls in a pass does any work.
void PelloComponent::refreshBankRow (int bank)
{
    if (isPreviewMode() || mLastSourceValue != bank || mCabinetSource != bank + 1)
        return;

    const int entry = bankEntryValue (bank);
    const int selection = entry < 0 ? -1 : entry + BankIdStep * bank;
    const auto records = mContext.getModel().getUserBank (bank);
    const bool recordsChanged = std::memcmp (records.data(), mListedBank.data(), sizeof (mListedBank)) != 0;
    // The same rule as for slots: refill only when the list shows something else and either the
    // value or the records are new. Otherwise an entry that is not listed would cause a refill on
    // each tick.
    if (mCabinetBox->getSelectedId() == selection + 1 || (selection == mHandledDeviceValue && ! recordsChanged))
        return;

    mHandledDeviceValue = selection;
    showSource (bank + 1);
    if (entry >= 0)
        mCabinetItemText[(size_t) bank + 1] = records[(size_t) entry].getName();
    refreshCabinetList (bank + 1, true, selection);
    updateMicPositionerCabinet();
}

void PelloComponent::refreshMicrophoneRow()
{
    // Stops here when the list has not changed, which saves two repaints per tick.
    if (! refreshList (Microphone))
        return;
    mMicPositioner->setMicModel (mMicBox->getSelectedId() - 1);
    mMicPositioner->repaint();
    repaint (PelloLayout::get ("Mic Picture"));
}

void PelloComponent::refreshFrontBackRow()
{
    // The positioner gets 0 when the switch is on and 1 when it is off, the opposite of the number
    // passed to sendCabinetImpulse.
    if (refreshToggle (FrontBack))
        mMicPositioner->setFrontView (isFrontSelected() ? 0 : 1);
}

void PelloComponent::refreshMeters()
{
    mInputMeter->setLevel ((float) getStatusValue (0));
    mOutputMeter->setLevel ((float) getStatusValue (1));
}

//==============================================================================
// Clicks

void PelloComponent::parameterToggleClicked (int parameter, CorvaneToggleButton& toggle)
{
    switch (parameter)
    {
        case SimuMode:
            previewSwitchClicked (toggle.getToggleState());
            return;
        case FrontBack:
            frontBackClicked (toggle);
            return;
        case MixingOnOff:
            // Mixing cannot be turned on without a cabinet in the list: the switch goes back
            // silently and no parameter is written.
            if (toggle.getToggleState() && mCabinetBox->getNumItems() == 0)
            {
                toggle.setToggleState (false, juce::dontSendNotification);
                return;
            }
            break;
        default:
            break;
    }

    EditorPage::parameterToggleClicked (parameter, toggle);
    // Follows the base class call, because the veils are worked out from the parameters and the
    // switch.
    updateSections();
    if (parameter == PowerAmpOnOff || parameter == EqOnOff || parameter == MixingOnOff)
        repaint();
    else if (parameter == Pentode)
        repaint (PelloLayout::get ("Pentode Indicator"));
    else if (parameter == EqMode)
        repaint (PelloLayout::get ("EQ Picture"));
}

// During a preview the cabinet file is sent again, because the side is part of what is sent with
// it. With no cabinet selected, neither the file nor the parameter goes out.
void PelloComponent::frontBackClicked (CorvaneToggleButton& toggle)
{
    if (mPreviewActive)
    {
        if (mCabinetBox->getSelectedId() == 0)
            return;
        resendPreviewedCabinet();
    }
    EditorPage::parameterToggleClicked (FrontBack, toggle);
    mMicPositioner->setFrontView (toggle.getToggleState() ? 0 : 1);
}

// Sends the selected cabinet file with the current microphone and side. It does nothing once the
// link to the device no longer holds.
void PelloComponent::resendPreviewedCabinet()
{
    if (! mLink.holds())
        return;

    mPreviewFile = factoryCabinetFile (selectedCabinetName());
    // An entry of the user list has no " : ": no such file, nothing is sent.
    if (selectedCabinetName().isNotEmpty() && mPreviewFile.existsAsFile())
        mContext.getModel().sendCabinetImpulse (mPreviewFile, selectedMicrophone(), isFrontSelected() ? 1 : 0);
}

// Turning the switch on stores a preview mode and asks for the source list afterwards;
// mPreviewActive is left to the next tick. Turning it off has to restore the source, the parameter
// and the list itself.
void PelloComponent::previewSwitchClicked (bool on)
{
    auto& model = mContext.getModel();

    if (on)
    {
        // A file handed to the memory manager and still on disk resumes that preview: its
        // extension selects the mode and the list. The model's entry is then cleared, so the file
        // is taken up only once.
        const auto handedBack = model.getPreviewFileToSend();
        if (handedBack.existsAsFile())
        {
            const bool cabinetFile = handedBack.getFileExtension() == ".spk";
            setParameter (SimuMode, cabinetFile ? CabinetFilePreview : UserFilePreview);
            mSourceBeforePreview = mPreviewSource = cabinetFile ? 0 : 2;
            model.setPreviewFileToSend ({});
        }
        else
        {
            // Saved before the list changes, since switching off returns to this source.
            mSourceBeforePreview = mCabinetSource;
            setParameter (SimuMode, CabinetFilePreview);
        }
        clickSourceLater (mPreviewSource);
        return;
    }

    mCabinetSource = mSourceBeforePreview;
    // Source 3 gives bank 2 and stores 2, while guitar, bass and no source store 0.
    const int bank = mCabinetSource - 1;
    setParameter (SimuMode, mCabinetSource < 2 ? 0.0f : (float) bank);
    // Must precede refreshCabinetList, which would otherwise still fill the list with preview
    // files.
    mPreviewActive = false;
    showSource (mCabinetSource);
    const int entry = bank >= 1 && bank <= UserBankCount ? bankEntryValue (bank) : -1;
    const int selection = mCabinetSource >= 2 ? (entry < 0 ? -1 : entry + BankIdStep * bank) : slotValue();
    mHandledDeviceValue = -2;
    refreshCabinetList (mCabinetSource, true, selection);
    repaint();
    updateMicPositionerCabinet();
}

// Posts the click to the message queue so that the current click handler can finish first. The
// page may be deleted in the meantime, hence the safe pointer and the null check.
void PelloComponent::clickSourceLater (int cabType)
{
    juce::Component::SafePointer<PelloComponent> page (this);
    juce::MessageManager::callAsync ([page, cabType]
                                     {
                                         if (page != nullptr)
                                             page->sourceClicked (cabType); });
}

void PelloComponent::otherButtonClicked (juce::Button& button)
{
    if (const int cabType = EditorProperty::get (button, EditorProperty::CabType); cabType >= 0)
    {
        sourceClicked (cabType);
        return;
    }

    if (EditorProperty::get (button, EditorProperty::PreviewSendButton) == 1)
    {
        // The file is handed over before the page is requested, so it is in place when the other
        // page opens. It also tells the constructor of this page to keep the preview selections.
        mContext.getModel().setPreviewFileToSend (mPreviewFile);
        mContext.getPageRequests().request (RequestedPage::Memory);
    }
}

// Makes a source current, fills its list and selects an entry with notification, so that
// cabinetChosen writes the value or previews the file. It serves real clicks as well as the
// delayed one from clickSourceLater.
void PelloComponent::sourceClicked (int cabType)
{
    if (cabType < 0 || cabType >= SourceCount)
        return;

    const int source = sourceOfButton (cabType);
    mCabinetSource = source;
    showSource (source);
    mHandledDeviceValue = -2;

    if (isPreviewMode())
    {
        // The selection 0 only means "not none" here; the remembered text picks the file.
        refreshCabinetList (source, false, 0);
    }
    else if (source == 0 || source == 1)
    {
        setParameter (SimuMode, 0.0f);
        const auto slots = mContext.getModel().getImpulseSlots();
        // Starts with the first slot of this instrument and replaces it when a slot bears the
        // remembered name. If there is no such slot, -1 leaves the list without a selection.
        int chosen = -1;
        for (int slot = 0; slot < getProfile().mCabinetListSize; ++slot)
        {
            const auto& record = slots[(size_t) slot];
            if (! isPresent (record.mStatus) || record.mInstrument != source)
                continue;
            if (chosen < 0 || record.getName() == mCabinetItemText[(size_t) source])
                chosen = slot;
            if (record.getName() == mCabinetItemText[(size_t) source])
                break;
        }
        refreshCabinetList (source, false, chosen);
    }
    else
    {
        const int bank = source - 1;
        setParameter (SimuMode, (float) bank);
        const auto records = mContext.getModel().getUserBank (bank);
        int chosen = -1;
        for (int entry = 0; entry < UserBankSize; ++entry)
        {
            // The first entry the list shows, or the one chosen last in this bank.
            const auto& record = records[(size_t) entry];
            if (! isBankEntryListed (record))
                continue;
            if (chosen < 0 || record.getName() == mCabinetItemText[(size_t) source])
                chosen = entry;
            if (record.getName() == mCabinetItemText[(size_t) source])
                break;
        }
        // Records the value just written, so that the next tick does not treat it as a change made
        // on the device and fill the list again.
        mLastSourceValue = bank;
        refreshCabinetList (source, false, chosen < 0 ? -1 : BankIdStep * bank + chosen);
    }

    updateSections();
    updateMicPositionerCabinet();
}

//==============================================================================
// Lists

void PelloComponent::parameterListChosen (int parameter, juce::ComboBox& box)
{
    switch (parameter)
    {
        case PowerAmpModel:
            setParameter (PowerAmpModel, (float) (box.getSelectedId() - 1));
            updateSections();
            repaint (PelloLayout::get ("Power Amp Picture"));
            break;
        case Cabinet:
            cabinetChosen (box);
            break;
        case Microphone:
            microphoneChosen (box);
            break;
        default:
            EditorPage::parameterListChosen (parameter, box);
            break;
    }
}

// Runs for choices by the user and also for selections that refreshCabinetList makes with
// notification. A preview only remembers the text and sends the file, leaving the slot and bank
// parameters alone.
void PelloComponent::cabinetChosen (juce::ComboBox& box)
{
    auto& model = mContext.getModel();
    const int id = box.getSelectedId();
    const auto text = box.getText();

    if (isPreviewMode())
    {
        // The model keeps one text for each of the three preview lists, so the choice survives a
        // refill and a change of source.
        if (mCabinetSource >= 0 && mCabinetSource <= 2)
            model.setCabinetSelection (mCabinetSource, text);

        previewChosenFile (text);
        updateMicPositionerCabinet();
        box.setTooltip (text);
        return;
    }

    box.setTooltip (text);
    if (mCabinetSource >= 2 && mCabinetSource <= 5)
    {
        const int bank = mCabinetSource - 1;
        // Undoes the id scheme: id 404 in bank 2 gives 404 - 1 - 400 = 3. Without a selection the
        // id is 0 and the result negative, so nothing is written.
        const int entry = id - 1 - BankIdStep * bank;
        if (entry >= 0 && entry < UserBankSize && (float) entry != getParameter (Cabinet + bank))
            setParameter (Cabinet + bank, (float) entry);
    }
    else if (mCabinetSource == 0 || mCabinetSource == 1)
    {
        // Written only when it differs, so that selecting the stored slot again sends nothing.
        if ((float) (id - 1) != getParameter (Cabinet))
            setParameter (Cabinet, (float) (id - 1));
        mMicPositioner->setCabinet (id - 1);
    }

    if (mCabinetSource >= 0 && mCabinetSource < SourceCount)
        mCabinetItemText[(size_t) mCabinetSource] = afterSeparator (text);
    updateMicPositionerCabinet();
}

void PelloComponent::previewChosenFile (const juce::String& text)
{
    // A page whose device has gone previews nothing.
    if (! mLink.holds())
        return;

    auto& model = mContext.getModel();
    // Source 2 is the folder of user files: a .usp file goes out as an impulse file and any other
    // as audio to be turned into one, both to the preview place. Sources 0 and 1 send a cabinet
    // file together with the microphone and the side.
    if (mCabinetSource == 2)
    {
        mPreviewFile = model.mUserImpulseFolder.getChildFile (juce::File::createLegalFileName (text));
        if (text.endsWith (".usp"))
            model.sendUserImpulseFile (mPreviewFile, PreviewBank, PreviewSlot);
        else
            model.sendAudioFileAsImpulse (mPreviewFile, PreviewBank, PreviewSlot);
    }
    else if (mCabinetSource == 0 || mCabinetSource == 1)
    {
        mPreviewFile = factoryCabinetFile (afterSeparator (text));
        model.sendCabinetImpulse (mPreviewFile, selectedMicrophone(), isFrontSelected() ? 1 : 0);
    }
}

// During a preview the file is sent again even if the microphone equals the stored one, because
// the comparison comes later. With no cabinet selected the method ends before the parameter is
// written.
void PelloComponent::microphoneChosen (juce::ComboBox& box)
{
    const int microphone = box.getSelectedId() - 1;
    if (mPreviewActive)
    {
        if (mCabinetBox->getSelectedId() == 0)
            return;
        resendPreviewedCabinet();
    }

    if ((float) microphone == getParameter (Microphone))
        return;
    setParameter (Microphone, (float) microphone);
    mMicPositioner->setMicModel (microphone);
    updateMicPositionerCabinet();
    repaint (PelloLayout::get ("Mic Picture"));
}

//==============================================================================
// A preset file into the edit buffer

void PelloComponent::sendLoadedPreset (const PresetBlock& block, const juce::String& name, DeviceWriter& writer)
{
    // The writer keeps this order on the wire: preset name, impulse name, then the values.
    const auto values = PelloPresetImage::buildValues (block);
    writer.queuePresetName (EditBufferSlot, name);
    mContext.getModel().sendPelloImpulseName (block, writer);
    writer.queueParameterBlock (EditBufferSlot, values.data());
}
