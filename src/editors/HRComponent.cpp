/*
 * Builds, lays out and paints the editor page of the HR-310. One table of parameter numbers drives
 * it: the constructor creates the controls from the table, and the same numbers later choose a
 * control's bounds, a toggle's pictures and a knob's display table. Controls come first, then the
 * pictures, because the background picture sets the page size and so starts the layout. From then
 * on the refresh methods adjust the mixing veil and the meters, while paint draws the pictures
 * that lie beneath the child components.
 */
#include "HRComponent.h"
#include "HRLayout.h"
#include "controls/EmbeddedImageLoading.h"
#include "data/ModelCatalogue.h"
#include "data/ValueTables.h"
#include "device/CentralModel.h"
#include "device/ParameterStores.h"

namespace
{
using Kind = EditorPage::ControlKind;

// Rows of the HR-310 table this page has its own rules for.
constexpr int UserImpulseRow = 3, SelvoRow = 8, OverloadRow = 9, DryWetRow = 10, LowCutFrequencyRow = 12,
              ExciterGainRow = 20, ExciterFrequencyRow = 21, RatioRow = 24, AttackRow = 25, ReleaseRow = 26,
              InputVolumeRow = 29, OutputVolumeRow = 30, MixingRow = 31, BalanceRow = 49, CharacterRow = 39,
              FrontBackRow = 7, EqModeRow = 13, MuteRow = 33;
// A set-up value the device raises while it cannot apply Overload (read raw).
constexpr int OverloadLockRow = 62;
// Passed as the slot when a preset file is sent, so that the preset goes to the edit buffer.
constexpr int EditBufferSlot = 100;

// The number identifies a control, not the name: "Comp OnOff" stands on rows 22, 28 and 32. A new
// row also needs a case in placeOf, or its control gets empty bounds and cannot be seen. Parameter
// 3 has no control here, yet decideMixingReach reads its value.
const EditorPage::ControlRow ControlRows[] = {
    { 1, "Cab Box", Kind::List },
    { 2, "Mic Box", Kind::List },
    { 5, "Distance Slider", Kind::Slider },
    { 6, "Center Slider", Kind::Slider },
    { 7, "FrontBack Switch", Kind::Toggle },
    { 8, "Selvo Slider", Kind::Slider },
    { 9, "Overload Slider", Kind::Slider },
    { 10, "DryWet Slider", Kind::Slider },
    { 11, "LowCut OnOff", Kind::Toggle },
    { 12, "LowCut Freq", Kind::Slider },
    { 13, "Guitar Bass EQ Switch", Kind::Toggle },
    { 14, "EQ Gain 1", Kind::Slider },
    { 15, "EQ Gain 2", Kind::Slider },
    { 16, "EQ Gain 3", Kind::Slider },
    { 17, "EQ Gain 4", Kind::Slider },
    { 18, "EQ Gain 5", Kind::Slider },
    { 19, "Exciter OnOff", Kind::Toggle },
    { 20, "Exciter Gain", Kind::Slider },
    { 21, "Exciter Freq", Kind::Slider },
    { 22, "Comp OnOff", Kind::Toggle },
    { 23, "Comp Threshold", Kind::Slider },
    { 24, "Comp Ratio", Kind::Slider },
    { 25, "Comp Attack", Kind::Slider },
    { 26, "Comp Release", Kind::Slider },
    { 27, "Comp MakeUp", Kind::Slider },
    { 28, "Comp OnOff", Kind::Toggle },
    { 29, "input volume", Kind::Slider },
    { 30, "output volume", Kind::Slider },
    { 31, "Mixing OnOff", Kind::Toggle },
    { 32, "Comp OnOff", Kind::Toggle },
    { 33, "Mute", Kind::Toggle },
    { 34, "Power Amp OnOff", Kind::Toggle },
    { 35, "Power Amp Models", Kind::List },
    { 36, "power amp volume", Kind::Slider },
    { 37, "Power Amp Presence", Kind::Slider },
    { 38, "Power Amp Depth", Kind::Slider },
    { 39, "Power Amp Pentode Switch", Kind::Toggle },
    { 49, "BalanceAB Slider", Kind::Slider },
    { 50, "EQ OnOff", Kind::Toggle },
    { 64, "Preset Combo Box", Kind::PresetCombo },
};

/** Knobs that show a table instead of their value; the marker of 8 shows "OFF" at 0. */
struct DisplayTable
{
    // Must be a Slider row of ControlRows, because the constructor uses the result of getSlider
    // without a null check.
    int mRow;
    int mMarker;
    // A reference, so an entry refers to the shared table and holds no copy of its values.
    const std::array<double, DeviceValueCount>& mTable;
};

// Three knobs use the marker that shows "OFF" at zero; the others pass their own row number, so
// the balance knob passes 49. Some curves serve two knobs: LowCutFreqCurve also labels the
// compressor release and CompRatioCurve also labels the exciter frequency, so editing either one
// changes both displays.
const DisplayTable DisplayTables[] = {
    { SelvoRow, CorvaneSlider::OffAtZeroMarker, DeviceValueToPercent },
    { OverloadRow, CorvaneSlider::OffAtZeroMarker, DeviceValueToPercent },
    { ExciterGainRow, CorvaneSlider::OffAtZeroMarker, DeviceValueToPercent },
    { DryWetRow, DryWetRow, DeviceValueToPercent },
    { BalanceRow, BalanceRow, DeviceValueToPercent },
    { LowCutFrequencyRow, LowCutFrequencyRow, LowCutFreqCurve },
    { ReleaseRow, ReleaseRow, LowCutFreqCurve },
    { ExciterFrequencyRow, ExciterFrequencyRow, CompRatioCurve },
    { RatioRow, RatioRow, CompRatioCurve },
    { AttackRow, AttackRow, CompAttackCurve },
};

const juce::Colour PageColour { 0xffc1d0ff };
const juce::Colour OutlineColour { 0xff6f6f6f };
constexpr float OutlineStroke = 5.2f;
constexpr float OutlineCorner = 12.0f;

// Needs a real name. Where a button state has no picture, setButtonImages passes an empty
// juce::Image instead of calling this.
juce::Image picture (const char* name)
{
    return loadEmbeddedImage (getEmbeddedPicture (name));
}

/** Where each parameter control sits. */
juce::Rectangle<int> placeOf (int row)
{
    using namespace HRLayout;
    // Rows 14 to 18 share one formula: row 14 gives eqGain (0) and row 18 gives eqGain (4). An
    // unknown row gets an empty rectangle.
    switch (row)
    {
        case 1:
            return cabinetList;
        case 2:
            return micList;
        case 5:
            return distance;
        case 6:
            return centre;
        case 7:
            return frontBackSwitch;
        case 8:
            return selvo;
        case 9:
            return overload;
        case 10:
            return dryWet;
        case 11:
            return lowCutSwitch;
        case 12:
            return lowCutFrequency;
        case 13:
            return eqModeSwitch;
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
            return eqGain (row - 14);
        case 19:
            return exciterSwitch;
        case 20:
            return exciterGain;
        case 21:
            return exciterFrequency;
        case 22:
            return compressorSwitch;
        case 23:
            return threshold;
        case 24:
            return ratio;
        case 25:
            return attack;
        case 26:
            return release;
        case 27:
            return makeUp;
        case 28:
            return spatialSwitch;
        case 29:
            return inputVolume;
        case 30:
            return outputVolume;
        case 31:
            return mixingSwitch;
        case 32:
            return effectsSwitch;
        case 33:
            return muteButton;
        case 34:
            return powerAmpSwitch;
        case 35:
            return powerAmpModels;
        case 36:
            return powerAmpVolume;
        case 37:
            return powerAmpPresence;
        case 38:
            return powerAmpDepth;
        case 39:
            return characterSwitch;
        case 49:
            return balance;
        case 50:
            return eqSwitch;
        case 64:
            return presetCombo;
        default:
            return {};
    }
}
} // namespace

