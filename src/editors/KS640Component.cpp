/*
 * Builds the KS-640 page and keeps it in step with the stored values. The control table feeds both
 * creation and layout, and a control's row decides where its value lives: level rows belong to a
 * fixed channel, the others to the channel being edited. Edits from rows and strip buttons, solo
 * apart, run through setParameter and planWrite, which doubles channel rows while the link switch
 * is on. The refresh timer caches the routing modes, lights the strips and then runs the shared
 * tick; paint draws from those cached modes. The constructor must create the children before it
 * sets the size, because that lays them out.
 */
#include "KS640Component.h"
#include "KS640Layout.h"
#include "KS640Levels.h"
#include "RoutingPictures.h"
#include "StoredValue.h"
#include "controls/EmbeddedImageLoading.h"
#include "data/ModelCatalogue.h"
#include "data/ValueTables.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"

namespace
{
using Kind = EditorPage::ControlKind;

constexpr float RoutingScaleX = 0.6f, RoutingScaleY = 0.8f;
constexpr int EditBufferSlot = 100;

/** A parameter control: its row, component name, kind and place on the page. */
struct ControlEntry
{
    // Rows 75 to 77 are channel B's counterparts of 34 to 36, so that both channels' level knobs
    // can be on the page at once.
    int mRow;
    // Not unique: "Comp OnOff" names rows 28 and 38, and "output volume" four knobs. Look a
    // control up by its row, not by this.
    const char* mName;
    Kind mKind;
    // Key into KS640Layout, unlike the name different for each entry.
    const char* mPlace;
};

// The constructor creates the controls from this table and layOutControls places them from it, so
// a new entry needs a place of that name in the layout as well.
const ControlEntry ControlEntries[] = {
    { 1, "Power Amp OnOff", Kind::Toggle, "Power Amp OnOff" },
    { 2, "Power Amp Models", Kind::List, "Power Amp Models" },
    { 3, "power amp volume", Kind::Slider, "Knob Volume" },
    { 4, "Power Amp Presence", Kind::Slider, "Knob Presence" },
    { 5, "Power Amp Depth", Kind::Slider, "Knob Depth" },
    { 6, "Power Amp Pentode Switch", Kind::Toggle, "Character Switch" },
    { 7, "Cab Box", Kind::List, "Cab Box" },
    { 8, "Mic Box", Kind::List, "Mic Box" },
    { 11, "Distance Slider", Kind::Slider, "Knob Distance" },
    { 12, "Center Slider", Kind::Slider, "Knob Center" },
    { 13, "FrontBack Switch", Kind::Toggle, "FrontBack Switch" },
    { 14, "Selvo Slider", Kind::Slider, "Knob Selvo" },
    { 15, "Overload Slider", Kind::Slider, "Knob Overload" },
    { 16, "DryWet Slider", Kind::Slider, "Knob DryWet" },
    { 17, "LowCut OnOff", Kind::Toggle, "LowCut OnOff" },
    { 18, "LowCut Freq", Kind::Slider, "Knob LowCut Freq" },
    { 19, "Guitar Bass EQ Switch", Kind::Toggle, "EQ Mode Switch" },
    { 20, "EQ Gain 1", Kind::Slider, "Knob EQ 1" },
    { 21, "EQ Gain 2", Kind::Slider, "Knob EQ 2" },
    { 22, "EQ Gain 3", Kind::Slider, "Knob EQ 3" },
    { 23, "EQ Gain 4", Kind::Slider, "Knob EQ 4" },
    { 24, "EQ Gain 5", Kind::Slider, "Knob EQ 5" },
    { 25, "Exciter OnOff", Kind::Toggle, "Exciter OnOff" },
    { 26, "Exciter Gain", Kind::Slider, "Knob Exciter Gain" },
    { 27, "Exciter Freq", Kind::Slider, "Knob Exciter Freq" },
    { 28, "Comp OnOff", Kind::Toggle, "Comp OnOff" },
    { 29, "Comp Threshold", Kind::Slider, "Knob Threshold" },
    { 30, "Comp Ratio", Kind::Slider, "Knob Ratio" },
    { 31, "Comp Attack", Kind::Slider, "Knob Attack" },
    { 32, "Comp Release", Kind::Slider, "Knob Release" },
    { 33, "Comp MakeUp", Kind::Slider, "Knob MakeUp" },
    { 34, "input volume", Kind::Slider, "Knob Input A" },
    { 35, "output volume", Kind::Slider, "Knob Output A" },
    { 36, "output volume", Kind::Slider, "Knob Output 2 A" },
    { 37, "Mixing OnOff", Kind::Toggle, "Mixing OnOff" },
    { 38, "Comp OnOff", Kind::Toggle, "Effects OnOff" },
    { 39, "Mute", Kind::Toggle, "Mute" },
    { 40, "EQ OnOff", Kind::Toggle, "EQ OnOff" },
    { 75, "input volume", Kind::Slider, "Knob Input B" },
    { 76, "output volume", Kind::Slider, "Knob Output B" },
    { 77, "output volume", Kind::Slider, "Knob Output 2 B" },
    { 94, "Preset Combo Box", Kind::PresetCombo, "Preset Combo" },
};

/** Knobs that show a table instead of their value: the marker is the row the table belongs to. */
struct DisplayTable
{
    // Has to be a row that ControlEntries makes a slider, as the constructor uses the result of
    // getSlider unchecked.
    int mRow;
    int mMarker;
    // A reference, not a copy: the constructor hands the table's own data pointer to the slider,
    // so it must be a table that outlives the page.
    const std::array<double, DeviceValueCount>& mTable;
};

const DisplayTable DisplayTables[] = {
    { 14, 14, DeviceValueToPercent },
    { 15, 14, DeviceValueToPercent },
    { 16, 14, DeviceValueToPercent },
    { 26, 14, DeviceValueToPercent },
    { 18, 18, LowCutFreqCurve },
    { 27, 27, CompRatioCurve },
    { 30, 30, CompRatioCurve },
    { 31, 31, CompAttackCurve },
    { 32, 32, LowCutFreqCurve },
};

// Indexed by the same kind number as LevelImageSet and LevelStatus, so the order here has to match
// theirs, and LevelMeterCount must not exceed these four places.
const char* const MeterPlaces[] = { "Meter Input A", "Meter Input B", "Meter Output A", "Meter Output B" };

const SidedRows& rows() { return SidedRows::forModel (DeviceModel::KS640); }

/** Input, output and second output: the levels each channel has knobs of its own for. */
bool isLevelRowOfA (int row) { return row >= rows().mInputVolume && row <= KS640Rows::SecondOutputLevel; }
// Channel B's page rows are channel A's plus the side shift: with a shift of 41, row 75 is tested
// as 34 and passes, while row 34 is tested as -7 and fails.
bool isLevelRowOfB (int row) { return isLevelRowOfA (row - rows().mSideShift); }

juce::Image picture (const juce::String& name)
{
    return loadEmbeddedImage (getEmbeddedPicture (name.toRawUTF8()));
}

// A null name gives an empty image for that state. A button of another class is left as it is,
// without an error.
void setPictures (juce::Button& button, const char* off, const char* on, const char* down)
{
    if (auto* toggle = dynamic_cast<CorvaneToggleButton*> (&button))
        toggle->setImages (off != nullptr ? picture (off) : juce::Image(),
                           on != nullptr ? picture (on) : juce::Image(),
                           down != nullptr ? picture (down) : juce::Image());
}

// Gives the unlit picture's name; createChannelStrips appends "_lit" for the other one, so both
// pictures must be embedded under names that follow this pattern.
juce::String stripPicture (KS640StripKind kind)
{
    return "ks640_strip_" + KS640Strip::getKindName (kind).toLowerCase();
}

// Uses just the top left corner of the place: the image is drawn at its own size, so the width and
// height in the layout neither scale nor clip it.
void drawAt (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> place)
{
    g.drawImageAt (image, place.getX(), place.getY());
}
} // namespace

