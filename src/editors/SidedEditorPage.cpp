#include "SidedEditorPage.h"
#include "StoredValue.h"
#include "controls/CorvaneLookAndFeel.h"
#include "controls/CorvaneMenuComponent.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/EmbeddedTypefaces.h"
#include "data/ModelCatalogue.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"

namespace
{
constexpr int SourceButtonTypes[] = { CabinetSources::Guitar, CabinetSources::Bass, CabinetSources::UserButton };
const char* const SourceButtonNames[] = { "Guitar Select", "Bass Select", "User Select" };
const char* const LabelNames[] = { "Cab Label A", "Mic A label", "Cab Label B", "Mic B label" };
const char* const CatcherNames[] = { "pwAmpMenuComponent", "cabMenuComponent", "micMenuComponent" };
const juce::Colour VeilColour { 0xff808080 };

juce::StringArray powerAmpNames()
{
    juce::StringArray names;
    for (const auto& model : PowerAmpModels)
        names.add (model.mName);
    return names;
}

juce::StringArray microphoneNames()
{
    juce::StringArray names;
    for (const auto& microphone : Microphones)
        names.add (microphone.mDisplayName);
    return names;
}
} // namespace

SidedEditorPage::SidedEditorPage (const PageContext& context, DeviceModel model)
    : EditorPage (context, model, PresetTriggers::TargetToggle),
      mRows (SidedRows::forModel (model)),
      mTransforms (mRows)
{
}

SidedEditorPage::~SidedEditorPage()
{
    stopTimer (RefreshTimer);
    stopTimer (CompareTimer);
    removeKeyListener (this);
}

//==============================================================================
// Building

void SidedEditorPage::createSidedControls (const juce::Image* compareImages)
{
    mCabinetList = getList (mRows.mCabinet);
    mMicrophoneList = getList (mRows.mMicrophone);
    auto* powerAmpList = getList (mRows.mPowerAmpModel);

    if (powerAmpList != nullptr)
    {
        fillList (*powerAmpList, powerAmpNames());
        powerAmpList->setSelectedId (1, juce::dontSendNotification);
    }
    if (mMicrophoneList != nullptr)
    {
        fillList (*mMicrophoneList, microphoneNames());
        selectStoredItem (*mMicrophoneList, (int) getParameter (mRows.mMicrophone) + 1);
    }

    for (size_t i = 0; i < mSourceButtons.size(); ++i)
    {
        mSourceButtons[i] = &addButton (SourceButtonNames[i], EditorProperty::CabType, SourceButtonTypes[i]);
        mSourceButtons[i]->setClickingTogglesState (false);
    }

    mCompareButton = &own (std::make_unique<CorvaneStateButton> (compareImages));
    mCompareButton->setName ("Compare");
    EditorProperty::set (*mCompareButton, EditorProperty::Compare, 1);
    mCompareButton->addListener (this);

    juce::ComboBox* catcherLists[] = { powerAmpList, mCabinetList, mMicrophoneList };
    for (size_t i = 0; i < mWheelCatchers.size(); ++i)
        mWheelCatchers[i] = &own (std::make_unique<CorvaneMenuComponent> (CatcherNames[i], catcherLists[i]));

    createCommonButtons (false);
    setStepperLists (powerAmpList, mCabinetList, mMicrophoneList);

    for (size_t i = 0; i < mSideLabels.size(); ++i)
    {
        auto& label = own (std::make_unique<juce::Label> (LabelNames[i]));
        label.setFont (makeEmbeddedFont (EmbeddedTypeface::DisplayTypeface, LabelHeight));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setMinimumHorizontalScale (LabelMinimumScale);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        label.setInterceptsMouseClicks (false, false);
        mSideLabels[i] = &label;
    }

    for (auto& veil : mVeils)
    {
        veil = &own (std::make_unique<HideComponent> (VeilColour, VeilAlpha));
        veil->setVisible (false);
    }

    auto& micPositioner = createMicPositioner();
    micPositioner.setCabinet ((int) getParameter (mRows.mCabinet));
    updateMicPositionerCabinet();
    micPositioner.setMicModel ((int) getParameter (mRows.mMicrophone));
    if (auto* distance = getSlider (mRows.mDistance))
        micPositioner.setDistance ((int) (distance->getValue() + 0.5), true);
    if (auto* centre = getSlider (mRows.mCentre))
        micPositioner.setCenter ((int) (centre->getValue() + 0.5), true);
    if (auto* frontBack = getToggle (mRows.mFrontBack))
        micPositioner.setFrontView (frontBack->getToggleState() ? 0 : 1);

    mTooltipWindow = std::make_unique<juce::TooltipWindow> (this);
    setOpaque (true);
}

