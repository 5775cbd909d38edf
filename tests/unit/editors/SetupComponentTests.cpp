/*
 * Checks the set-up page for four device models, and for none, by driving a real page component
 * against the global parameter store and a writer whose queue can be read. A test opens the page
 * through the fixture, then either picks values on its controls and reads what the writer would
 * send, or writes the store and ticks the page's timer by hand to see what it shows. The expected
 * rows, store numbers and item texts come from one table that several tests share. The store and
 * the page requests outlive a test, so the fixture clears them afterwards.
 */
#include "controls/PageRequests.h"
#include "device/DeviceWriterThread.h"
#include "device/ParameterStores.h"
#include "editors/SetupComponent.h"
#include "support/CentralModelFixture.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/RepaintRecorder.h"

namespace
{
/** One choice row of a model as the page must show it: its parameter and its items. */
struct ChoiceCase
{
    SetupRow mRow;
    // The row in the parameter store, before pendingSlot turns it into the writer's own numbering.
    int mParameter;
    // The order matters: an item's index is the stored value and its combo box id is that index
    // plus one. In Sync, "S/PDIF" is value 2 and id 3.
    juce::StringArray mItems;
};

const juce::StringArray OffOn { "Off", "On" };
// Seventeen entries: channel n is stored as n - 1, which leaves 16 for "All".
const juce::StringArray Channels { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "All" };
const juce::StringArray Switch { "None", "Preset -", "Preset +", "Bypass", "PA Bypass", "Cab Bypass", "EQ Bypass", "Mute" };
const juce::StringArray Sync { "Internal", "AES/EBU", "S/PDIF", "Wordclock" };
const juce::StringArray Rates { "44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz" };
const juce::StringArray Rlv { "Off", "In", "Out", "In/Out" };
const juce::StringArray GainMode { "Preset", "Global" };
const juce::StringArray Latency { "Normal", "Low" };

// Lists the choice rows a model must show; a row that is absent here is expected to be hidden.
// MidiCC stays first for each model, because the refresh test writes 0 and 1 to the front row and
// needs both to be valid there.
std::vector<ChoiceCase> choicesOf (DeviceModel model)
{
    switch (model)
    {
        case DeviceModel::Pello:
            // The texts are compared exactly, so these rates stay without the space that the Rates
            // list has.
            return { { SetupRow::MidiCC, 36, OffOn }, { SetupRow::MidiPC, 37, OffOn }, { SetupRow::MidiChannel, 38, Channels }, { SetupRow::SpdifFreq, 35, { "48kHz", "96kHz" } } };
        case DeviceModel::Orlo:
            return { { SetupRow::MidiCC, 36, OffOn }, { SetupRow::MidiPC, 37, OffOn }, { SetupRow::MidiChannel, 38, Channels }, { SetupRow::SwitchA, 31, Switch }, { SetupRow::SwitchAHold, 32, Switch }, { SetupRow::SwitchB, 33, Switch }, { SetupRow::SwitchBHold, 34, Switch } };
        case DeviceModel::HR310:
            return { { SetupRow::MidiCC, 56, OffOn },
                     { SetupRow::MidiPC, 57, OffOn },
                     { SetupRow::MidiChannel, 55, Channels },
                     { SetupRow::InputSelect, 51, { "Amp", "Line Unbal", "Line Bal", "S/PDIF L", "S/PDIF R", "AES/EBU L", "AES/EBU R" } },
                     { SetupRow::RLV, 60, Rlv },
                     { SetupRow::InputGainMode, 63, GainMode },
                     { SetupRow::OutputModeHR, 52, { "Stereo", "Dry/Wet", "Wet/Dry" } },
                     { SetupRow::LatencyMode, 62, Latency },
                     { SetupRow::Sync, 53, Sync },
                     { SetupRow::OutputFreq, 54, Rates },
                     { SetupRow::LoadCompensation, 61, OffOn },
                     { SetupRow::FanControl, 59, { "Off", "Auto", "On" } } };
        case DeviceModel::KS640:
            return { { SetupRow::MidiCC, 88, OffOn },
                     { SetupRow::MidiPC, 89, OffOn },
                     { SetupRow::MidiChannel, 87, Channels },
                     { SetupRow::InputSelect, 82, { "Line Unbal", "Line Bal", "S/PDIF", "AES/EBU" } },
                     { SetupRow::RLV, 91, Rlv },
                     { SetupRow::InputGainMode, 93, GainMode },
                     { SetupRow::LatencyMode, 92, Latency },
                     { SetupRow::Sync, 85, Sync },
                     { SetupRow::OutputFreq, 86, Rates },
                     { SetupRow::InputMode, 83, { "Mono 1", "Mono 2", "Dual Mono", "Stereo" } },
                     { SetupRow::OutputModeKS, 84, { "Dual Mono", "Mix", "Pan" } } };
        case DeviceModel::None:
            break;
    }
    // No model means no choice rows.
    return {};
}

/** The writer's pending slot of a store row: set-up rows of the HR-310 travel as the row plus
    77 from row 51 on, those of the KS-640 as the row plus 46 from row 82 on. */
int pendingSlot (DeviceModel model, int row)
{
    // Both shifts start at slot 128: 51 + 77 for the HR-310 and 82 + 46 for the KS-640. The MIDI
    // channel of the HR-310, row 55, therefore waits in slot 132, while row 36 of the Pello keeps
    // its number.
    if (model == DeviceModel::HR310 && row >= 51)
        return row + 77;
    if (model == DeviceModel::KS640 && row >= 82)
        return row + 46;
    return row;
}

// Collects the texts in display order, so that one comparison covers their number, order and
// spelling.
juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    return items;
}

