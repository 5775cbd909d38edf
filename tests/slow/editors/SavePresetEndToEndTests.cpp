// A device save through the save-preset dialog per model, with the real reader and writer threads
// against a simulated device, on a quick link, a link slow to take each report and a link that
// stalls once: what the slot holds is what was saved.
#include "controls/PageContext.h"
#include "data/DeviceMemory.h"
#include "data/ModelProfile.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/ParameterStores.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "editors/PelloComponent.h"
#include "editors/SavePreset.h"
#include "support/DeviceThreadsFixture.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"

namespace
{
constexpr int Slot = 5;
constexpr int SlowLinkWaitMs = 60000;

struct LinkCase
{
    const char* mName;
    int mAcceptDelayMs; // every report
    int mStallMs; // once, on the first report of the save
};

/** A value of the row in device form, spread by the row number, within the row's span and a
    byte. */
int spreadValue (const ParameterTable& table, int row, int spread)
{
    const auto& description = table.row (row);
    if (juce::String (description.mUnit) == "bool")
        return row % 2;
    const int steps = juce::jmin (100, (int) (description.mMaximum - description.mMinimum));
    return (spread + row * 7) % (steps + 1);
}

const LinkCase Links[] {
    { "Quick", 0, 0 },
    { "SlowToTakeEachReport", 6, 0 },
    { "StallingOnce", 0, 50 },
};

using SaveCase = std::tuple<DeviceModel, LinkCase>;

/** The rows of the impulses a preset file names instead of sending them: the device picks them
    by the name (Pello/Orlo: cabinet and the four banks' entries; the others: cabinet and user
    impulse of each side or channel). */
bool isImpulseRow (DeviceModel model, int row)
{
    if (isPelloFamily (model))
        return row >= 8 && row <= 12;
    if (model == DeviceModel::HR310)
        return row == 1 || row == 3 || row == 40 || row == 42;
    return row == 7 || row == 9 || row == 48 || row == 50;
}

bool isCommand (const HidReport& report, DeviceCommand code)
{
    return report[1] == (int) OutReport::Command && report[2] == (int) code;
}
} // namespace

class SavePresetEndToEnd : public DeviceThreadsFixture, public ::testing::WithParamInterface<SaveCase>
{
protected:
    void SetUp() override
    {
        DeviceThreadsFixture::SetUp();
        plug (deviceModel());
    }

    DeviceModel deviceModel() const { return std::get<0> (GetParam()); }

    /** Distinct values in the device's edit buffer (switches 0 or 1), brought into the program by
        the dump, then the link as the case has it. */
    void connectWithDistinctValues()
    {
        const auto rows = SimulatedDeviceReports::presetRows (deviceModel());
        const auto table = getModelProfile (deviceModel()).mParameters;
        mDevice->withState ([&rows, &table] (SimulatedDeviceState& state)
                            {
                                for (int row : rows)
                                {
                                    SimulatedDeviceReports::setValueOfRow (state.mModel, state.mParameters, row, spreadValue (table, row, 1));
                                } });

        ASSERT_TRUE (connect());
        // The whole dump: names, the edit buffer's values and the cabinet list.
        ASSERT_TRUE (waitUntil ([this, &rows]
                                {
                                    for (int row : rows)
                                        if (getRawParameter (row) < 0)
                                            return false;
                                    return mReader->mNamesComplete && mReader->mListTimes[0] != 0; }));
        ASSERT_NE (model().getPresetName (Slot), "STAGE ONE");

        mDevice->setAcceptDelayMs (std::get<1> (GetParam()).mAcceptDelayMs);
    }

    /** The link stalls on the next report, as the case has it: called right before the user's
        action, so that the stall falls on its first report. */
    void stallAsTheCaseHasIt() { mDevice->stallNextWrite (std::get<1> (GetParam()).mStallMs); }

    /** A knob: the first preset row that is no switch and has steps to turn. */
    int knobRow() const
    {
        const auto table = getModelProfile (deviceModel()).mParameters;
        for (int row : SimulatedDeviceReports::presetRows (deviceModel()))
            if (juce::String (table.row (row).mUnit) != "bool" && table.row (row).mMaximum - table.row (row).mMinimum >= 10.0)
                return row;
        return -1;
    }