void SidedEditorPage::stackVeils()
{
    // Each veil lies over everything of its section and under the switch that lifts it; the
    // effects veils also lie over the sections' own switches, under the effects switch.
    auto lift = [this] (int row)
    {
        if (auto* control = getControl (row))
            control->toFront (false);
    };

    for (auto veil : { PowerAmpVeil, PresenceVeil, MixingVeil, LowCutVeil, EqVeil, ExciterVeil, CompressorVeil })
        mVeils[(size_t) veil]->toFront (false);
    for (int row : { mRows.mPowerAmpSwitch, mRows.mMixingSwitch, mRows.mLowCutSwitch, mRows.mEqSwitch, mRows.mExciterSwitch, mRows.mCompressorSwitch })
        lift (row);
    mVeils[EffectsVeil]->toFront (false);
    mVeils[EffectsSwitchVeil]->toFront (false);
    lift (mRows.mEffectsSwitch);
}

void SidedEditorPage::startTimers()
{
    stackVeils();
    // A click anywhere on the page gives it the arrow keys.
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    startTimer (RefreshTimer, RefreshIntervalMs);
    startTimer (CompareTimer, CompareIntervalMs);
}

//==============================================================================
// Values and the device

float SidedEditorPage::getParameterOnSide (int row, int side) const
{
    const int storeRow = mTransforms.storeRow (row, side);
    return mTransforms.fromStore (storeRow, getRawParameter (storeRow), isRoutedPercent());
}

float SidedEditorPage::getParameter (int row) const
{
    return getParameterOnSide (row, mEditedSide);
}

void SidedEditorPage::setParameterOnSide (int row, float value, int side)
{
    sendWrite (mTransforms.toDevice (row, value, side, isRoutedPercent()));
}

void SidedEditorPage::setParameter (int row, float value)
{
    setParameterOnSide (row, value, mEditedSide);
}

void SidedEditorPage::sendWrite (const DeviceWrite& write)
{
    auto* writer = mLink.getWriter();
    if (writer == nullptr)
        return;

    if (write.mKind == DeviceWrite::Kind::Command)
    {
        // Preset select and compare travel as commands; the page keeps their value itself.
        storeParameter (write.mValue, write.mRow, getPageModel());
        writer->queueCommand ({ write.mCommand, write.mValue });
        return;
    }

    writer->queueParameter (write.mRow, write.mValue);
}

CabinetSources::CabinetSlots SidedEditorPage::getCabinetSlots() const
{
    return mContext.getModel().getImpulseSlots();
}

CabinetSources::UserBank SidedEditorPage::getUserBank1() const
{
    return mContext.getModel().getUserBank (1);
}

//==============================================================================
// Sides

void SidedEditorPage::selectSide (int side)
{
    mEditedSide = side == 1 ? 1 : 0;
    repaint();
}

void SidedEditorPage::mouseDown (const juce::MouseEvent& event)
{
    // The press's own position: the same as the pointer's for a real click.
    const auto position = event.getEventRelativeTo (this).getPosition();
    for (int side = 0; side < SideCount; ++side)
        if (getSideZone (side).contains (position))
            selectSide (side);
}

bool SidedEditorPage::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key == juce::KeyPress (juce::KeyPress::rightKey))
        selectSide (1);
    else if (key == juce::KeyPress (juce::KeyPress::leftKey))
        selectSide (0);
    else if (key != juce::KeyPress (juce::KeyPress::upKey) && key != juce::KeyPress (juce::KeyPress::downKey))
        return false;
    return true;
}

//==============================================================================
// Cabinet sources