HRComponent::HRComponent (const PageContext& context)
    : SidedEditorPage (context, DeviceModel::HR310)
{
    // Filled before createSidedControls, which receives this array. The joined name is a temporary
    // string, and its raw pointer stays valid only until the end of this statement, which is long
    // enough for the call to picture.
    for (int state = 0; state < CorvaneStateButton::MaximumImages; ++state)
        mComparePictures[(size_t) state] = picture (("hr_compare_" + juce::String (state)).toRawUTF8());

    // Called from this constructor's body because creating toggles asks the virtual
    // setButtonImages for their pictures, and a base class constructor could not reach the
    // override in this class.
    createParameterControls (ControlRows, (int) std::size (ControlRows));
    // The value boxes can be typed into, and only the input and output volume get the wide form.
    setValueBoxes (false, [] (int n)
                   { return n == InputVolumeRow || n == OutputVolumeRow; });
    for (const auto& each : DisplayTables)
        getSlider (each.mRow)->setDisplayTable (each.mMarker, each.mTable.data());
    // Mute is an ordinary row of the table here, so its toggle already exists and only needs the
    // tag. Its pictures do not depend on the tag, since setButtonImages recognises it by its
    // number.
    EditorProperty::set (*getToggle (MuteRow), EditorProperty::Mute, 1);

    createSidedControls (mComparePictures.data());

    // In the order input, output, gain reduction, which refreshMeters and layOutControls rely on.
    // The list needs one kind for each entry of mMeters.
    const int meterKinds[] = { 0, 2, CorvaneVUMeter::GainReductionKind };
    // The page owns the meters through own; mMeters only keeps plain pointers to them.
    for (size_t i = 0; i < mMeters.size(); ++i)
        mMeters[i] = &own (std::make_unique<CorvaneVUMeter> (meterKinds[i]));

    // Has to follow the creation of all controls and meters: it ends in setSize, which runs
    // resized and the whole layout before it returns.
    loadBackground();
    // Only the input and output meters take the page background; the gain reduction meter is left
    // out.
    giveMetersPageBackground ({ mMeters[0], mMeters[1] });
    startTimers();
}