    PageContext makeContext()
    {
        return { model(), []() -> DeviceWriter*
                 { return DeviceWriterThread::getInstance (false); },
                 []() -> DeviceReader*
                 { return DeviceReaderThread::getInstance (false); },
                 mMessages };
    }

    /** Saves the edit buffer into the slot through the dialog, as a user does. */
    void saveThroughTheDialog (const PageContext& context, const PageLink& link)
    {
        // The dialog closes itself after the save and is deleted by the message loop.
        auto& dialog = *SavePreset::openOn (mPage, context, link);
        dialog.mPresetComboBox.setSelectedId (Slot + 1);
        dialog.mTxtPreset.setText ("stage one");
        dialog.buttonClicked (&dialog.mButtonSave);
    }

    /** The slot has the name and every preset value of the device's edit buffer (but those
        of the rows skip leaves out). */
    bool slotHoldsTheEditBuffer (const std::function<bool (int)>& skip = {})
    {
        const auto rows = SimulatedDeviceReports::presetRows (deviceModel());
        return waitUntil ([this, &rows, &skip]
                          {
                              const auto state = mDevice->getState();
                              if (state.mPresets[Slot].mName != "STAGE ONE")
                                  return false;
                              for (int row : rows)
                                  if ((! skip || ! skip (row))
                                      && SimulatedDeviceReports::valueOfRow (deviceModel(), state.mPresets[Slot].mValues, row)
                                             != SimulatedDeviceReports::valueOfRow (deviceModel(), state.mParameters, row))
                                      return false;
                              return true; },
                          SlowLinkWaitMs);
    }

    void expectSlotHolds (const std::array<int, 256>& values, const std::function<bool (int)>& skip = {})
    {
        const auto state = mDevice->getState();
        EXPECT_EQ (state.mPresets[Slot].mName, "STAGE ONE");
        for (int row : SimulatedDeviceReports::presetRows (deviceModel()))
        {
            if (! skip || ! skip (row))
            {
                EXPECT_EQ (SimulatedDeviceReports::valueOfRow (deviceModel(), state.mPresets[Slot].mValues, row),
                           SimulatedDeviceReports::valueOfRow (deviceModel(), values, row))
                    << "row " << row;
            }
        }
    }

    RecordingMessageService mMessages;
    juce::Component mPage;
};

TEST_P (SavePresetEndToEnd, AKnobTurnedThenSavedReachesTheSlotWithTheNewName)
{
    connectWithDistinctValues();
    auto& central = model();
    const auto context = makeContext();
    const auto link = context.bindLink();

    // A knob turned, and the save clicked at once.
    const int row = knobRow();
    ASSERT_GE (row, 0);
    const int turned = getRawParameter (row) == 0 ? 1 : getRawParameter (row) - 1;
    stallAsTheCaseHasIt();
    link.getWriter()->queueParameter (row, turned);
    saveThroughTheDialog (context, link);

    EXPECT_TRUE (slotHoldsTheEditBuffer());
    const auto state = mDevice->getState();
    EXPECT_EQ (SimulatedDeviceReports::valueOfRow (deviceModel(), state.mPresets[Slot].mValues, row), turned);
    expectSlotHolds (state.mParameters);

    // On the wire, the store follows the turned value and the name, and the names request follows
    // the store, so the list shows the new name at once.
    const auto namesAfterSave = [this]
    {
        const auto log = mDevice->getHostLog();
        const auto save = std::find_if (log.begin(), log.end(), [] (const HidReport& report)
                                        { return isCommand (report, DeviceCommand::Save); });
        return std::any_of (save, log.end(), [] (const HidReport& report)
                            { return isCommand (report, DeviceCommand::RequestPresetNames); });
    };
    ASSERT_TRUE (waitUntil (namesAfterSave, SlowLinkWaitMs));
    const auto log = mDevice->getHostLog();
    const auto save = std::find_if (log.begin(), log.end(), [] (const HidReport& report)
                                    { return isCommand (report, DeviceCommand::Save); });
    EXPECT_EQ ((*save)[3], isPelloFamily (deviceModel()) ? Slot : 0);
    EXPECT_LT (std::find_if (log.begin(), log.end(), [] (const HidReport& report)
                             { return report[1] == (int) OutReport::PresetName; }),
               save);
    EXPECT_TRUE (runMessagesUntil ([&central]
                                   { return central.getPresetName (Slot) == "STAGE ONE"; },
                                   SlowLinkWaitMs));
    EXPECT_TRUE (runPendingMessages()); // the closed dialog deletes itself
}