void SidedEditorPage::refreshCabinetList (int category, bool dontNotify, int select)
{
    if (mCabinetList == nullptr)
        return;

    const auto notification = dontNotify ? juce::dontSendNotification : juce::sendNotificationAsync;
    mCabinetList->clear (notification);

    auto banks = std::array<CabinetSources::UserBank, UserBankCount> {};
    if (category >= CabinetSources::User)
        for (int bank = 1; bank <= UserBankCount; ++bank)
            banks[(size_t) bank - 1] = mContext.getModel().getUserBank (bank);

    for (const auto& entry : CabinetSources::entriesFor (category, getCabinetSlots(), banks))
        mCabinetList->addItem (entry.mText, entry.mId);

    if (CabinetSources::fillsList (category))
        mListedCategory = category;

    mCabinetList->setTooltip ({});
    if (select == -1)
    {
        mListedCategory = -1;
        return;
    }

    mCabinetList->setSelectedId (select + 1, notification);
    mCabinetList->setTooltip (mCabinetList->getText());
}

void SidedEditorPage::updateMicPositionerCabinet()
{
    const auto slots = getCabinetSlots();
    if (const auto* record = CabinetSources::slotRecord ((int) getParameter (mRows.mCabinet), slots))
        if (mMicPositioner != nullptr)
            mMicPositioner->setCabinetType (record->mLayoutCode, record->mInstrument, record->mCabinetFlag != 0);
    repaint();
}

void SidedEditorPage::showSourceButtons()
{
    using namespace CabinetSources;
    const bool shown[] = { mCabinetSource == Guitar, mCabinetSource == Bass, mCabinetSource == User || mCabinetSource == UserButton };
    for (size_t i = 0; i < mSourceButtons.size(); ++i)
        mSourceButtons[i]->setToggleState (shown[i], juce::dontSendNotification);
}

void SidedEditorPage::chooseSource (int cabType)
{
    using namespace CabinetSources;

    const int source = cabType == UserButton ? User : cabType;
    if (cabType == mCabinetSource || source == mCabinetSource)
    {
        showSourceButtons();
        repaint();
        return;
    }

    mCabinetSource = source;
    int selection = -1;
    if (source == Guitar || source == Bass)
    {
        setParameter (mRows.mSource, (float) DeviceFactory);
        selection = selectionFor (source, mCabinetSelections[(size_t) source], getCabinetSlots(), getUserBank1());
    }
    else
    {
        setParameter (mRows.mSource, (float) DeviceUser);
        selection = selectionFor (User, mCabinetSelections[User], getCabinetSlots(), getUserBank1());
    }

    showSourceButtons();
    // The chosen cabinet is selected with notification, so its choice is sent.
    refreshCabinetList (source, false, selection);

    updateCabinetViews();
    updateMicPositionerCabinet();
}

void SidedEditorPage::cabinetChosen (juce::ComboBox& box)
{
    using namespace CabinetSources;

    const int id = box.getSelectedId();
    if (id == 0)
        return;

    box.setTooltip (box.getText());

    if (mCabinetSource == User)
    {
        const int record = id - 1 - UserIdBase;
        if (record >= 0 && (float) record != getParameter (mRows.mUserImpulse))
            setParameter (mRows.mUserImpulse, (float) record);
    }
    else if (mCabinetSource == Guitar || mCabinetSource == Bass)
    {
        // Only a listed factory cabinet: an entry left from another source is no slot.
        if ((float) (id - 1) != getParameter (mRows.mCabinet))
        {
            setParameter (mRows.mCabinet, (float) (id - 1));
            if (mMicPositioner != nullptr)
                mMicPositioner->setCabinet (id - 1);
        }
        const auto slots = getCabinetSlots();
        if (const auto* record = slotRecord (id - 1, slots))
            mCabinetSelections[(size_t) mCabinetSource] = shortName (*record);
    }

    updateMicPositionerCabinet();
}

void SidedEditorPage::microphoneChosen (juce::ComboBox& box)
{
    const int model = box.getSelectedId() - 1;
    if (model < 0 || (float) model == getParameter (mRows.mMicrophone))
        return;

    setParameter (mRows.mMicrophone, (float) model);
    if (mMicPositioner != nullptr)
        mMicPositioner->setMicModel (model);
    updateMicPositionerCabinet();
}

void SidedEditorPage::followCabinetRow()
{
    using namespace CabinetSources;

    if (mLastSourceValue != DeviceFactory || (mCabinetSource != Guitar && mCabinetSource != Bass) || mCabinetList == nullptr)
        return;

    const int slot = (int) getParameter (mRows.mCabinet);
    if (mCabinetList->getSelectedId() == slot + 1)
        return;

    const auto slots = getCabinetSlots();
    const int instrument = instrumentOf (slot, slots);
    mCabinetSource = instrument == Guitar || instrument == Bass ? instrument : NoInstrument;
    if (mCabinetSource != NoInstrument)
        mCabinetSelections[(size_t) instrument] = shortName (slots[(size_t) slot]);

    showSourceButtons();
    refreshCabinetList (mCabinetSource, true, slot);
    updateCabinetViews();
    updateMicPositionerCabinet();
}

