/*
 * Shows the device's identity and set-up choices and sends what the user changes. The constructor
 * creates one set of controls covering the rows of all models; configureForModel() then fills and
 * shows those the current model has and sizes the page to its background. From then on a timer
 * copies stored values into the controls, while the listener callbacks pass user changes through
 * send() to the link's writer. A stored value n corresponds to combo box item id n + 1 in both
 * directions. The routing pictures are painted, not child components, so a change in a routing row
 * asks for a repaint.
 */
#include "SetupComponent.h"
#include "StoredValue.h"
#include "controls/EmbeddedImageLoading.h"
#include "data/FirmwareFiles.h"
#include "data/ModelProfile.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"

namespace
{
constexpr float TextHeight = 15.0f;
constexpr float TitleHeight = 18.0f;
constexpr int TitleX = 60;
constexpr int TitleBaseline = 60;
constexpr int QuitWidth = 30;
constexpr int QuitHeight = 13;
constexpr float FrameLineWidth = 0.5f;
const juce::Colour FrameColour = juce::Colour (127, 127, 127).withAlpha ((juce::uint8) 127);
const juce::Colour TextColour { 0xff1d1e21 };
const juce::Colour SliderTrack { 0xff5a5d63 };
const juce::Colour SliderValue { 0xffff9e29 };

// These repeat the KS-640 numbers of InputMode and OutputModeKS in the table of SetupRows.cpp; a
// change there has to be made here too.
constexpr int KS640InputModeRow = 83;
constexpr int KS640OutputModeRow = 84;

// Titles are bold captions with no value control beside them.
bool isTitle (SetupRow row)
{
    return row == SetupRow::SystemTitle || row == SetupRow::AudioTitle || row == SetupRow::MidiTitle
           || row == SetupRow::RoutingTitle;
}

bool isInformation (SetupRow row)
{
    return row == SetupRow::DeviceId || row == SetupRow::SerialNumber || row == SetupRow::FirmwareVersion
           || row == SetupRow::Temperature;
}

// Relies on the order of SetupRow: the rows shown as combo boxes come last, from FirstChoiceRow
// on. Brightness, which has a slider, must stay before them.
bool isChoice (SetupRow row)
{
    return (int) row >= FirstChoiceRow;
}

// The inverse of the index in getChoice(): mChoices[0] belongs to FirstChoiceRow.
SetupRow rowOfChoice (int index)
{
    return static_cast<SetupRow> (FirstChoiceRow + index);
}

std::unique_ptr<juce::Label> makeLabel (const juce::String& text, bool bold)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    label->setFont (juce::Font (TextHeight, bold ? juce::Font::bold : juce::Font::plain));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, TextColour);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

void setTextIfChanged (juce::Label& label, const juce::String& text)
{
    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification);
}

// The degree sign is built from its code point, so the text does not depend on the source file's
// encoding: 41 gives "41 °C".
juce::String temperatureText (int degrees)
{
    return juce::String (degrees) + " " + juce::String::charToString ((juce::juce_wchar) 0x00B0) + "C";
}
} // namespace

SetupComponent::SetupComponent (const PageContext& context)
    : mContext (context),
      mLink (context.bindLink())
{
    // Captions exist for the rows of every model, so a model change needs no new components. Value
    // labels are made for information rows alone; the other entries of mValues stay null, which
    // resized() checks for.
    for (int i = 0; i < SetupRowCount; ++i)
    {
        const auto row = static_cast<SetupRow> (i);
        mCaptions[(size_t) i] = makeLabel (getSetupCaption (row), isTitle (row));
        addAndMakeVisible (*mCaptions[(size_t) i]);

        if (isInformation (row))
        {
            mValues[(size_t) i] = makeLabel ({}, false);
            addAndMakeVisible (*mValues[(size_t) i]);
        }
    }

    for (auto& choice : mChoices)
    {
        choice = std::make_unique<CorvaneComboBox> (juce::String());
        choice->addListener (this);
        addAndMakeVisible (*choice);
    }

    // Whole steps from 0 to 100, so the cast to int in sliderValueChanged() loses nothing.
    mBrightness.setRange (0.0, 100.0, 1.0);
    mBrightness.setColour (juce::Slider::backgroundColourId, SliderTrack);
    mBrightness.setColour (juce::Slider::trackColourId, SliderValue);
    mBrightness.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    mBrightness.addListener (this);
    addAndMakeVisible (mBrightness);

    const auto normal = loadEmbeddedImage (getEmbeddedPicture ("librarian_close_button"));
    const auto pressed = loadEmbeddedImage (getEmbeddedPicture ("librarian_close_button_lit"));
    mQuitButton.setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, pressed, 1.0f, {});
    mQuitButton.addListener (this);
    addAndMakeVisible (mQuitButton);

    // The MIDI rows read the same on every model.
    for (auto row : { SetupRow::MidiCC, SetupRow::MidiPC, SetupRow::MidiChannel })
        fillChoice (row, currentModel());

    // Has to follow the creation of the controls, because it ends in resized(), which dereferences
    // the captions and choices. The timer starts last, as its refresh uses them too.
    configureForModel();
    startTimer (RefreshIntervalMs);
}