KS640Component::KS640Component (const PageContext& context)
    : SidedEditorPage (context, DeviceModel::KS640)
{
    for (int state = 0; state < CorvaneStateButton::MaximumImages; ++state)
        mComparePictures[(size_t) state] = picture ("ks640_compare_" + juce::String (state));

    // The place is left out of these rows, as creation does not need it; layOutControls reads it
    // from the table later.
    std::vector<ControlRow> controls;
    for (const auto& entry : ControlEntries)
        controls.push_back ({ entry.mRow, entry.mName, entry.mKind });
    createParameterControls (controls.data(), (int) controls.size());

    // The predicate singles out the level knobs of both channels by page row, so the shifted rows
    // of channel B have to be tested as well as those of channel A.
    setValueBoxes (false, [] (int n)
                   { return isLevelRowOfA (n) || isLevelRowOfB (n); });
    for (const auto& each : DisplayTables)
        getSlider (each.mRow)->setDisplayTable (each.mMarker, each.mTable.data());
    EditorProperty::set (*getToggle (rows().mMute), EditorProperty::Mute, 1);

    // The compare pictures are loaded above because this call takes a bare pointer to the first of
    // them.
    createSidedControls (mComparePictures.data());
    createChannelStrips();
    createMeters();

    mBackground = picture ("ks640_background");
    mUnderlay = picture ("ks640_underlay");
    mCover = picture ("ks640_output_cover");
    // Off picture first, on picture second: paint picks the index from the toggle state, so for
    // the equaliser off is guitar and on is bass.
    mFrontBackPictures = { picture ("ks640_front_back_off"), picture ("ks640_front_back_on") };
    mEqPictures = { picture ("ks640_eq_guitar"), picture ("ks640_eq_bass") };

    mColumn.mCharacter = { picture ("ks640_character_off"), picture ("ks640_character_on") };
    mColumn.mCharacterPlace = KS640Layout::get ("Character Picture");
    mColumn.mPowerAmpPlace = KS640Layout::get ("Power Amp Picture");
    mColumn.mSourcePanels = { picture ("ks640_source_panel_none"), picture ("ks640_source_panel_factory"), picture ("ks640_source_panel_user") };
    mColumn.mSourcePanelPlace = KS640Layout::get ("Source Panel");
    mColumn.mCabinetPlaceholder = picture ("ks640_cabinet_placeholder");
    mColumn.mCabinetPlace = KS640Layout::get ("Cabinet Picture");
    mColumn.mUserImpulse = picture ("ks640_user_impulse");
    mColumn.mUserImpulsePlace = KS640Layout::get ("User Impulse Picture");
    mColumn.mMicrophonePlace = KS640Layout::get ("Microphone Picture");
    mColumn.mPositionerPlaceholder = picture ("ks640_positioner_placeholder");
    // The background picture fixes the page size. Setting it runs resized and so layOutControls,
    // which uses the strips, link switch and meters unchecked; all of them must have been created
    // by now.
    setSize (mBackground.getWidth(), mBackground.getHeight());

    giveMetersPageBackground ({ mLevelMeters[0], mLevelMeters[1], mLevelMeters[2], mLevelMeters[3] });
    startTimers();
}