void SidedEditorPage::followSourceRow()
{
    const int value = (int) getParameter (mRows.mSource);
    if (value == mLastSourceValue)
        return;

    mLastSourceValue = value;
    const auto follow = CabinetSources::followSource (value, (int) getParameter (mRows.mCabinet), (int) getParameter (mRows.mUserImpulse));
    mCabinetSource = follow.mCabinetSource;
    showSourceButtons();
    if (follow.mRefill)
        refreshCabinetList (mCabinetSource, true, follow.mSelection);
    updateMicPositionerCabinet();
}

//==============================================================================
// Clicks

void SidedEditorPage::parameterToggleClicked (int row, CorvaneToggleButton& toggle)
{
    const bool on = toggle.getToggleState();

    if (row == mRows.mEqSwitch)
    {
        // On: the mode the device last held; off: mode 0.
        const int mode = getEqReturnMode (mEditedSide);
        setParameter (on ? mRows.mEqMode : mRows.mEqSwitch, on ? (float) mode : 0.0f);
        repaint();
        return;
    }

    setParameter (row, on ? 1.0f : 0.0f);

    if (row == mRows.mFrontBack && mMicPositioner != nullptr)
        mMicPositioner->setFrontView (on ? 0 : 1);

    // Nothing to mix without a cabinet: the switch goes back off (what it sent stays sent).
    if (row == mRows.mMixingSwitch && isCabinetListEmpty())
        toggle.setToggleState (false, juce::dontSendNotification);

    if (paintsPosition (row))
        repaint();
}

bool SidedEditorPage::paintsPosition (int row) const
{
    // The levers' lit captions and lamps lie beside them, the other switches' pictures and veils
    // further away.
    return row == mRows.mCharacter || row == mRows.mFrontBack || row == mRows.mMixingSwitch
           || row == mRows.mEqMode || row == mRows.mPowerAmpSwitch;
}

void SidedEditorPage::parameterListChosen (int row, juce::ComboBox& box)
{
    if (row == mRows.mCabinet)
        cabinetChosen (box);
    else if (row == mRows.mMicrophone)
        microphoneChosen (box);
    else
    {
        EditorPage::parameterListChosen (row, box);
        repaint();
    }
}

void SidedEditorPage::otherButtonClicked (juce::Button& button)
{
    if (const int cabType = EditorProperty::get (button, EditorProperty::CabType); cabType >= 0)
        chooseSource (cabType);
    else if (EditorProperty::get (button, EditorProperty::Compare) == 1)
        compareClicked();
}

//==============================================================================
// Compare and hold-store

void SidedEditorPage::showCompareState()
{
    if (mCompareButton != nullptr && mCompareButton->getState() != mCompare.getState())
    {
        mCompareButton->setState (mCompare.getState());
        repaint (mCompareButton->getBounds());
    }
}

void SidedEditorPage::buttonStateChanged (juce::Button* button)
{
    if (button != mCompareButton)
        return;

    if (button->isDown() && ! mCompare.isDown())
        mCompare.buttonDown (Clock::nowMs());
    else if (! button->isDown() && mCompare.isDown())
        mCompare.buttonUp();
}

void SidedEditorPage::compareClicked()
{
    // The button's own click has moved its state; the refresh follows the device from here.
    mCompare.clicked();
    if (mCompare.clickToggles())
        setParameter (mRows.mCompare, getParameter (mRows.mCompare) == 0.0f ? 1.0f : 0.0f);
    showCompareState();
    repaint();
}

void SidedEditorPage::followCompareRow()
{
    mCompare.followDevice (getParameter (mRows.mCompare) >= 0.5f);
    showCompareState();
}

void SidedEditorPage::holdTick()
{
    if (mCompare.heldTick (getParameter (mRows.mCompare) != 0.0f, Clock::nowMs()))
    {
        if (auto* writer = mLink.getWriter())
            writer->queueCommand ({ (int) DeviceCommand::HoldStore, 0 });
        setParameter (mRows.mCompare, 0.0f);
    }
    showCompareState();
}

//==============================================================================
// Refresh