// DeviceModel::None is left out because it has no rows to loop over; the layout test opens it
// separately.
constexpr DeviceModel AllModels[] = { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 };

// Owns the page and the writer it talks to. Each call of open replaces both, so references taken
// from an earlier call are dead afterwards.
class SetupComponentTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        // The quit test needs a standing request, or its wait would succeed before the click had
        // done anything.
        PageRequests::get().request (RequestedPage::Setup);
    }

    void TearDown() override
    {
        // The page goes before the writer, since the context it was given looks the writer up
        // through this fixture.
        mPage = nullptr;
        mWriter = nullptr;
        clearParameterStoresForOpening (DeviceModel::None);
        PageRequests::get().clear();
        CentralModelFixture::TearDown();
    }

    /** The page for a connected device of the model, with a writer whose thread never runs. */
    SetupComponent& open (DeviceModel deviceModel, int major = 2, int minor = 5)
    {
        auto& central = model();
        central.setSerial ("01001001");
        central.setDeviceName ("Studio A");
        // The model is set before the stores are cleared for it and before the page is built,
        // because the page is constructed from this central model.
        central.mDeviceModel = deviceModel;
        central.mDeviceVersion = DeviceVersion {}.withFirmware (major, minor);
        clearParameterStoresForOpening (deviceModel);
        // The old page is destroyed while its writer still exists; only then is the writer
        // replaced. The new writer starts without the values queued for the previous model, so the
        // queue checks in a loop don't see an earlier pass.
        mPage = nullptr;
        mWriter = std::make_unique<DeviceWriterThread>();
        mWriter->setDeviceOpen (true); // its link stands, though its thread never runs
        // The writer is looked up at each call instead of being captured, and the reader is null,
        // so these tests run with no reader at all.
        PageContext context { central, [this]() -> DeviceWriter*
                              { return mWriter.get(); },
                              []() -> DeviceReader*
                              { return nullptr; },
                              mMessages };
        mPage = std::make_unique<SetupComponent> (context);
        return *mPage;
    }

    // Writes the store directly and bypasses the writer, as a value coming from the device would.
    // The page shows it only after its next timerCallback.
    void setRaw (int row, int value) { getParameterArray()[row] = value; }

    // Gives -1 when nothing waits in the slot, which can't be mistaken for an item, as their
    // values start at 0.
    int pending (DeviceModel deviceModel, int row) const { return mWriter->getPendingParameter (pendingSlot (deviceModel, row)).value_or (-1); }

    RecordingMessageService mMessages;
    std::unique_ptr<DeviceWriterThread> mWriter;
    std::unique_ptr<SetupComponent> mPage;
};
} // namespace