HRComponent::~HRComponent() = default;

void HRComponent::loadBackground()
{
    mBackground = picture ("hr_background");
    mUnderlay = picture ("hr_underlay");
    mLevelsPlate = picture ("hr_levels_plate");
    mStagePlate = picture ("hr_stage_plate");
    mLowCutPlate = picture ("hr_low_cut_plate");
    mExciterPlate = picture ("hr_exciter_plate");
    mCompressorPlate = picture ("hr_compressor_plate");
    // The order matters: paintSections takes index 0, guitar, while the EQ mode toggle is off and
    // index 1, bass, while it is on.
    mEqPictures = { picture ("hr_eq_guitar"), picture ("hr_eq_bass") };

    // mColumn gathers the pictures and places that paint hands to paintPowerAmp and
    // paintCabinetAndMicrophone.
    mColumn.mCharacter = { picture ("hr_character_triode"), picture ("hr_character_pentode") };
    mColumn.mCharacterPlace = HRLayout::characterPicture;
    mColumn.mPowerAmpPlace = HRLayout::powerAmpPicture;
    mColumn.mSourcePanels = { picture ("hr_source_panel_none"), picture ("hr_source_panel_factory"), picture ("hr_source_panel_user") };
    mColumn.mSourcePanelPlace = HRLayout::sourcePanel;
    mColumn.mCabinetPlaceholder = picture ("hr_cabinet_placeholder");
    mColumn.mCabinetPlace = HRLayout::cabinetPicture;
    mColumn.mUserImpulse = picture ("hr_user_impulse");
    mColumn.mUserImpulsePlace = HRLayout::userImpulsePicture;
    mColumn.mMicrophonePlace = HRLayout::microphonePicture;
    mColumn.mPositionerPlaceholder = picture ("hr_positioner_placeholder");
    // The page is exactly as large as its background picture. The component calls resized only
    // when the size really changes, so the first layout depends on this picture having loaded.
    setSize (mBackground.getWidth(), mBackground.getHeight());
}