void SidedEditorPage::timerCallback (int timerId)
{
    if (timerId == RefreshTimer)
    {
        refreshTick();
    }
    else if (timerId == CompareTimer && mCompareButton != nullptr)
    {
        mCompare.blinkTick (mCompareButton->isOver() || mCompareButton->isDown(), Clock::nowMs());
        showCompareState();
    }
}

void SidedEditorPage::refreshTick()
{
    if (! isRefreshAllowed())
        return;

    refreshPresetTriggers();
    for (int side = 0; side < SideCount; ++side)
        followEqMode (side);
    for (int row = 0; row < mRows.mRowCount; ++row)
        refreshRow (row);
    refreshMeters();
    updateCabinetViews();
    updateVeils();
    updateSideLabels();

    if (auto* mode = getToggle (mRows.mEqMode); mode != nullptr && mode->getToggleState() != mPaintedEqSwitch)
        repaint();

    holdTick();
}

void SidedEditorPage::followEqMode (int side)
{
    // An equaliser that is off has no mode on the device (its mode row holds 0).
    if (getParameterOnSide (mRows.mEqSwitch, side) >= 0.5f)
        mEqReturnModes[(size_t) side] = getParameterOnSide (mRows.mEqMode, side) > 0.5f ? 1 : 0;
}

int SidedEditorPage::getEqReturnMode (int side)
{
    followEqMode (side);
    return mEqReturnModes[(size_t) (side == 1 ? 1 : 0)];
}

void SidedEditorPage::refreshEqModeRow()
{
    auto* mode = getToggle (mRows.mEqMode);
    if (mode == nullptr)
        return;

    // While the equaliser is off, the switch shows the mode it comes back in.
    if (setToggleToStored (*mode, mEqReturnModes[(size_t) mEditedSide] == 1))
        repaint();
}

void SidedEditorPage::refreshRow (int row)
{
    if (row == mRows.mCabinet)
        followCabinetRow();
    else if (row == mRows.mSource)
        followSourceRow();
    else if (row == mRows.mCompare)
        followCompareRow();
    else if (row == mRows.mEqMode)
        refreshEqModeRow();
    else if (row == mRows.mPreset)
        return; // the preset list follows through its triggers
    else if (row == mRows.mEqSwitch)
    {
        if (refreshToggle (row))
            repaint();
    }
    else if (row == mRows.mMicrophone)
    {
        if (refreshList (row) && mMicPositioner != nullptr)
        {
            mMicPositioner->setMicModel (mMicrophoneList->getSelectedId() - 1);
            mMicPositioner->repaint();
            repaint();
        }
    }
    else if (row == mRows.mFrontBack)
    {
        if (! refreshToggle (row))
            return;
        if (mMicPositioner != nullptr)
            mMicPositioner->setFrontView (getToggle (row)->getToggleState() ? 0 : 1);
        repaint();
    }
    else if (refreshControl (row) && getSlider (row) == nullptr)
    {
        // A switch or list the device changed: its section's picture and veils follow.
        repaint();
    }
}

void SidedEditorPage::updateCabinetViews()
{
    // The microphone and its placement apply to a listed factory cabinet only.
    const bool factory = mCabinetSource == CabinetSources::Guitar || mCabinetSource == CabinetSources::Bass;
    const bool listed = ! isCabinetListEmpty();
    if (mMicrophoneList != nullptr && mMicrophoneList->isVisible() != (factory && listed && mListedCategory != -1))
        mMicrophoneList->setVisible (factory && listed && mListedCategory != -1);
    if (mMicPositioner != nullptr && mMicPositioner->isVisible() != (factory && listed))
    {
        mMicPositioner->setVisible (factory && listed);
        repaint (mMicPositioner->getBounds());
    }
}

void SidedEditorPage::updateVeils()
{
    auto show = [this] (Veil veil, bool shown)
    {
        if (auto* component = mVeils[(size_t) veil]; component != nullptr && component->isVisible() != shown)
            component->setVisible (shown);
    };

    const bool powerAmpOff = ! isSwitchOn (mRows.mPowerAmpSwitch);
    show (PowerAmpVeil, powerAmpOff);
    show (PresenceVeil, ! powerAmpOff && getParameter (mRows.mPowerAmpModel) < (float) FirstModelWithPresence);
    show (LowCutVeil, ! isSwitchOn (mRows.mLowCutSwitch));
    show (EqVeil, ! isSwitchOn (mRows.mEqSwitch));
    show (ExciterVeil, ! isSwitchOn (mRows.mExciterSwitch));
    show (CompressorVeil, ! isSwitchOn (mRows.mCompressorSwitch));
    const bool effectsOff = ! isSwitchOn (mRows.mEffectsSwitch);
    show (EffectsVeil, effectsOff);
    show (EffectsSwitchVeil, effectsOff);
    updateMixingVeil();
}