KS640Component::~KS640Component() = default;

// Makes one button per channel and strip kind and files it under [channel][kind].
// otherButtonClicked finds a clicked button by its position in that array, and
// refreshChannelStrips lights it from there.
void KS640Component::createChannelStrips()
{
    for (int channel = 0; channel < SideCount; ++channel)
        for (int i = 0; i < KS640StripKindCount; ++i)
        {
            const auto kind = (KS640StripKind) i;
            auto& button = own (std::make_unique<CorvaneToggleButton> (KS640Strip::getComponentName (kind, channel)));
            // Named locals, because setPictures gets raw pointers into these strings and they have
            // to live until it returns. The lit picture also serves as the pressed one.
            const auto off = stripPicture (kind), on = off + "_lit";
            setPictures (button, off.toRawUTF8(), on.toRawUTF8(), on.toRawUTF8());
            button.addListener (this);
            mChannelButtons[(size_t) channel][(size_t) i] = &button;
        }

    // setParameter reads this switch on each write, so it has to exist before the first edit can
    // arrive.
    mLinkSwitch = &own (std::make_unique<CorvaneToggleButton> ("Link Switch"));
    setPictures (*mLinkSwitch, "ks640_link_off", "ks640_link_on", "ks640_link_down");
    mLinkSwitch->setTooltip ("Link: every edit goes to both channels");
    mLinkSwitch->addListener (this);
}