//==============================================================================
void HRComponent::setButtonImages (CorvaneToggleButton& button)
{
    using namespace EditorProperty;

    auto set = [&button] (const char* off, const char* on, const char* down)
    {
        button.setImages (off != nullptr ? picture (off) : juce::Image(),
                          on != nullptr ? picture (on) : juce::Image(),
                          down != nullptr ? picture (down) : juce::Image());
    };

    // The parameter number is tested first, so a numbered toggle never reaches the tests below.
    // Numbers without a case of their own take the common switch pictures, and -1 means that the
    // button has no number and must be recognised by another property.
    switch (get (button, NumParam))
    {
        case CharacterRow:
        case FrontBackRow:
            return set ("hr_lever_vertical_off", "hr_lever_vertical_on", nullptr);
        case EqModeRow:
            return set ("hr_lever_horizontal_off", "hr_lever_horizontal_on", nullptr);
        case MuteRow:
            return set ("hr_mute_off", "hr_mute_on", "hr_mute_down");
        case -1:
            break;
        default:
            return set ("hr_switch_off", "hr_switch_on", "hr_switch_down");
    }

    // A button without CabType yields -1 here, matches no source and goes on to the single-purpose
    // tags. The source buttons have no picture for their off state.
    switch (get (button, CabType))
    {
        case CabinetSources::Guitar:
            return set (nullptr, "hr_source_guitar", "hr_source_guitar");
        case CabinetSources::Bass:
            return set (nullptr, "hr_source_bass", "hr_source_bass");
        case CabinetSources::UserButton:
            return set (nullptr, "hr_source_user", "hr_source_user");
        default:
            break;
    }

    if (get (button, PresetTarget) == 1)
        set ("hr_target_files", "hr_target_device", "hr_target_down");
    else if (get (button, SavePresetFile) == 1)
        set ("hr_save", "hr_save", "hr_save_lit");
    else if (get (button, MemoryPresetsButton) == 1)
        set ("hr_page_presets", "hr_page_presets", "hr_page_presets_lit");
    else if (get (button, MemoryButton) == 1)
        set ("hr_page_memory", "hr_page_memory", "hr_page_memory_lit");
    else if (get (button, SetupButton) == 1)
        set ("hr_page_setup", "hr_page_setup", "hr_page_setup_lit");
    else if (get (button, PresetFolderButton) == 1 || get (button, UserFolderButton) == 1)
        set ("hr_folder", "hr_folder", "hr_folder_lit");
    else
        set (nullptr, nullptr, nullptr); // the steppers: the background shows their arrows
}

//==============================================================================
void HRComponent::resized()
{
    // The path is rebuilt at each size change, so the old outline must go first or both would be
    // drawn.
    mOutline.clear();
    // A stroke is centred on its path. Moving the path in by half the width, 2.6 of 5.2 pixels,
    // keeps the outer half inside the component, where it would otherwise be clipped.
    mOutline.addRoundedRectangle (getLocalBounds().toFloat().reduced (OutlineStroke / 2.0f), OutlineCorner);
    layOutControls();
}