void SidedEditorPage::updateSideLabels()
{
    const auto slots = getCabinetSlots();
    const auto bank1 = getUserBank1();

    for (int side = 0; side < SideCount; ++side)
    {
        auto raw = [this, side] (int row)
        { return getRawParameter (mRows.rowOnSide (row, side)); };

        const auto labels = CabinetSources::labelsFor (raw (mRows.mSource), raw (mRows.mCabinet), raw (mRows.mUserImpulse), raw (mRows.mMicrophone), slots, bank1);
        mSideLabels[(size_t) side * 2]->setText (labels.mCabinet, juce::dontSendNotification);
        mSideLabels[(size_t) side * 2 + 1]->setText (labels.mMicrophone, juce::dontSendNotification);
    }
}

//==============================================================================
// Painting

void SidedEditorPage::paintPowerAmp (juce::Graphics& g, const ColumnPictures& pictures) const
{
    auto* character = getToggle (mRows.mCharacter);
    g.drawImageAt (pictures.mCharacter[character != nullptr && character->getToggleState() ? 1 : 0], pictures.mCharacterPlace.getX(), pictures.mCharacterPlace.getY());

    const auto model = juce::jlimit (0, PowerAmpModelCount - 1, (int) getParameter (mRows.mPowerAmpModel));
    g.drawImage (loadEmbeddedImage (getPowerAmpPicture (model)), pictures.mPowerAmpPlace.toFloat(), juce::RectanglePlacement::centred);
}

void SidedEditorPage::paintCabinetAndMicrophone (juce::Graphics& g, const ColumnPictures& pictures) const
{
    using Picture = CabinetSources::CabinetView::Picture;
    const auto view = CabinetSources::viewFor (mCabinetSource, mListedCategory, isCabinetListEmpty());

    g.drawImageAt (pictures.mSourcePanels[(size_t) view.mPanel], pictures.mSourcePanelPlace.getX(), pictures.mSourcePanelPlace.getY());
    if (view.mPicture == Picture::Placeholder)
        g.drawImageAt (pictures.mCabinetPlaceholder, pictures.mCabinetPlace.getX(), pictures.mCabinetPlace.getY());
    else if (view.mPicture == Picture::UserImpulse)
        g.drawImageAt (pictures.mUserImpulse, pictures.mUserImpulsePlace.getX(), pictures.mUserImpulsePlace.getY());
    else if (view.mPicture == Picture::Cabinet && mMicPositioner != nullptr)
        g.drawImage (mMicPositioner->getCabinetImage(), pictures.mCabinetPlace.toFloat(), juce::RectanglePlacement::centred);

    if (view.mMicrophone)
    {
        const auto microphone = juce::jlimit (0, MicrophoneCount - 1, (int) getParameter (mRows.mMicrophone));
        g.drawImage (loadEmbeddedImage (getMicrophone (microphone).mPicture), pictures.mMicrophonePlace.toFloat(), juce::RectanglePlacement::centred);
    }

    if (mMicPositioner != nullptr && ! mMicPositioner->isVisible())
        g.drawImageAt (pictures.mPositionerPlaceholder, mMicPositioner->getX(), mMicPositioner->getY());
}

void SidedEditorPage::paintSideFrames (juce::Graphics& g, juce::Rectangle<int> frameA, juce::Rectangle<int> frameB) const
{
    for (int side = 0; side < SideCount; ++side)
    {
        g.setColour (side == mEditedSide ? juce::Colour (0xffff0000) : juce::Colours::black);
        g.drawRoundedRectangle ((side == 0 ? frameA : frameB).toFloat(), SideFrameCorner, SideFrameLine);
    }
}

void SidedEditorPage::giveMetersPageBackground (std::initializer_list<CorvaneVUMeter*> meters)
{
    for (auto* meter : meters)
    {
        meter->setVisible (false);
        meter->setBackgroundImage (createComponentSnapshot (meter->getBounds(), false));
        meter->setVisible (true);
    }
}