// The loop index is the meter's kind and its place in mLevelMeters at once, which lets
// refreshMeters and layOutControls address the meters by the same number.
void KS640Component::createMeters()
{
    for (int kind = 0; kind < KS640Levels::LevelMeterCount; ++kind)
    {
        mLevelMeters[(size_t) kind] = &own (std::make_unique<CorvaneVUMeter> (kind));
        mLevelMeters[(size_t) kind]->setImageSet (KS640Levels::LevelImageSet[(size_t) kind]);
    }
    // One meter serves the whole page, unlike the level meters, which come as one per channel for
    // input and output.
    mGainReductionMeter = &own (std::make_unique<CorvaneVUMeter> (CorvaneVUMeter::GainReductionKind));
}

//==============================================================================
float KS640Component::getParameter (KS640Channel channel, int n) const
{
    // Here n is a channel row even for channel B: its output level is asked for as (B, 35), not as
    // page row 76.
    return getParameterOnSide (n, KS640ChannelRouting::sideOf (channel, getEditedSide()));
}

// Level knobs read their own channel whichever side is edited: row 35 gives channel A's output
// even while B is edited, and row 76, less a shift of 41, gives row 35 of channel B. Other rows
// follow the edited side.
float KS640Component::getParameter (int row) const
{
    if (isLevelRowOfA (row))
        return getParameter (KS640Channel::A, row);
    if (isLevelRowOfB (row))
        return getParameter (KS640Channel::B, row - rows().mSideShift);
    return getParameter (KS640Channel::Edited, row);
}

// Sorts rows exactly as getParameter (row) does. The two must stay alike, or a knob would write to
// one channel and show the value of the other.
void KS640Component::setParameter (int row, float value)
{
    if (isLevelRowOfA (row))
        setParameter (row, value, KS640Channel::A);
    else if (isLevelRowOfB (row))
        setParameter (row - rows().mSideShift, value, KS640Channel::B);
    else
        setParameter (row, value, KS640Channel::Edited);
}

// The link is applied here, so callers need not know about it. While linked, setting row 35 on
// channel B writes side 0 and then side 1; unlinked, it writes side 1 alone. A row that is not a
// channel row gives one write in either case.
void KS640Component::setParameter (int n, float value, KS640Channel channel)
{
    for (const auto& edit : KS640ChannelRouting::planWrite (n, value, channel, getEditedSide(), mLinkSwitch->getToggleState()))
        setParameterOnSide (edit.mRow, edit.mValue, edit.mSide);
}

// Overwrites the other channel with the edited one. The plan is complete, with its values read,
// before the first write. The writes go straight to setParameterOnSide: the link switch is already
// on, so setParameter would send each edit to the source channel too.
void KS640Component::linkChannels()
{
    const auto edits = KS640ChannelRouting::planLinkCopy ([this] (int row)
                                                          { return getParameter (KS640Channel::Edited, row); },
                                                          getEditedSide());
    for (const auto& edit : edits)
        setParameterOnSide (edit.mRow, edit.mValue, edit.mSide);
}

bool KS640Component::isRoutedPercent() const
{
    // Asks for the stored mode itself rather than mLastOutputMode, which lags behind until the
    // next refresh.
    return getRawParameter (KS640Rows::OutputMode) == KS640Rows::PercentOutputMode;
}

void KS640Component::sendLoadedPreset (const PresetBlock& block, const juce::String& name, DeviceWriter& writer)
{
    mContext.getModel().sendPresetToKS640 (block, name, EditBufferSlot, writer);
}

