/*
 * Runs the reader and writer threads against a simulated device, once for each of four models, and
 * checks that both sides end up with the same data. The first test seeds the device state before
 * connecting, follows it into the central model and the raw parameter store, then sends single
 * changes in each direction over the same link. Expected store contents come from a separate
 * statement of the row transforms, applied to the same device-form values that were given to the
 * device. The other two tests cover losing the link: a device that is unplugged, and one that
 * falls silent while time runs fast. Results arrive from other threads, so nearly every check
 * polls with a deadline.
 */
#include "device/Clock.h"
#include "device/DeviceLink.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"
#include "device/ParameterStores.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/protocol/WireNumbers.h"
#include "device/sim/SimulatedDevice.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "support/DeviceThreadsFixture.h"
#include <map>

namespace
{

/** The store transforms as the program states them: inverted switches and split values. */
struct Transforms
{
    // Rows where the store holds the opposite of the device: device 0 is stored as 1, and every
    // other value as 0.
    std::vector<int> mInverted;
    std::vector<std::pair<int, int>> mSplit; // value row, on/off row
};

// Models without an entry here get empty lists, so their device values are expected in the store
// unchanged.
Transforms transformsFor (DeviceModel model)
{
    if (model == DeviceModel::HR310)
        return { { 11, 19, 22, 31, 32, 34 }, { { 13, 50 } } };
    if (model == DeviceModel::KS640)
        return { { 1, 17, 25, 28, 37, 38, 42, 58, 66, 69, 78, 79 }, { { 19, 40 }, { 60, 81 } } };
    return {};
}

/** What the edit buffer must hold for device-form values by row. */
std::map<int, int> expectedStore (DeviceModel model, const std::map<int, int>& deviceValues)
{
    const auto transforms = transformsFor (model);
    std::map<int, int> store;

    for (const auto& [row, value] : deviceValues)
    {
        const bool inverted = std::find (transforms.mInverted.begin(), transforms.mInverted.end(), row) != transforms.mInverted.end();
        // The init capture copies the row because a structured binding cannot be captured by name
        // in a lambda before C++20.
        const auto split = std::find_if (transforms.mSplit.begin(), transforms.mSplit.end(), [row = row] (auto& pair)
                                         { return pair.first == row; });

        if (inverted)
        {
            // The seeded values are all at least 1, so an inverted row is first expected as 0.
            // Only a later change to 0, such as row 19 on the HR310, shows the 1.
            store[row] = value == 0 ? 1 : 0;
        }
        else if (split != transforms.mSplit.end())
        {
            // The device packs switch and value into one number: 0 is off, and n above 0 is on
            // with value n - 1. HR310 row 13 is seeded with 42, so row 13 must hold 41 and row 50
            // must hold 1. A device 0 and a device 1 both leave 0 in the value row; only the
            // switch row tells them apart.
            store[row] = value > 0 ? value - 1 : 0;
            store[split->second] = value > 0 ? 1 : 0;
        }
        else
        {
            store[row] = value;
        }
    }
    return store;
}

// Characters of a preset name that are expected to survive the trip to the model. Longer names are
// cut, not refused.
int nameLength (DeviceModel model)
{
    return model == DeviceModel::HR310 ? 13 : model == DeviceModel::KS640 ? 15
                                                                          : 12;
}
} // namespace

/** The real reader and writer threads against a simulated device of each model. */
class ReaderEndToEnd : public DeviceThreadsFixture, public ::testing::WithParamInterface<DeviceModel>
{
protected:
    void SetUp() override
    {
        DeviceThreadsFixture::SetUp();
        plug (GetParam());
    }

    /** Distinct device-form values on every row the device holds. */
    std::map<int, int> giveDistinctValues()
    {
        std::map<int, int> values;
        // Gives 1 to 110 and never 0, so a row that was never read is not mistaken for one that
        // was, as long as the store starts at 0. Because 37 and 110 share no factor, two rows get
        // the same value only if they are a multiple of 110 apart: rows 0, 1, 2 and 3 give 1, 38,
        // 75 and 2.
        for (int row : SimulatedDeviceReports::deviceRows (GetParam()))
            values[row] = 1 + (row * 37) % 110;

        mDevice->withState ([&values] (SimulatedDeviceState& state)
                            {
                                for (const auto& [row, value] : values)
                                    SimulatedDeviceReports::setValueOfRow (state.mModel, state.mParameters, row, value);
                                // At 23 characters this is longer than the limit of every model,
                                // so the cut is exercised each time: the HR310 must show "A VERY
                                // LONG P".
                                state.mPresets[5].mName = "A VERY LONG PRESET NAME";
                                state.mManagerMode = true;
                                // The device counts its banks from 0 and the model from 1, so this
                                // is slot 7 of bank 3. It is compared only where the test goes
                                // through four banks.
                                auto& record = state.mUserBanks[2][7];
                                record.mStatus = 1;
                                record.setName ("Third bank"); });
        return values;
    }
};