TEST_F (SetupComponentTest, EachModelShowsItsRowsWithTheirItemsAndSendsTheChosenValue)
{
    for (auto deviceModel : AllModels)
    {
        SCOPED_TRACE (getModelDisplayName (deviceModel));
        auto& page = open (deviceModel);
        const auto cases = choicesOf (deviceModel);

        // Walks through all choice rows and not just the model's own, so a row that shows up on
        // the wrong model fails too.
        for (int i = FirstChoiceRow; i < SetupRowCount; ++i)
        {
            const auto row = static_cast<SetupRow> (i);
            const auto found = std::find_if (cases.begin(), cases.end(), [row] (const ChoiceCase& c)
                                             { return c.mRow == row; });
            auto& box = page.getChoice (row);
            const bool shown = found != cases.end();
            // A box counts as shown only if it is visible and has an area; being visible with
            // empty bounds is not enough.
            EXPECT_EQ (box.isVisible() && ! box.getBounds().isEmpty(), shown) << getSetupCaption (row);
            EXPECT_EQ (page.getCaption (row).getBounds().isEmpty(), ! shown) << getSetupCaption (row);
            if (! shown)
                continue;

            EXPECT_EQ (itemsOf (box), found->mItems) << getSetupCaption (row);

            // Item k sends k - 1, under the row's own number.
            for (int k : { found->mItems.size(), 1 })
            {
                box.setSelectedId (k, juce::sendNotificationSync);
                EXPECT_EQ (pending (deviceModel, found->mParameter), k - 1) << getSetupCaption (row) << " item " << k;
                // The store must hold the new value at once, without waiting for the device to
                // report it back.
                EXPECT_EQ (getRawParameter (found->mParameter), k - 1);
            }
        }
    }
}

TEST_F (SetupComponentTest, MidiChannelAllSendsSixteenAndOneSendsZero)
{
    auto& page = open (DeviceModel::HR310);
    auto& channel = page.getChoice (SetupRow::MidiChannel);
    channel.setSelectedId (17, juce::sendNotificationSync);
    EXPECT_EQ (channel.getText(), "All");
    EXPECT_EQ (pending (DeviceModel::HR310, 55), 16);
    // The slot is written out here as 55 + 77, which checks pendingSlot against a fixed number as
    // well.
    EXPECT_EQ (mWriter->getPendingParameter (132), 16);

    channel.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (mWriter->getPendingParameter (132), 0);
}

TEST_F (SetupComponentTest, RefreshShowsTheDeviceValuesWithoutSendingThem)
{
    for (auto deviceModel : AllModels)
    {
        SCOPED_TRACE (getModelDisplayName (deviceModel));
        auto& page = open (deviceModel);
        const auto cases = choicesOf (deviceModel);

        // The last valid value of each row: Sync has four items, so raw 3 must select id 4.
        for (const auto& c : cases)
            setRaw (c.mParameter, c.mItems.size() - 1);
        page.timerCallback();

        for (const auto& c : cases)
        {
            EXPECT_EQ (page.getChoice (c.mRow).getSelectedId(), c.mItems.size()) << getSetupCaption (c.mRow);
            EXPECT_EQ (page.getChoice (c.mRow).getText(), c.mItems[c.mItems.size() - 1]);
        }
        // Showing a device value must not send it back, or each refresh would echo to the device.
        EXPECT_FALSE (mWriter->hasQueuedReports());

        // No value yet, or one beyond the items: the box shows nothing, and sends nothing.
        for (bool none : { true, false })
        {
            for (const auto& c : cases)
                setRaw (c.mParameter, none ? -1 : c.mItems.size() + 3);
            page.timerCallback();
            for (const auto& c : cases)
            {
                EXPECT_EQ (page.getChoice (c.mRow).getSelectedId(), 0) << getSetupCaption (c.mRow) << (none ? " none" : " beyond");
                EXPECT_TRUE (page.getChoice (c.mRow).getText().isEmpty());
            }
            // Gives the first row a valid value between the passes, so that its box is filled
            // again and the second pass has something to blank.
            setRaw (cases.front().mParameter, 0);
            page.timerCallback();
        }
        EXPECT_FALSE (mWriter->hasQueuedReports());

        // And back to a value.
        setRaw (cases.front().mParameter, 1);
        page.timerCallback();
        // The row was left at 0, so raw 1 moves its box from id 1 to id 2.
        EXPECT_EQ (page.getChoice (cases.front().mRow).getSelectedId(), 2);
    }
}