void HRComponent::layOutControls()
{
    using namespace HRLayout;

    for (const auto& each : ControlRows)
        if (auto* control = getControl (each.mParameter))
        {
            control->setBounds (placeOf (each.mParameter));
            control->setVisible (true);
        }

    // Listed in the order of the Arrow enum, since the position in this array is used as the
    // stepper's number.
    const juce::Rectangle<int> steppers[] = { powerAmpPrevious, powerAmpNext, cabinetPrevious, cabinetNext, micPrevious, micNext };
    for (int arrow = 0; arrow < ArrowCount; ++arrow)
    {
        getStepper (arrow)->setBounds (steppers[arrow]);
        getStepper (arrow)->setVisible (true);
    }

    const juce::Rectangle<int> sources[] = { guitarSource, bassSource, userSource };
    for (int i = 0; i < 3; ++i)
        getSourceButton (i)->setBounds (sources[i]);

    getCompareButton()->setBounds (compareButton);
    getPresetTargetButton()->setBounds (presetTarget);
    getSaveButton()->setBounds (saveButton);
    findButton (EditorProperty::MemoryPresetsButton)->setBounds (presetsPageButton);
    findButton (EditorProperty::MemoryButton)->setBounds (memoryPageButton);
    findButton (EditorProperty::SetupButton)->setBounds (setupPageButton);
    findButton (EditorProperty::PresetFolderButton)->setBounds (presetFolderButton);
    findButton (EditorProperty::UserFolderButton)->setBounds (userFolderButton);

    getWheelCatcher (0)->setBounds (powerAmpCatcher);
    getWheelCatcher (1)->setBounds (cabinetCatcher);
    getWheelCatcher (2)->setBounds (microphoneCatcher);
    getMicPositioner()->setBounds (micPositioner);

    getSideLabel (CabinetLabelA)->setBounds (cabLabelA);
    getSideLabel (MicrophoneLabelA)->setBounds (micLabelA);
    getSideLabel (CabinetLabelB)->setBounds (cabLabelB);
    getSideLabel (MicrophoneLabelB)->setBounds (micLabelB);

    mMeters[0]->setBounds (inputMeter);
    mMeters[1]->setBounds (outputMeter);
    mMeters[2]->setBounds (gainReductionMeter);
    mMeters[2]->setVisible (true);

    getVeil (PowerAmpVeil)->setBounds (powerAmpVeil);
    getVeil (PresenceVeil)->setBounds (powerAmpPresence);
    getVeil (LowCutVeil)->setBounds (lowCutVeil);
    getVeil (EqVeil)->setBounds (eqVeil);
    getVeil (ExciterVeil)->setBounds (exciterVeil);
    getVeil (CompressorVeil)->setBounds (compressorVeil);
    getVeil (EffectsVeil)->setBounds (effectsVeil);
    getVeil (EffectsSwitchVeil)->setBounds (spatialVeil);
    // Only a starting size; updateMixingVeil sets the bounds again from the reach it decides.
    getVeil (MixingVeil)->setBounds (mixingVeilFive);
}

juce::Rectangle<int> HRComponent::getSideZone (int side) const
{
    return side == 0 ? HRLayout::sideZoneA : HRLayout::sideZoneB;
}

//==============================================================================
HRComponent::MixingReach HRComponent::decideMixingReach() const
{
    // Either condition counts as no cabinet simulation: the Mixing switch is off, or there is no
    // cabinet to choose from.
    const bool simulationOff = ! isSwitchOn (MixingRow) || isCabinetListEmpty();
    const bool overloadLocked = getRawParameter (OverloadLockRow) != 0;
    const int category = getListedCategory();

    if (category == CabinetSources::User)
    {
        const auto bank = getUserBank1();
        const int record = (int) getParameter (UserImpulseRow);
        // The range is checked before the bank is indexed, so a record of -1, meaning no value
        // yet, counts as having no layout of its own.
        const bool layoutOfItsOwn = record >= 0 && record < CabinetSources::RecordsPerList && bank[(size_t) record].mLayoutCode != 0;
        // The conditional applies to the whole chain of ors: any one of the three covers all five
        // controls. With a user impulse the veil is therefore never hidden, and at least the first
        // four stay covered.
        return simulationOff || layoutOfItsOwn || overloadLocked ? MixingReach::AllFive : MixingReach::FirstFour;
    }

    if (category > CabinetSources::User)
        return MixingReach::AllFive;

    if (category == CabinetSources::Guitar || category == CabinetSources::Bass)
    {
        // Tested before the overload lock, so with the simulation off the lock makes no difference
        // for factory cabinets.
        if (simulationOff)
            return MixingReach::AsBefore;
        return overloadLocked ? MixingReach::OverloadOnly : MixingReach::Hidden;
    }

    // Nothing listed: the veil stays as it was last shown.
    return MixingReach::AsBefore;
}

