// Switching devices under a standing page, on the real reader and writer threads against two
// simulated devices: neither device gets anything from the page, and the device left keeps its
// state (a Pello left in back view or in preview comes back so).
#include "app/DeviceSelection.h"
#include "data/ModelProfile.h"
#include "device/ParameterStores.h"
#include "device/protocol/DeviceProtocol.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "editors/PelloComponent.h"
#include "editors/SetupComponent.h"
#include "support/LiveConnectionFixture.h"

namespace
{
// Upper limit for each wait on a connection, and for the wait until the device's values are in the
// stores.
constexpr int ConnectMs = 10000;
// Each round switches away and back, so three rounds make six switches and end on the device the
// page was made for.
constexpr int Rounds = 3;

struct SwitchCase
{
    const char* mWhat;
    // Takes precedence over mModel in makePage: when set, the page is the set-up page whatever the
    // model.
    bool mSetupPage;
    // mModel is plugged first, given the state and compared at the end; mOther is only the device
    // switched to.
    DeviceModel mModel, mOther;
    std::vector<std::pair<int, int>> mState; // rows set on the device (device form) before the page stands
};

const SwitchCase Cases[] = {
    { "Pello in back view", false, DeviceModel::Pello, DeviceModel::Orlo, { { 16, 1 }, { 19, 30 } } },
    { "Pello in preview", false, DeviceModel::Pello, DeviceModel::Orlo, { { 7, 6 }, { 16, 1 } } },
    { "Orlo in back view", false, DeviceModel::Orlo, DeviceModel::Pello, { { 16, 1 } } },
    { "HR-310", false, DeviceModel::HR310, DeviceModel::KS640, { { 7, 0 }, { 13, 2 } } },
    { "KS-640", false, DeviceModel::KS640, DeviceModel::HR310, { { 13, 0 }, { 19, 2 } } },
    { "Pello set-up", true, DeviceModel::Pello, DeviceModel::HR310, { { 38, 4 } } },
    { "KS-640 set-up", true, DeviceModel::KS640, DeviceModel::Orlo, { { 87, 4 } } },
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SwitchCase; without it a failing case would print as raw bytes.
void PrintTo (const SwitchCase& c, std::ostream* out) { *out << c.mWhat; }

/** What only a page sends: parameters, blocks, names, and its commands. */
bool isFromAPage (const HidReport& report)
{
    // Byte 1 holds the report type and, for a command, byte 2 holds its code.
    const int type = report[1];
    if (type == (int) OutReport::SetParameter || type == (int) OutReport::ParameterBlock || type == (int) OutReport::PresetName)
        return true;
    if (type != (int) OutReport::Command)
        return false;
    // Other commands, such as RequestPresetNames, do not count as a page's and may appear in the
    // logs.
    for (auto code : { DeviceCommand::SelectPreset, DeviceCommand::SetCompare, DeviceCommand::HoldStore, DeviceCommand::SetSolo, DeviceCommand::Save, DeviceCommand::PresetImpulseName })
        if (report[2] == (int) code)
            return true;
    return false;
}

class DeviceSwitchEndToEnd : public LiveConnectionFixture,
                             public ::testing::WithParamInterface<SwitchCase>
{
protected:
    // The page goes before the base fixture is torn down; left to the destructor, it would outlive
    // that teardown.
    void TearDown() override
    {
        mPage = nullptr;
        LiveConnectionFixture::TearDown();
    }

    // Picks the device by serial, then waits for the connection. If no listed entry has the
    // serial, nothing is selected and the result rests on the wait alone.
    bool switchTo (const std::shared_ptr<SimulatedDevice>& device)
    {
        for (const auto& entry : model().getDevices())
            if (entry.mSerial == device->getInfo().mSerial)
                selectDevice (model(), entry);
        return connects (device, ConnectMs);
    }

    // Pello and Orlo cases share one editor, and KS-640 is what remains after the other checks.
    std::unique_ptr<juce::Component> makePage (const SwitchCase& c)
    {
        const auto context = PageContext::forProgram (model());
        if (c.mSetupPage)
            return std::make_unique<SetupComponent> (context);
        if (isPelloFamily (c.mModel))
            return std::make_unique<PelloComponent> (context);
        if (c.mModel == DeviceModel::HR310)
            return std::make_unique<HRComponent> (context);
        return std::make_unique<KS640Component> (context);
    }

    std::unique_ptr<juce::Component> mPage;
};
} // namespace

TEST_P (DeviceSwitchEndToEnd, NeitherDeviceGetsAnythingFromAPageStandingThroughSwitches)
{
    const auto& c = GetParam();
    auto device = plug (c.mModel, 0);
    auto other = plug (c.mOther, 1);
    model();
    ASSERT_TRUE (connects (device, ConnectMs));
    for (const auto& [row, value] : c.mState)
        device->changeParameterOnDevice (row, value);
    // Taken before the page exists, so a value changed by building the page would also show in the
    // final comparison.
    const auto state = device->getState().mParameters;

    // The page stands on the device, showing its values, before the switches.
    ASSERT_TRUE (runUntil ([&c]
                           {
                               // Split rows are left out because they read back as -1 in device
                               // form and would never equal the value set.
                               for (const auto& [row, value] : c.mState)
                                   if (! getModelProfile (c.mModel).isSplitRow (row) && getDeviceParameter (row, c.mModel) != value)
                                       return false;
                               return true; },
                           ConnectMs));
    mPage = makePage (c);
    // Only this device's log restarts here; the other's is checked from the moment it was plugged
    // in.
    device->clearHostLog();

    for (int round = 0; round < Rounds; ++round)
    {
        ASSERT_TRUE (switchTo (other));
        ASSERT_TRUE (switchTo (device));
    }
    // The page's timers ran all along; the device is back and stands.
    keepConnected (device);

    for (const auto* each : { &device, &other })
        for (const auto& report : (*each)->getHostLog())
            EXPECT_FALSE (isFromAPage (report)) << "report " << (int) report[1] << " code " << (int) report[2];
    // Compares every row, not just those the case set: for "Pello in back view", row 16 must still
    // be 1 and row 19 still 30.
    EXPECT_EQ (device->getState().mParameters, state) << "the device left was changed";
}

// Test names may hold no spaces or hyphens, so these are stripped: "KS-640 set-up" becomes
// "KS640setup". Labels in Cases must stay distinct after that.
INSTANTIATE_TEST_SUITE_P (EveryPage,
                          DeviceSwitchEndToEnd,
                          ::testing::ValuesIn (Cases),
                          [] (const auto& test)
                          { return juce::String (test.param.mWhat).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });
