// One device save through the save-preset dialog per model, with the real reader and writer
// threads against a simulated device.
#include "controls/PageContext.h"
#include "data/ModelProfile.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/ParameterStores.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "editors/PresetNamesRequest.h"
#include "editors/SavePreset.h"
#include "support/DeviceThreadsFixture.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"

namespace
{
constexpr int Slot = 5;

} // namespace

class SavePresetEndToEnd : public DeviceThreadsFixture, public ::testing::WithParamInterface<DeviceModel>
{
protected:
    void SetUp() override
    {
        DeviceThreadsFixture::SetUp();
        plug (GetParam());
    }

    RecordingMessageService mMessages;
};

TEST_P (SavePresetEndToEnd, TheEditBufferReachesTheChosenSlotUnderItsNewName)
{
    const auto deviceModel = GetParam();
    auto& central = model();

    // Distinct values in the device's edit buffer (switches 0 or 1), which the dump brings into
    // the program.
    const auto presetRows = SimulatedDeviceReports::presetRows (deviceModel);
    const auto table = getModelProfile (deviceModel).mParameters;
    mDevice->withState ([&presetRows, &table] (SimulatedDeviceState& state)
                        {
                            for (int row : presetRows)
                            {
                                const bool isSwitch = juce::String (table.row (row).mUnit) == "bool";
                                SimulatedDeviceReports::setValueOfRow (state.mModel, state.mParameters, row, isSwitch ? row % 2 : 1 + (row * 7) % 50);
                            } });

    ASSERT_TRUE (connect());
    // The whole dump: names, the edit buffer's values and the cabinet list.
    ASSERT_TRUE (waitUntil ([this, &presetRows]
                            {
                                for (int row : presetRows)
                                    if (getRawParameter (row) < 0)
                                        return false;
                                return mReader->mNamesComplete && mReader->mListTimes[0] != 0; }));
    ASSERT_NE (central.getPresetName (Slot), "STAGE ONE");

    const PageContext context { central, []() -> DeviceWriter*
                                { return DeviceWriterThread::getInstance (false); },
                                []() -> DeviceReader*
                                { return DeviceReaderThread::getInstance (false); },
                                mMessages };
    const auto link = context.bindLink();
    PresetNamesRequest namesRequest (link);
    // The dialog closes itself after the save and is deleted by the message loop.
    juce::Component page;
    auto& dialog = *SavePreset::openOn (page, context, link, [&namesRequest]
                                        { namesRequest.afterSave(); });
    dialog.mPresetComboBox.setSelectedId (Slot + 1);
    dialog.mTxtPreset.setText ("stage one");
    dialog.buttonClicked (&dialog.mButtonSave);

    EXPECT_TRUE (waitUntil ([this]
                            { return mDevice->getState().mPresets[Slot].mName == "STAGE ONE"; }));
    const bool stored = waitUntil ([this, &presetRows, deviceModel]
                                   {
                                     const auto state = mDevice->getState();
                                     for (int row : presetRows)
                                         if (SimulatedDeviceReports::valueOfRow (deviceModel, state.mPresets[Slot].mValues, row)
                                             != SimulatedDeviceReports::valueOfRow (deviceModel, state.mParameters, row))
                                             return false;
                                     return true; });
    EXPECT_TRUE (stored);
    const auto state = mDevice->getState();
    for (int row : presetRows)
        EXPECT_EQ (SimulatedDeviceReports::valueOfRow (deviceModel, state.mPresets[Slot].mValues, row),
                   SimulatedDeviceReports::valueOfRow (deviceModel, state.mParameters, row))
            << "row " << row;

    // The store command follows what it stores.
    auto isSave = [] (const HidReport& report)
    { return report[1] == (int) OutReport::Command && report[2] == (int) DeviceCommand::Save; };
    ASSERT_TRUE (waitUntil ([this, &isSave]
                            {
                              const auto log = mDevice->getHostLog();
                              return std::any_of (log.begin(), log.end(), isSave); }));
    const auto log = mDevice->getHostLog();
    const auto save = std::find_if (log.begin(), log.end(), isSave);
    EXPECT_EQ ((*save)[3], isPelloFamily (deviceModel) ? Slot : 0);
    const auto name = std::find_if (log.begin(), log.end(), [] (const HidReport& report)
                                    { return report[1] == (int) OutReport::PresetName; });
    EXPECT_LT (name, save);

    // The names are asked for once the store has gone: the list shows the new name at once.
    EXPECT_TRUE (runMessagesUntil ([&central]
                                   { return central.getPresetName (Slot) == "STAGE ONE"; }));
    const auto after = mDevice->getHostLog();
    const auto lastSave = std::find_if (after.rbegin(), after.rend(), isSave);
    ASSERT_NE (lastSave, after.rend());
    EXPECT_TRUE (std::any_of (lastSave.base(), after.end(), [] (const HidReport& report)
                              { return report[1] == (int) OutReport::Command && report[2] == (int) DeviceCommand::RequestPresetNames; }))
        << "the names request follows the store";
}

INSTANTIATE_TEST_SUITE_P (EveryModel,
                          SavePresetEndToEnd,
                          ::testing::Values (DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640),
                          [] (const auto& test)
                          { return getModelDisplayName (test.param).removeCharacters ("-").toStdString(); });