TEST_F (SetupComponentTest, BrightnessFollowsTheDeviceAndSendsOnTheHRFamilyOnly)
{
    // The store row differs by model, and both lie in the shifted range: 58 is sent in slot 135
    // and 90 in slot 136.
    for (auto [deviceModel, row] : { std::pair { DeviceModel::HR310, 58 }, std::pair { DeviceModel::KS640, 90 } })
    {
        SCOPED_TRACE (getModelDisplayName (deviceModel));
        auto& page = open (deviceModel);
        auto& slider = page.getBrightnessSlider();
        EXPECT_TRUE (slider.isVisible());
        EXPECT_EQ (slider.getMaximum(), 100.0);

        setRaw (row, 64);
        page.timerCallback();
        // The slider shows the raw value as it is, without the offset of one that the combo boxes
        // have.
        EXPECT_EQ (slider.getValue(), 64.0);
        EXPECT_FALSE (mWriter->hasQueuedReports());

        slider.setValue (30.0, juce::sendNotificationSync);
        EXPECT_EQ (pending (deviceModel, row), 30);
    }

    auto& pello = open (DeviceModel::Pello);
    EXPECT_FALSE (pello.getBrightnessSlider().isVisible());
    // Even a change made by code on the hidden slider must not reach the writer.
    pello.getBrightnessSlider().setValue (40.0, juce::sendNotificationSync);
    EXPECT_FALSE (mWriter->hasQueuedReports());
}

TEST_F (SetupComponentTest, LabelsShowTheDevice)
{
    const juce::String degrees = juce::String::charToString ((juce::juce_wchar) 0x00B0);

    auto& hr = open (DeviceModel::HR310, 2, 5);
    // The value comes first here, the reverse of setRaw: 45 is the number the label shows.
    setStatusValue (45, 10);
    hr.timerCallback();
    EXPECT_EQ (hr.getValueLabel (SetupRow::SerialNumber).getText(), "01001001");
    // The minor number is padded to two digits: 2 and 5 give "2.05", while 1 and 14 give "1.14".
    EXPECT_EQ (hr.getValueLabel (SetupRow::FirmwareVersion).getText(), "2.05");
    EXPECT_EQ (hr.getValueLabel (SetupRow::DeviceId).getText(), "Studio A");
    // The literal is split before the C because a hex escape takes in all hex digits that follow,
    // and C is one of them.
    EXPECT_EQ (hr.getValueLabel (SetupRow::Temperature).getText(), juce::String (juce::CharPointer_UTF8 ("45 \xc2\xb0"
                                                                                                         "C")));
    EXPECT_EQ (hr.getValueLabel (SetupRow::Temperature).getText(), "45 " + degrees + "C");

    // The temperature follows the device.
    setStatusValue (51, 10);
    hr.timerCallback();
    EXPECT_EQ (hr.getValueLabel (SetupRow::Temperature).getText(), "51 " + degrees + "C");

    auto& ks = open (DeviceModel::KS640, 1, 14);
    ks.timerCallback();
    EXPECT_EQ (ks.getValueLabel (SetupRow::FirmwareVersion).getText(), "1.14");
    EXPECT_EQ (ks.getValueLabel (SetupRow::DeviceId).getText(), "Studio A");
    EXPECT_TRUE (ks.getValueLabel (SetupRow::Temperature).getBounds().isEmpty());

    for (auto deviceModel : { DeviceModel::Pello, DeviceModel::Orlo })
    {
        auto& page = open (deviceModel, 2, 14);
        page.timerCallback();
        EXPECT_EQ (page.getValueLabel (SetupRow::FirmwareVersion).getText(), "2.14");
        EXPECT_EQ (page.getValueLabel (SetupRow::SerialNumber).getText(), "01001001");
        // These two models show neither row, so the caption must be gone along with the value.
        for (auto row : { SetupRow::DeviceId, SetupRow::Temperature })
        {
            EXPECT_TRUE (page.getValueLabel (row).getBounds().isEmpty());
            EXPECT_TRUE (page.getCaption (row).getBounds().isEmpty());
        }
    }
}