// Out of range arguments are bent to a valid button: a channel other than 1 means A, and the kind
// is clamped to the first or last one. The strips must have been created, since the stored pointer
// is dereferenced.
CorvaneToggleButton& KS640Component::getChannelButton (KS640StripKind kind, int channel) const
{
    return *mChannelButtons[(size_t) (channel == 1 ? 1 : 0)][(size_t) juce::jlimit (0, KS640StripKindCount - 1, (int) kind)];
}

//==============================================================================
void KS640Component::otherButtonClicked (juce::Button& button)
{
    // The toggle state read here is the one after the click, so "on" means the link has just been
    // made and the channels have to be brought together. The return keeps the click from the base
    // class.
    if (&button == mLinkSwitch)
    {
        // Switching the link off sends nothing.
        if (mLinkSwitch->getToggleState())
            linkChannels();
        return;
    }

    // The array position of the matching button yields both its kind and its channel, so no
    // property has to be stored on the button. A click that matches none goes on to the base
    // class.
    for (int channel = 0; channel < SideCount; ++channel)
        for (int i = 0; i < KS640StripKindCount; ++i)
            if (&button == mChannelButtons[(size_t) channel][(size_t) i])
            {
                stripButtonClicked ((KS640StripKind) i, channel, button.getToggleState());
                return;
            }

    SidedEditorPage::otherButtonClicked (button);
}

// Solo leaves by a way of its own, as a device command with its state in the central model. The
// other kinds become an ordinary edit of one row.
void KS640Component::stripButtonClicked (KS640StripKind kind, int channel, bool on)
{
    if (kind == KS640StripKind::Solo)
    {
        // One value describes the solo of both channels, so it is worked out from the channel and
        // the new state together.
        const int solo = KS640Strip::getSoloValue (channel, on);
        // Without a writer nothing is sent and mSoloState keeps its value. The strips are lit from
        // that value, so the model does not claim a solo that was never queued.
        if (auto* writer = mLink.getWriter())
        {
            writer->queueCommand ({ (int) DeviceCommand::SetSolo, solo });
            mContext.getModel().mSoloState = solo;
        }
        return;
    }

    // The equaliser comes back in the mode the device held, as with the page's own switch.
    const auto target = channel == 0 ? KS640Channel::A : KS640Channel::B;
    // The return mode matters for the equaliser alone; the other kinds pass 0.
    const auto eqMode = kind == KS640StripKind::Eq ? (float) getEqReturnMode (channel) : 0.0f;
    const auto edit = KS640Strip::getEdit (kind, on, eqMode);
    // Passes through the linked write: with the link on, a button of channel A's strip also
    // changes channel B, provided its row is a channel row.
    setParameter (edit.mRow, edit.mValue, target);
    repaint();
}

//==============================================================================
void KS640Component::setButtonImages (CorvaneToggleButton& button)
{
    using namespace EditorProperty;
    // Parameter buttons are told apart by their row, the remaining ones by the properties tested
    // further down.
    const int row = get (button, NumParam);

    if (row == rows().mCharacter || row == rows().mFrontBack)
        return setPictures (button, "ks640_lever_off", "ks640_lever_on", nullptr);
    if (row == rows().mEqMode)
        return setPictures (button, "ks640_slide_off", "ks640_slide_on", nullptr);
    if (row == rows().mMute)
        return setPictures (button, "ks640_mute_off", "ks640_mute_on", "ks640_mute_down");
    // Has to follow the tests above: it takes any row that is left, so the levers, the mode slide
    // and the mute would get the plain switch pictures if it came first.
    if (row >= 0)
        return setPictures (button, "ks640_switch_off", "ks640_switch_on", "ks640_switch_down");

    // The source buttons have no off picture, so an unselected one draws an empty image. A button
    // that is not a cabinet source leaves through the default case and meets the property tests
    // below.
    switch (get (button, CabType))
    {
        case CabinetSources::Guitar:
            return setPictures (button, nullptr, "ks640_source_guitar", "ks640_source_guitar");
        case CabinetSources::Bass:
            return setPictures (button, nullptr, "ks640_source_bass", "ks640_source_bass");
        case CabinetSources::UserButton:
            return setPictures (button, nullptr, "ks640_source_user", "ks640_source_user");
        default:
            break;
    }

    // This button shows its state, computer when off and device when on. The buttons after it use
    // one picture for both states and change only while pressed.
    if (get (button, PresetTarget) == 1)
        setPictures (button, "save_preset_target_computer", "save_preset_target_device", "save_preset_target_device_pressed");
    else if (get (button, SavePresetFile) == 1)
        setPictures (button, "ks640_save", "ks640_save", "ks640_save_pressed");
    else if (get (button, MemoryPresetsButton) == 1)
        setPictures (button, "ks640_page_presets", "ks640_page_presets", "ks640_page_presets_pressed");
    else if (get (button, MemoryButton) == 1)
        setPictures (button, "ks640_page_memory", "ks640_page_memory", "ks640_page_memory_pressed");
    else if (get (button, SetupButton) == 1)
        setPictures (button, "ks640_page_setup", "ks640_page_setup", "ks640_page_setup_pressed");
    else if (get (button, PresetFolderButton) == 1 || get (button, UserFolderButton) == 1)
        setPictures (button, "librarian_folder_button", "librarian_folder_button", "librarian_folder_button_lit");
    else
        setPictures (button, nullptr, nullptr, nullptr); // the steppers: the background shows their arrows
}