/** Every editor loads a preset file into the device's edit buffer, and a save right after it
    stores what the file set, whether the device stores its own edit buffer (Pello, Orlo) or
    the program sends what its store holds (HR-310, KS-640). */
class SavePresetFileEndToEnd : public SavePresetEndToEnd
{
protected:
    std::unique_ptr<EditorPage> makePage()
    {
        if (deviceModel() == DeviceModel::HR310)
            return std::make_unique<HRComponent> (makeContext());
        if (deviceModel() == DeviceModel::KS640)
            return std::make_unique<KS640Component> (makeContext());
        return std::make_unique<PelloComponent> (makeContext());
    }
};

TEST_P (SavePresetFileEndToEnd, APresetFileLoadedThenSavedReachesTheSlot)
{
    connectWithDistinctValues();
    auto& central = model();

    // A file of the values the device has now; then the device's edit buffer moves on, turned
    // on the device, and the program has the new values.
    const auto file = central.mPresetFolder.getChildFile ("Stage file.prs");
    bool written = false;
    central.saveCurrentPresetFile (file, [&written] (AtomicFile::Outcome outcome)
                                   { written = outcome == AtomicFile::Outcome::Written; });
    ASSERT_TRUE (runMessagesUntil ([&written]
                                   { return written; }));
    const auto saved = mDevice->getState().mParameters;
    const auto rows = SimulatedDeviceReports::presetRows (deviceModel());
    const auto table = getModelProfile (deviceModel()).mParameters;
    for (int row : rows)
        mDevice->changeParameterOnDevice (row, spreadValue (table, row, 3));
    ASSERT_TRUE (waitUntil ([this, &rows, &table]
                            {
                                // Split rows read back as -1 in device form.
                                for (int row : rows)
                                    if (const int stored = getDeviceParameter (row, deviceModel()); stored != -1 && stored != spreadValue (table, row, 3))
                                        return false;
                                return true; }));

    // The file chosen from the page's list of preset files.
    central.mPresetTargetIsDevice = false;
    auto page = makePage();
    page->refreshPresetList();
    auto& presets = *page->getPresetCombo();
    int index = 0;
    while (index < presets.getNumItems() && presets.getItemText (index) != "Stage file.prs")
        ++index;
    ASSERT_LT (index, presets.getNumItems());
    stallAsTheCaseHasIt();
    presets.setSelectedItemIndex (index, juce::sendNotificationSync);

    // The page's target back to the device, and the save clicked at once.
    central.mPresetTargetIsDevice = true;
    const auto context = makeContext();
    saveThroughTheDialog (context, context.bindLink());

    for (const auto& call : mMessages.getCalls())
        ADD_FAILURE() << call.mTitle << ": " << call.mText;
    // The impulse rows are not sent as values: the file names its impulses.
    const auto impulse = [this] (int row)
    { return isImpulseRow (deviceModel(), row); };
    EXPECT_TRUE (slotHoldsTheEditBuffer (impulse));
    expectSlotHolds (saved, impulse);
    EXPECT_TRUE (runPendingMessages());
}

namespace
{
std::string caseName (const ::testing::TestParamInfo<SaveCase>& test)
{
    return getModelDisplayName (std::get<0> (test.param)).removeCharacters ("-").toStdString() + "_" + std::get<1> (test.param).mName;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (EveryModelAndLink,
                          SavePresetEndToEnd,
                          ::testing::Combine (::testing::Values (DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640),
                                              ::testing::ValuesIn (Links)),
                          caseName);

INSTANTIATE_TEST_SUITE_P (EveryModelAndLink,
                          SavePresetFileEndToEnd,
                          ::testing::Combine (::testing::Values (DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640),
                                              ::testing::ValuesIn (Links)),
                          caseName);
