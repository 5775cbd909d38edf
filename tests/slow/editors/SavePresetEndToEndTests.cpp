// One device save through the save-preset dialog per model, with the real reader and writer
// threads against a simulated device.
#include "controls/PageContext.h"
#include "device/ModelProfile.h"
#include "device/Clock.h"
#include "device/DeviceLink.h"
#include "device/Win32USBThread.h"
#include "device/Win32USBThreadR.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "editors/SavePreset.h"
#include "support/CentralModelFixture.h"
#include "support/RecordingMessageService.h"

namespace
{
constexpr int WaitMs = 5000;
constexpr int Slot = 5;

bool waitFor (const std::function<bool()>& condition, int timeoutMs = WaitMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}
} // namespace

class SavePresetEndToEnd : public CentralModelFixture, public ::testing::WithParamInterface<DeviceModel>
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        mDevice = SimulatedDevice::create (GetParam());
        mBackend = std::make_shared<SimulatedHidBackend>();
        mBackend->addDevice (mDevice);
        HidBackend::install (mBackend);
    }

    void TearDown() override
    {
        Clock::resetForTests();
        releaseDeviceLink (3000);
        HidBackend::install (nullptr);
        CentralModelFixture::TearDown();
    }

    std::shared_ptr<SimulatedDevice> mDevice;
    std::shared_ptr<SimulatedHidBackend> mBackend;
    RecordingMessageService mMessages;
};

TEST_P (SavePresetEndToEnd, TheEditBufferReachesTheChosenSlotUnderItsNewName)
{
    const auto deviceModel = GetParam();
    auto& central = model();
    const auto info = mDevice->getInfo();
    central.setSerial (info.mSerial);
    central.setDeviceName (info.mName);
    central.mDeviceModel = deviceModel;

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

    auto* reader = Win32USBThreadR::getInstance (false);
    auto* writer = Win32USBThread::getInstance (false);
    ASSERT_NE (reader, nullptr);
    ASSERT_NE (writer, nullptr);
    reader->mEnabled = true;
    writer->mEnabled = true;
    ASSERT_TRUE (waitFor ([reader, writer]
                          { return reader->mDeviceOpen && writer->mDeviceOpen && reader->mNamesComplete; }));
    juce::Thread::sleep (200); // the rest of the dump

    juce::Component page;
    SavePreset dialog ({ central, []() -> USBThread*
                         { return Win32USBThread::getInstance (false); },
                         []() -> USBThreadR*
                         { return Win32USBThreadR::getInstance (false); },
                         mMessages });
    dialog.mPresetComboBox.setSelectedId (Slot + 1);
    dialog.mTxtPreset.setText ("stage one");
    dialog.buttonClicked (&dialog.mButtonSave);

    EXPECT_TRUE (waitFor ([this]
                          { return mDevice->getState().mPresets[Slot].mName == "STAGE ONE"; }));
    const bool stored = waitFor ([this, &presetRows, deviceModel]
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
    ASSERT_TRUE (waitFor ([this, &isSave]
                          {
                              const auto log = mDevice->getHostLog();
                              return std::any_of (log.begin(), log.end(), isSave); }));
    const auto log = mDevice->getHostLog();
    const auto save = std::find_if (log.begin(), log.end(), isSave);
    EXPECT_EQ ((*save)[3], isPelloFamily (deviceModel) ? Slot : 0);
    const auto name = std::find_if (log.begin(), log.end(), [] (const HidReport& report)
                                    { return report[1] == (int) OutReport::PresetName; });
    EXPECT_LT (name, save);
}

INSTANTIATE_TEST_SUITE_P (EveryModel,
                          SavePresetEndToEnd,
                          ::testing::Values (DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640),
                          [] (const auto& test)
                          { return getModelDisplayName (test.param).removeCharacters ("-").toStdString(); });