//==============================================================================
void KS640Component::timerCallback (int timerId)
{
    // The refresh timer is not passed on to the base class; refresh calls the shared refreshTick
    // itself, after this page's own work. Other timers go to the base class unchanged.
    if (timerId == RefreshTimer)
        refresh();
    else
        SidedEditorPage::timerCallback (timerId);
}

void KS640Component::refresh()
{
    if (! isRefreshAllowed())
        return;

    // Routing goes first, so that after a change of output mode the second output knobs already
    // have their new range and unit when refreshTick runs.
    refreshRouting();
    refreshChannelStrips();
    refreshTick();
}

void KS640Component::refreshRouting()
{
    // Both modes are compared with the values of the last refresh, so a tick repaints the whole
    // page only when one has changed. paintRouting and paintLevels draw from these cached values.
    const int inputRouting = getRawParameter (KS640Rows::InputRouting);
    if (inputRouting != mLastInputRouting)
    {
        mLastInputRouting = inputRouting;
        repaint();
    }

    const int outputMode = getRawParameter (KS640Rows::OutputMode);
    // An input routing change alters just the picture; an output mode change also alters what the
    // second output knobs mean, hence the extra call.
    if (outputMode != mLastOutputMode)
    {
        mLastOutputMode = outputMode;
        refreshSecondOutput (outputMode);
        repaint();
    }
}

void KS640Component::refreshSecondOutput (int outputMode)
{
    const auto setup = KS640Levels::getSecondOutput (outputMode);
    // The mode is common to both channels, so channel A's knob and its shifted counterpart of
    // channel B are set up alike.
    for (int row : { KS640Rows::SecondOutputLevel, KS640Rows::SecondOutputLevel + rows().mSideShift })
    {
        auto* knob = getSlider (row);
        // Zeroed before the range changes, because a number in the old unit means nothing in the
        // new one: a 75 left over would be clamped to 10 by a range that ends at 10. Without
        // notification, so that this does not count as an edit by the user.
        knob->setValue (0.0, juce::dontSendNotification);
        // A hidden knob keeps its old range and suffix; they are set again when a mode that shows
        // it comes.
        if (setup.mShown)
        {
            knob->setRange (setup.mMinimum, setup.mMaximum, 1.0);
            knob->setTextValueSuffix (" " + setup.mSuffix);
        }
        knob->setVisible (setup.mShown);
    }
}

void KS640Component::refreshChannelStrips()
{
    // Read once for both channels, as solo is a single state in the model and not a row of either
    // channel. stripButtonClicked is where this page changes it.
    const int soloState = mContext.getModel().mSoloState;

    for (int channel = 0; channel < SideCount; ++channel)
    {
        const auto source = channel == 0 ? KS640Channel::A : KS640Channel::B;
        for (int i = 0; i < KS640StripKindCount; ++i)
        {
            const auto kind = (KS640StripKind) i;
            // The other kinds are read from the strip's own channel, not the edited one, so both
            // strips stay right whichever side is open. Stored values are floats, and above 0.5
            // counts as on.
            const bool lit = kind == KS640StripKind::Solo ? KS640Strip::isSoloLit (channel, soloState)
                                                          : getParameter (source, KS640Strip::getRow (kind)) > 0.5f;
            setToggleToStored (*mChannelButtons[(size_t) channel][(size_t) i], lit);
        }
    }
}