void HRComponent::updateMixingVeil()
{
    const auto reach = decideMixingReach();
    // Only a reach with bounds of its own is remembered. Hidden and AsBefore leave the last one in
    // place, ready for the next time the veil is shown.
    if (reach != MixingReach::Hidden && reach != MixingReach::AsBefore)
        mLastMixingReach = reach;

    auto* veil = getVeil (MixingVeil);
    veil->setBounds (mLastMixingReach == MixingReach::FirstFour ? HRLayout::mixingVeilFour
                     : mLastMixingReach == MixingReach::AllFive ? HRLayout::mixingVeilFive
                                                                : HRLayout::mixingVeilOverload);
    // AsBefore makes the veil visible too. After OverloadOnly, then Hidden, then AsBefore, it is
    // back over the overload control alone.
    veil->setVisible (reach != MixingReach::Hidden);
}

void HRComponent::refreshMeters()
{
    // Status numbers for the input, output and gain reduction meters, matched to mMeters by
    // position.
    const int statusValues[] = { 0, 2, 6 };
    for (size_t i = 0; i < mMeters.size(); ++i)
        mMeters[i]->setLevel ((float) getStatusValue (statusValues[i]));
}

void HRComponent::sendLoadedPreset (const PresetBlock& block, const juce::String& name, DeviceWriter& writer)
{
    mContext.getModel().sendPresetToHR310 (block, name, EditBufferSlot, writer);
}

//==============================================================================
void HRComponent::paint (juce::Graphics& g)
{
    // Everything is drawn from back to front, so the order of calls decides what covers what. The
    // page colour remains visible only outside the rounded corners, as the white fill covers the
    // inside of the outline.
    g.fillAll (PageColour);
    g.setColour (juce::Colours::white);
    g.fillPath (mOutline);
    g.setColour (OutlineColour);
    g.strokePath (mOutline, juce::PathStrokeType (OutlineStroke));
    g.drawImageAt (mUnderlay, 0, 0);
    g.drawImageAt (mBackground, 0, 0);

    paintPowerAmp (g, mColumn);
    paintCabinetAndMicrophone (g, mColumn);
    g.drawImageAt (mLevelsPlate, HRLayout::levelsPlate.getX(), HRLayout::levelsPlate.getY());
    g.drawImageAt (mStagePlate, HRLayout::stagePlate.getX(), HRLayout::stagePlate.getY());
    paintSections (g);
    paintSideFrames (g, HRLayout::sideFrameA, HRLayout::sideFrameB);
}

void HRComponent::paintSections (juce::Graphics& g)
{
    g.drawImageAt (mLowCutPlate, HRLayout::lowCutPlate.getX(), HRLayout::lowCutPlate.getY());
    g.drawImageAt (mExciterPlate, HRLayout::exciterPlate.getX(), HRLayout::exciterPlate.getY());
    g.drawImageAt (mCompressorPlate, HRLayout::compressorPlate.getX(), HRLayout::compressorPlate.getY());

    auto* mode = getToggle (EqModeRow);
    // Keeps the state that was actually painted, which can differ from the toggle's state until
    // the next paint. Without a toggle it counts as off and the guitar picture is drawn.
    mPaintedEqSwitch = mode != nullptr && mode->getToggleState();
    g.drawImageAt (mEqPictures[mPaintedEqSwitch ? 1 : 0], HRLayout::eqPicture.getX(), HRLayout::eqPicture.getY());
}