TEST_P (ReaderEndToEnd, TheDeviceReachesTheModelAndTheStoresAndBack)
{
    const auto deviceModel = GetParam();
    const auto values = giveDistinctValues();
    // A copy taken after seeding and before connecting. Later comparisons use it, so changes made
    // to the device further down do not shift what is expected.
    const auto state = mDevice->getState();
    ASSERT_TRUE (connect());
    auto& central = model();

    // Device information
    ASSERT_TRUE (waitUntil ([&central]
                            { return central.mDeviceMode == DeviceMode::Normal; }));
    // Major and minor are folded into one number: 1 and 25 would give 125.
    ASSERT_TRUE (waitUntil ([&central, &state]
                            { return central.getFirmwareVersion() == state.mFirmwareMajor * 100 + state.mFirmwareMinor; }));
    EXPECT_EQ (mReader->getSerial(), state.mSerial);
    EXPECT_EQ (mReader->getName(), state.mName);
    EXPECT_NE (mReader->mFirstReportTime, 0);
    EXPECT_TRUE (central.mDataReceived);
    if (isHRFamily (deviceModel))
        EXPECT_TRUE (waitUntil ([&central]
                                { return central.mManagerModeActive == 1; }));

    // Every parameter, through the model's transforms
    const auto expected = expectedStore (deviceModel, values);
    // One wait covers the whole set and stops at the first row that differs. The loop after it
    // checks again row by row, so that a timeout names the rows that are wrong.
    const bool allArrived = waitUntil ([&expected]
                                       {
                                         for (const auto& [row, value] : expected)
                                             if (getRawParameter (row) != value)
                                                 return false;
                                         return true; });
    EXPECT_TRUE (allArrived);
    for (const auto& [row, value] : expected)
        EXPECT_EQ (getRawParameter (row), value) << "row " << row;

    // Preset names, slot 99 last
    ASSERT_TRUE (waitUntil ([this]
                            { return mReader->mNamesComplete.load(); }));
    for (int slot = 0; slot < PresetSlotCount; ++slot)
        EXPECT_EQ (central.getPresetName (slot), state.mPresets[(size_t) slot].mName.substring (0, nameLength (deviceModel))) << slot;

    // Memory lists
    const int listsShown = isPelloFamily (deviceModel) ? 5 : 2;
    ASSERT_TRUE (waitUntil ([this, listsShown]
                            {
                              // A time of 0 counts as a list that has not come yet. The count
                              // matches what is compared below: the cabinet list plus four user
                              // banks, or plus one.
                              for (int bank = 0; bank < listsShown; ++bank)
                                  if (mReader->mListTimes[bank] == 0)
                                      return false;
                              return true; }));

    const auto cabinets = central.getImpulseSlots();
    const int cabinetCount = isPelloFamily (deviceModel) ? PelloCabinetSlotCount : HRFamilyListSize;
    for (int slot = 0; slot < cabinetCount; ++slot)
    {
        SCOPED_TRACE (slot);
        const auto& shown = cabinets[(size_t) slot];
        const auto& stored = state.mCabinetSlots[(size_t) slot];
        // An unequal status ends the test here, as the remaining fields mean nothing unless both
        // sides agree that the slot is filled. Empty slots are compared by status alone.
        ASSERT_EQ (shown.mStatus, stored.mStatus);
        if (stored.mStatus == 0)
            continue;

        EXPECT_EQ (shown.getName(), stored.getName());
        EXPECT_EQ (shown.mLayoutCode, stored.mLayoutCode);
        EXPECT_EQ (shown.mCabinetFlag, stored.mCabinetFlag);
        EXPECT_EQ (shown.mInstrument, stored.mInstrument);
        // This family must also match in the first 120 bytes of the record, beyond the named
        // fields.
        if (isPelloFamily (deviceModel))
            EXPECT_EQ (std::memcmp (&shown, &stored, 120), 0);
    }

    for (int bank = 1; bank <= (isPelloFamily (deviceModel) ? 4 : 1); ++bank)
    {
        const auto shownBank = central.getUserBank (bank);
        const int size = isPelloFamily (deviceModel) ? UserBankSize : HRFamilyListSize;
        for (int slot = 0; slot < size; ++slot)
        {
            SCOPED_TRACE (juce::String (bank) + "/" + juce::String (slot));
            const auto& shown = shownBank[(size_t) slot];
            const auto& stored = state.mUserBanks[(size_t) bank - 1][(size_t) slot];
            ASSERT_EQ (shown.mStatus, stored.mStatus);
            if (stored.mStatus != 0)
                EXPECT_EQ (shown.getName(), stored.getName().substring (0, isPelloFamily (deviceModel) ? 58 : 10));
        }
    }

    // A control turned on the device reaches the store.
    const std::map<DeviceModel, std::vector<std::pair<int, int>>> deviceChanges {
        { DeviceModel::Pello, { { 19, -5 }, { 35, 3 } } },
        { DeviceModel::Orlo, { { 19, -5 } } },
        { DeviceModel::HR310, { { 53, 9 }, { 19, 0 } } },
        { DeviceModel::KS640, { { 46, 7 }, { 42, 0 }, { 90, 4 } } },
    };
    std::map<int, int> changed;
    for (const auto& [row, value] : deviceChanges.at (deviceModel))
    {
        mDevice->changeParameterOnDevice (row, value);
        changed[row] = value;
    }
    // The changes are in device form and pass through the same transforms: HR310 row 19 set to 0
    // must appear as 1 in the store, where the seeded value had left 0.
    for (const auto& [row, value] : expectedStore (deviceModel, changed))
        EXPECT_TRUE (waitUntil ([row = row, value = value]
                                { return getRawParameter (row) == value; }))
            << "row " << row;

    // A value queued by the host reaches the device.
    const std::map<DeviceModel, std::vector<std::pair<int, int>>> hostChanges {
        { DeviceModel::Pello, { { 20, -7 }, { 36, 1 } } },
        { DeviceModel::Orlo, { { 20, -7 } } },
        { DeviceModel::HR310, { { 53, 12 }, { 2, 5 } } },
        { DeviceModel::KS640, { { 46, 11 }, { 90, 6 } } },
    };
    for (const auto& [row, value] : hostChanges.at (deviceModel))
    {
        mWriter->queueParameter (row, value);
        // The device keeps its parameters by wire number, not by row, so the row has to be
        // translated before looking. None of the rows chosen above is inverted or split, which is
        // why the queued value can be compared as it is.
        const int number = WireNumbers::pendingNumberForIndex (deviceModel, row);
        EXPECT_TRUE (waitUntil ([this, number = number, value = value]
                                { return mDevice->getState().mParameters[(size_t) number] == value; }))
            << "row " << row;
    }
}