SetupComponent::~SetupComponent()
{
    // Stopped first, so that no refresh runs during the teardown.
    stopTimer();
    for (auto& choice : mChoices)
        choice->removeListener (this);
    mBrightness.removeListener (this);
    mQuitButton.removeListener (this);
}

// Loaded afresh on each call, since the connected model can change while the page exists.
DeviceModel SetupComponent::currentModel() const
{
    return mContext.getModel().mDeviceModel.load();
}

juce::ComboBox& SetupComponent::getChoice (SetupRow row)
{
    // The assertion works in debug builds alone. A row before FirstChoiceRow would give a negative
    // index that wraps to a huge one, so callers must pass a choice row.
    jassert (isChoice (row));
    return *mChoices[(size_t) ((int) row - FirstChoiceRow)];
}

juce::Label& SetupComponent::getCaption (SetupRow row)
{
    return *mCaptions[(size_t) row];
}

juce::Label& SetupComponent::getValueLabel (SetupRow row)
{
    // For other rows the entry is null, so the caller must pass an information row.
    jassert (isInformation (row));
    return *mValues[(size_t) row];
}

// Item i gets id i + 1, as id 0 means no selection; the item's position is therefore the stored
// value. Clearing without notification keeps comboBoxChanged() from running, and the selection it
// drops comes back with a later timer tick.
void SetupComponent::fillChoice (SetupRow row, DeviceModel model)
{
    auto& box = getChoice (row);
    box.clear (juce::dontSendNotification);
    const auto items = getSetupItems (row, model);
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);
}

// Has to be called when the connected model changes: the timer refreshes values but does not
// rebuild the page.
void SetupComponent::configureForModel()
{
    const auto model = currentModel();

    for (int i = 0; i < SetupChoiceCount; ++i)
    {
        const auto row = rowOfChoice (i);
        // The constructor has filled these rows already. They stay visible, and with no model they
        // disappear because resized() gives them no area.
        const bool midi = row == SetupRow::MidiCC || row == SetupRow::MidiPC || row == SetupRow::MidiChannel;
        if (midi)
            continue;

        // A negative parameter means that the model lacks the row: Sync is row 53 on the HR-310
        // and -1 on the Pello.
        const bool shown = getSetupParameter (row, model) >= 0;
        if (shown)
            fillChoice (row, model);
        mChoices[(size_t) i]->setVisible (shown);
    }

    const bool brightness = getSetupParameter (SetupRow::Brightness, model) >= 0;
    mBrightness.setVisible (brightness);

    const auto& layout = getSetupLayout (model);
    // With no model the layout names no background, so the image is null and the page becomes 0 x
    // 0.
    mBackground = layout.mBackground.isEmpty() ? juce::Image() : loadEmbeddedImage (getEmbeddedPicture (layout.mBackground.toRawUTF8()));
    setSize (mBackground.getWidth(), mBackground.getHeight());
    // setSize() calls resized() only when the size changes. The Pello and Orlo share one
    // background, so going from one to the other keeps the size and would leave the old rows in
    // place without this call.
    resized();
}

void SetupComponent::resized()
{
    // Only the model's rows get bounds: the others keep zero size and do not show.
    for (auto& caption : mCaptions)
        caption->setBounds ({});
    for (auto& value : mValues)
        if (value != nullptr)
            value->setBounds ({});
    for (auto& choice : mChoices)
        choice->setBounds ({});
    mBrightness.setBounds ({});

    const auto& layout = getSetupLayout (currentModel());
    for (const auto& placement : layout.mRows)
    {
        getCaption (placement.mRow).setBounds (placement.mCaption);

        // Three kinds of row have a value control; a title falls through and gets just its
        // caption.
        if (isInformation (placement.mRow))
            getValueLabel (placement.mRow).setBounds (placement.mValue);
        else if (isChoice (placement.mRow))
            getChoice (placement.mRow).setBounds (placement.mValue);
        else if (placement.mRow == SetupRow::Brightness)
            mBrightness.setBounds (placement.mValue);
    }

    mFrames = layout.mFrames;
    // A layout without rows belongs to no model, so the button gets an empty area as well.
    mQuitButton.setBounds (layout.mRows.empty() ? juce::Rectangle<int>() : juce::Rectangle<int> (layout.mQuitButton.x, layout.mQuitButton.y, QuitWidth, QuitHeight));
}

void SetupComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImageAt (mBackground, 0, 0);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Futura", TitleHeight, juce::Font::bold | juce::Font::italic));
    g.drawSingleLineText ("SETUP MANAGER", TitleX, TitleBaseline);

    g.setColour (FrameColour);
    for (const auto& frame : mFrames)
        g.drawRect (frame, FrameLineWidth);

    // Cleared before the model check, so that getShownRoutingPictures() answers empty once another
    // model has been painted.
    mShownRouting.clear();
    if (currentModel() != DeviceModel::KS640)
        return;

    // Images take the opacity of the current colour: the frames' is translucent.
    g.setOpacity (1.0f);
    // Values beyond the known ones get the last picture: input 1 and output 5 give
    // routing_input_1, the two overlays and routing_output_2. The four share one position, so they
    // must be drawn in list order.
    mShownRouting = getRoutingPictures (getRawParameter (KS640InputModeRow), getRawParameter (KS640OutputModeRow));
    for (const auto& name : mShownRouting)
        g.drawImageAt (loadEmbeddedImage (getEmbeddedPicture (name.toRawUTF8())), RoutingPictureX, RoutingPictureY);
}

void SetupComponent::timerCallback()
{
    // Without a central model there is nothing to read, and the controls keep what they last
    // showed.
    auto* central = CentralModel::getInstance();
    if (central == nullptr)
        return;

    const auto model = currentModel();
    refreshLabels (*central, model);
    if (refreshChoices (model))
        repaint();
    refreshBrightness (model);
}

void SetupComponent::refreshLabels (const CentralModel& central, DeviceModel model)
{
    const auto version = central.mDeviceVersion.load();
    setTextIfChanged (getValueLabel (SetupRow::SerialNumber), central.getSerial());
    setTextIfChanged (getValueLabel (SetupRow::FirmwareVersion),
                      FirmwareVersion { version.getFirmwareMajor(), version.getFirmwareMinor() }.toString());

    if (isHRFamily (model))
        setTextIfChanged (getValueLabel (SetupRow::DeviceId), central.getDeviceName());

    // A negative index means that the model has no temperature reading, so the label is left
    // alone.
    if (const int index = getModelProfile (model).mTemperatureStatusIndex; index >= 0)
        setTextIfChanged (getValueLabel (SetupRow::Temperature), temperatureText (getStatusValue (index)));
}

bool SetupComponent::refreshChoices (DeviceModel model)
{
    bool routingChanged = false;
    for (int i = 0; i < SetupChoiceCount; ++i)
    {
        const auto row = rowOfChoice (i);
        const int parameter = getSetupParameter (row, model);
        if (parameter < 0)
            continue;

        // A value the box has no item for (or -1, none yet) selects an id it does not hold:
        // the box then shows nothing.
        if (selectStoredItem (*mChoices[(size_t) i], getRawParameter (parameter) + 1))
            routingChanged = routingChanged || isRoutingRow (row);
    }
    return routingChanged;
}

void SetupComponent::refreshBrightness (DeviceModel model)
{
    const int parameter = getSetupParameter (SetupRow::Brightness, model);
    if (parameter < 0)
        return;

    moveSliderToStored (mBrightness, (float) getRawParameter (parameter));
}

bool SetupComponent::isRoutingRow (SetupRow row) const
{
    return row == SetupRow::InputMode || row == SetupRow::OutputModeKS;
}

// Drops the change quietly when there is no central model or the link has no writer.
void SetupComponent::send (int parameter, int value)
{
    if (CentralModel::getInstance() == nullptr)
        return;
    if (auto* writer = mLink.getWriter())
        writer->queueParameter (parameter, value);
}

void SetupComponent::comboBoxChanged (juce::ComboBox* box)
{
    const auto model = currentModel();
    for (int i = 0; i < SetupChoiceCount; ++i)
    {
        if (mChoices[(size_t) i].get() != box)
            continue;

        const auto row = rowOfChoice (i);
        const int parameter = getSetupParameter (row, model);
        // Id 0 means that the box shows nothing, and a row the model lacks has nowhere to be
        // stored; neither is sent.
        if (parameter < 0 || box->getSelectedId() <= 0)
            return;

        // The list position is sent, and it depends on the model: "Line Bal" is item 3 on the
        // HR-310, sent as 2 to row 51, but item 2 on the KS-640, sent as 1 to row 82.
        send (parameter, box->getSelectedId() - 1);
        if (isRoutingRow (row))
            repaint();
        return;
    }
}

// Runs at the steps of a drag too, so one drag can queue a series of values.
void SetupComponent::sliderValueChanged (juce::Slider* slider)
{
    const int parameter = getSetupParameter (SetupRow::Brightness, currentModel());
    if (slider == &mBrightness && parameter >= 0)
        send (parameter, (int) mBrightness.getValue());
}

// Withdraws the request for this page; the component neither hides nor deletes itself here.
void SetupComponent::buttonClicked (juce::Button* button)
{
    if (button == &mQuitButton)
        mContext.getPageRequests().withdraw (RequestedPage::Setup);
}