void KS640Component::refreshMeters()
{
    // LevelStatus translates a meter's kind into the index of its status value.
    for (int kind = 0; kind < KS640Levels::LevelMeterCount; ++kind)
        mLevelMeters[(size_t) kind]->setLevel ((float) getStatusValue (KS640Levels::LevelStatus[(size_t) kind]));

    for (int index : KS640Levels::GainReductionStatus)
        mGainReductionMeter->setLevel ((float) getStatusValue (index));
}

void KS640Component::updateMixingVeil()
{
    // One reach on this page: shown for user impulses and an unknown cabinet, and for a factory
    // cabinet while the simulation is off or nothing is listed.
    const int category = getListedCategory();
    // The row is uncovered in one case: a factory cabinet with the simulation on and a list that
    // is not empty. The -1 of an unknown cabinet needs its own test, as it lies below User.
    const bool shown = category >= CabinetSources::User || category == -1
                       || ! isSwitchOn (rows().mMixingSwitch) || isCabinetListEmpty();
    if (auto* veil = getVeil (MixingVeil); veil->isVisible() != shown)
        veil->setVisible (shown);
}

juce::Rectangle<int> KS640Component::getSideZone (int side) const
{
    return KS640Layout::getForChannel ("Zone", side);
}

//==============================================================================
void KS640Component::resized()
{
    layOutControls();
}

void KS640Component::layOutControls()
{
    for (const auto& entry : ControlEntries)
        if (auto* control = getControl (entry.mRow))
            control->setBounds (KS640Layout::get (entry.mPlace));

    // The place name is built from the component name, so renaming a strip button means renaming
    // its place in the layout too.
    for (int channel = 0; channel < SideCount; ++channel)
        for (int i = 0; i < KS640StripKindCount; ++i)
            mChannelButtons[(size_t) channel][(size_t) i]->setBounds (
                KS640Layout::get ("Channel " + KS640Strip::getComponentName ((KS640StripKind) i, channel)));
    mLinkSwitch->setBounds (KS640Layout::get ("Link Switch"));

    for (int kind = 0; kind < KS640Levels::LevelMeterCount; ++kind)
        mLevelMeters[(size_t) kind]->setBounds (KS640Layout::get (MeterPlaces[kind]));
    mGainReductionMeter->setBounds (KS640Layout::get ("Gain Reduction Meter"));

    // The order is that of the stepper indexes: amp, cabinet, microphone, each with previous
    // before next. ArrowCount must not exceed these six names.
    const char* const steppers[] = { "Arrow Amp Previous", "Arrow Amp Next", "Arrow Cab Previous", "Arrow Cab Next", "Arrow Mic Previous", "Arrow Mic Next" };
    for (int arrow = 0; arrow < ArrowCount; ++arrow)
        getStepper (arrow)->setBounds (KS640Layout::get (steppers[arrow]));

    const char* const sources[] = { "Guitar Select", "Bass Select", "User Select" };
    for (int i = 0; i < 3; ++i)
        getSourceButton (i)->setBounds (KS640Layout::get (sources[i]));

    struct Placed
    {
        juce::Component* mComponent;
        const char* mPlace;
    };
    // The wheel catchers share the places of the pictures, so each covers exactly the area given
    // to its picture and moves with it.
    const Placed placed[] = {
        { getCompareButton(), "Compare" },
        { getPresetTargetButton(), "Preset Target" },
        { getSaveButton(), "Save" },
        { findButton (EditorProperty::MemoryButton), "Memory" },
        { findButton (EditorProperty::MemoryPresetsButton), "Presets" },
        { findButton (EditorProperty::SetupButton), "Setup" },
        { findButton (EditorProperty::PresetFolderButton), "Preset Folder" },
        { findButton (EditorProperty::UserFolderButton), "User Folder" },
        { getMicPositioner(), "Positioner" },
        { getWheelCatcher (0), "Power Amp Picture" },
        { getWheelCatcher (1), "Cabinet Picture" },
        { getWheelCatcher (2), "Microphone Picture" },
        { getSideLabel (CabinetLabelA), "Cab Label A" },
        { getSideLabel (MicrophoneLabelA), "Mic Label A" },
        { getSideLabel (CabinetLabelB), "Cab Label B" },
        { getSideLabel (MicrophoneLabelB), "Mic Label B" },
        { getVeil (PowerAmpVeil), "Veil Power Amp" },
        { getVeil (PresenceVeil), "Veil Presence" },
        { getVeil (MixingVeil), "Veil Mixing" },
        { getVeil (LowCutVeil), "Veil Low Cut" },
        { getVeil (EqVeil), "Veil EQ" },
        { getVeil (ExciterVeil), "Veil Exciter" },
        { getVeil (CompressorVeil), "Veil Compressor" },
        { getVeil (EffectsVeil), "Veil Effects Upper" },
        { getVeil (EffectsSwitchVeil), "Veil Effects Lower" },
    };
    // The components are not checked for null, so the base class must have made every one of them
    // before the first resize.
    for (const auto& each : placed)
        each.mComponent->setBounds (KS640Layout::get (each.mPlace));
}