TEST_F (SetupComponentTest, EachModelHasItsOwnLayout)
{
    struct Bounds
    {
        SetupRow mRow;
        // Page coordinates. An empty mValue marks a title row, which has a caption but no control
        // beside it.
        juce::Rectangle<int> mCaption, mValue;
    };
    struct LayoutCase
    {
        DeviceModel mModel;
        int mWidth;
        juce::Rectangle<int> mQuit;
        std::vector<Bounds> mRows;
    };

    // Each rectangle is x, y, width, height, and the rows are a sample from each column. On the
    // HR-310 rows are 25 apart (164, 189, 214) and a title adds 5, so MidiTitle sits at 244. The
    // KS-640 uses steps of 20 with the same extra 5: 144, then 169.
    const LayoutCase cases[] = {
        { DeviceModel::Pello, 492, { 400, 55, 30, 13 }, { { SetupRow::SerialNumber, { 60, 74, 150, 20 }, { 225, 74, 150, 20 } }, { SetupRow::FirmwareVersion, { 60, 114, 150, 20 }, { 225, 114, 150, 20 } }, { SetupRow::MidiCC, { 60, 154, 150, 24 }, { 225, 154, 150, 24 } }, { SetupRow::SpdifFreq, { 60, 274, 150, 24 }, { 225, 274, 150, 24 } } } },
        { DeviceModel::Orlo, 492, { 400, 55, 30, 13 }, { { SetupRow::SerialNumber, { 60, 64, 150, 20 }, { 225, 64, 150, 20 } }, { SetupRow::MidiCC, { 60, 124, 150, 24 }, { 225, 124, 150, 24 } }, { SetupRow::SwitchA, { 60, 214, 150, 24 }, { 225, 214, 150, 24 } }, { SetupRow::SwitchBHold, { 60, 304, 150, 24 }, { 225, 304, 150, 24 } } } },
        { DeviceModel::HR310, 777, { 695, 50, 30, 13 }, { { SetupRow::SystemTitle, { 60, 64, 140, 20 }, {} }, { SetupRow::Temperature, { 60, 164, 140, 20 }, { 200, 164, 150, 20 } }, { SetupRow::Brightness, { 60, 189, 140, 20 }, { 200, 189, 150, 20 } }, { SetupRow::FanControl, { 60, 214, 140, 20 }, { 200, 214, 150, 20 } }, { SetupRow::MidiTitle, { 60, 244, 140, 20 }, {} }, { SetupRow::MidiChannel, { 60, 319, 140, 20 }, { 200, 319, 150, 20 } }, { SetupRow::AudioTitle, { 380, 64, 140, 20 }, {} }, { SetupRow::Sync, { 380, 214, 140, 20 }, { 520, 214, 150, 20 } }, { SetupRow::OutputFreq, { 380, 239, 140, 20 }, { 520, 239, 150, 20 } }, { SetupRow::LoadCompensation, { 380, 264, 140, 20 }, { 520, 264, 150, 20 } } } },
        { DeviceModel::KS640, 777, { 695, 50, 30, 13 }, { { SetupRow::DeviceId, { 60, 84, 140, 18 }, { 200, 84, 150, 18 } }, { SetupRow::Brightness, { 60, 144, 140, 18 }, { 200, 144, 150, 18 } }, { SetupRow::MidiTitle, { 60, 169, 140, 18 }, {} }, { SetupRow::MidiChannel, { 60, 229, 140, 18 }, { 200, 229, 150, 18 } }, { SetupRow::RoutingTitle, { 60, 254, 140, 18 }, {} }, { SetupRow::OutputModeKS, { 60, 294, 140, 18 }, { 200, 294, 150, 18 } }, { SetupRow::LatencyMode, { 380, 144, 140, 18 }, { 520, 144, 150, 18 } }, { SetupRow::Sync, { 380, 164, 140, 18 }, { 520, 164, 150, 18 } }, { SetupRow::OutputFreq, { 380, 184, 140, 18 }, { 520, 184, 150, 18 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (getModelDisplayName (c.mModel));
        auto& page = open (c.mModel);
        EXPECT_EQ (page.getWidth(), c.mWidth);
        EXPECT_EQ (page.getHeight(), 350);
        EXPECT_EQ (page.getQuitButton().getBounds(), c.mQuit);

        for (const auto& row : c.mRows)
        {
            EXPECT_EQ (page.getCaption (row.mRow).getBounds(), row.mCaption) << getSetupCaption (row.mRow);
            juce::Component* value = nullptr;
            // Picks the control that belongs to the row. Brightness has to be tested before the
            // label case, because its expected rectangle isn't empty either.
            if ((int) row.mRow >= FirstChoiceRow)
                value = &page.getChoice (row.mRow);
            else if (row.mRow == SetupRow::Brightness)
                value = &page.getBrightnessSlider();
            else if (! row.mValue.isEmpty())
                value = &page.getValueLabel (row.mRow);
            if (value != nullptr)
            {
                EXPECT_EQ (value->getBounds(), row.mValue) << getSetupCaption (row.mRow);
            }
        }
    }

    // Without a model nothing is laid out and the page has no size.
    auto& none = open (DeviceModel::None);
    EXPECT_EQ (none.getWidth(), 0);
    EXPECT_EQ (none.getHeight(), 0);
    EXPECT_TRUE (none.getQuitButton().getBounds().isEmpty());
    // A pick on a box that was never laid out must not queue anything.
    none.getChoice (SetupRow::MidiCC).setSelectedId (2, juce::sendNotificationSync);
    EXPECT_FALSE (mWriter->hasQueuedReports());
}

TEST_F (SetupComponentTest, KS640RoutingPicturesFollowTheDeviceWithinOneTick)
{
    auto& page = open (DeviceModel::KS640);
    auto& repaints = RepaintRecorder::attachTo (page);
    const juce::Rectangle<int> routing { RoutingPictureX, RoutingPictureY, 147, 46 };
    // Tells whether a single repainted area covers the whole routing picture. It takes the
    // recorded areas, so a second call without a new repaint gives false.
    const auto routingRepainted = [&]
    {
        const auto areas = repaints.takeAreas();
        return std::any_of (areas.begin(), areas.end(), [&] (const juce::Rectangle<int>& area)
                            { return area.contains (routing); });
    };
    // Paints the page, then reads which pictures it drew. It discards the recorded areas, so
    // routingRepainted has to be asked first.
    const auto painted = [&]
    {
        page.createComponentSnapshot (page.getLocalBounds());
        repaints.takeAreas(); // painting lays out the boxes' labels
        return page.getShownRoutingPictures();
    };

    // Row 83 is the input mode and row 84 the output mode; their values pick the first and last of
    // the four pictures.
    setRaw (83, 0);
    setRaw (84, 0);
    page.timerCallback();
    EXPECT_TRUE (routingRepainted());
    EXPECT_EQ (painted(), juce::StringArray ({ "routing_input_0", "routing_overlay_channels", "routing_overlay_jacks", "routing_output_0" }));

    // A tick without a change repaints nothing.
    page.timerCallback();
    // Nothing at all may be repainted here, not just nothing in the routing area.
    EXPECT_TRUE (repaints.takeAreas().isEmpty());

    // Stereo in, pan out: changed on the device, shown at the next tick.
    setRaw (83, 3);
    setRaw (84, 2);
    page.timerCallback();
    EXPECT_TRUE (routingRepainted());
    EXPECT_EQ (painted(), juce::StringArray ({ "routing_input_3", "routing_overlay_channels", "routing_overlay_jacks", "routing_output_2" }));

    // Only the output changes: the routing follows it too.
    setRaw (84, 1);
    page.timerCallback();
    EXPECT_TRUE (routingRepainted());
    EXPECT_EQ (painted()[3], "routing_output_1");

    // Values beyond the items draw the last picture of each set.
    setRaw (83, 9);
    setRaw (84, 5);
    page.timerCallback();
    EXPECT_EQ (painted(), juce::StringArray ({ "routing_input_3", "routing_overlay_channels", "routing_overlay_jacks", "routing_output_2" }));

    // A choice made on the page repaints at once.
    page.getChoice (SetupRow::InputMode).setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (routingRepainted());
    EXPECT_EQ (painted()[0], "routing_input_1");

    // A change of another row leaves the routing alone.
    setRaw (85, 2);
    page.timerCallback();
    EXPECT_FALSE (routingRepainted());

    // The other models draw no routing.
    auto& hr = open (DeviceModel::HR310);
    hr.createComponentSnapshot (hr.getLocalBounds());
    EXPECT_TRUE (hr.getShownRoutingPictures().isEmpty());
}

TEST_F (SetupComponentTest, QuitEndsTheSetupRequest)
{
    auto& page = open (DeviceModel::Orlo);
    // JUCE delivers triggerClick through the message queue, so the request ends only once messages
    // are run.
    page.getQuitButton().triggerClick();
    EXPECT_TRUE (runMessagesUntil ([]
                                   { return ! PageRequests::get().isRequested (RequestedPage::Setup); }));
}