TEST_P (ReaderEndToEnd, ALostDeviceRaisesTheReconnectRequest)
{
    ASSERT_TRUE (connect());
    auto& central = model();
    ASSERT_TRUE (waitUntil ([&central]
                            { return central.mDataReceived.load(); }));
    // Cleared before the unplugging, so that a request seen afterwards can only have been raised
    // since.
    central.mReconnectRequested = false;

    mDevice->unplug();

    EXPECT_TRUE (waitUntil ([&central]
                            { return central.mReconnectRequested.load(); }));
    EXPECT_TRUE (waitUntil ([this]
                            { return ! mReader->mDeviceOpen; }));
    // Read once without waiting: the reader must already be disabled by the time it reports the
    // device as closed.
    EXPECT_FALSE (mReader->mEnabled);
}

TEST_P (ReaderEndToEnd, ASilentDeviceIsReconnectedOnlyOutsideItsLoader)
{
    // Time runs twenty times faster for the threads: 10 s of silence pass in half a second.
    auto fastClock = []
    {
        // Each call starts the fast clock again at 100000, so both rounds begin from the same
        // reading.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        Clock::setSourcesForTests ([start]
                                   { return (juce::int64) (20.0 * (juce::Time::getMillisecondCounterHiRes() - start)) + 100000; },
                                   {});
    };

    for (auto mode : { DeviceMode::Update, DeviceMode::Normal })
    {
        SCOPED_TRACE ((int) mode);
        // The previous round's link is released before the clock and the device mode change, so
        // each round connects afresh under its own mode.
        releaseDeviceLink (2000);
        Clock::resetForTests();
        mDevice->withState ([mode] (SimulatedDeviceState& state)
                            { state.mMode = mode; });
        fastClock();

        ASSERT_TRUE (connect());
        auto& central = model();
        ASSERT_TRUE (waitUntil ([&central, mode]
                                { return central.mDeviceMode == mode; }));

        // A device in normal mode keeps the link with its periodic status; a loader is
        // silent from the start and keeps it as well.
        juce::Thread::sleep (700);
        // The 700 ms slept are 14 s on the fast clock, already past the 10 s limit, so a link kept
        // here was not kept for lack of time.
        EXPECT_FALSE (central.mReconnectRequested);

        mDevice->setSilent (true);
        juce::Thread::sleep (1000);
        // The 1000 ms of silence count as 20 s. Only normal mode may ask for a reconnect; in
        // update mode the same silence must leave the flag false.
        EXPECT_EQ (central.mReconnectRequested.load(), mode == DeviceMode::Normal);
        mDevice->setSilent (false);
        // Left set, the flag would fail the next round's check that no request has been made.
        central.mReconnectRequested = false;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryModel,
                          ReaderEndToEnd,
                          ::testing::Values (DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640),
                          [] (const auto& info)
                          {
                              // The returned text becomes part of the test's name, which
                              // GoogleTest requires to be unique and free of spaces and
                              // punctuation.
                              switch (info.param)
                              {
                                  case DeviceModel::Pello:
                                      return "Pello";
                                  case DeviceModel::Orlo:
                                      return "Orlo";
                                  case DeviceModel::HR310:
                                      return "HR310";
                                  case DeviceModel::KS640:
                                      return "KS640";
                                  default:
                                      return "None";
                              }
                          });