void KS640Component::paint (juce::Graphics& g)
{
    // Painted from back to front: the underlay, the background over it, then the pictures that
    // depend on the state, and the side frames last so that nothing here covers them.
    g.drawImageAt (mUnderlay, 0, 0);
    g.drawImageAt (mBackground, 0, 0);

    paintPowerAmp (g, mColumn);
    paintCabinetAndMicrophone (g, mColumn);

    // The front/back switch has a legend like the character switch's.
    auto* frontBack = getToggle (rows().mFrontBack);
    // A missing toggle counts as off, here and for the equaliser picture below.
    drawAt (g, mFrontBackPictures[frontBack != nullptr && frontBack->getToggleState() ? 1 : 0], KS640Layout::get ("FrontBack Picture"));

    auto* mode = getToggle (rows().mEqMode);
    // Notes which of the two equaliser pictures was painted last, since the toggle may change
    // before the next paint.
    mPaintedEqSwitch = mode != nullptr && mode->getToggleState();
    drawAt (g, mEqPictures[mPaintedEqSwitch ? 1 : 0], KS640Layout::get ("EQ Picture"));

    paintRouting (g);
    paintLevels (g);
    paintSideFrames (g, KS640Layout::get ("Frame A"), KS640Layout::get ("Frame B"));
}

void KS640Component::paintRouting (juce::Graphics& g) const
{
    // Scaling comes before the move, so the place stays in page pixels: the point (100, 100) of a
    // picture lands 60 to the right of and 80 below the corner of the place. The pictures share
    // that corner, so later names are drawn over earlier ones.
    const auto place = KS640Layout::get ("Routing").toFloat();
    for (const auto& name : getRoutingPictures (mLastInputRouting, mLastOutputMode))
        g.drawImageTransformed (picture (name), juce::AffineTransform::scale (RoutingScaleX, RoutingScaleY).translated (place.getX(), place.getY()));
}

void KS640Component::paintLevels (juce::Graphics& g) const
{
    // Asks the same function as refreshSecondOutput, with the mode cached there, so the unit is
    // drawn where the knob is shown and the cover where it is hidden.
    const auto setup = KS640Levels::getSecondOutput (mLastOutputMode);
    const auto unit = setup.mShown ? picture (setup.mUnitPicture) : juce::Image();
    for (int channel = 0; channel < SideCount; ++channel)
    {
        if (setup.mShown)
            drawAt (g, unit, KS640Layout::getForChannel ("Unit", channel));
        else
            drawAt (g, mCover, KS640Layout::getForChannel ("Cover", channel));
    }
}
