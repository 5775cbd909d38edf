// A preset block sent to a device slot and read back, with the real reader and writer threads
// against the simulated HR-310 and KS-640.
#include "data/ModelProfile.h"
#include "data/PresetIdMaps.h"
#include "device/DeviceReader.h"
#include "device/ParameterStores.h"
#include "device/protocol/WireNumbers.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "support/DeviceThreadsFixture.h"
#include <random>

namespace
{
constexpr int Slot = 5;

/** A block filled from a store of random values: switches 0 or 1, the rest 0..100. */
PresetBlock randomBlock (DeviceModel model, unsigned seed)
{
    std::array<std::atomic<int>, ParameterStoreSize> store;
    for (auto& value : store)
        value = 0;

    std::mt19937 random (seed);
    const auto table = getModelProfile (model).mParameters;
    for (int row = 0; row < table.mCount; ++row)
        store[(size_t) row] = std::uniform_int_distribution<int> (0, juce::String (table.row (row).mUnit) == "bool" ? 1 : 100) (random);

    PresetBlock block;
    fillPresetBlock (block, { store.data(), model }, {}, 2, 3);
    return block;
}

/** The ids a block of the model carries for one instance, with the equaliser switch. */
std::vector<int> mappedIds (DeviceModel model, int instance)
{
    std::vector<int> ids { PresetId::EqBypass };
    if (model == DeviceModel::HR310)
    {
        const int first = instance == 0 ? 0 : 41;
        const int last = instance == 0 ? 39 : 48;
        for (int row = first; row <= last; ++row)
            if (HR310PresetIdMap[(size_t) row] >= 0)
                ids.push_back (HR310PresetIdMap[(size_t) row]);
    }
    else
    {
        for (int id : KS640PresetIdMap)
            if (id >= 0)
                ids.push_back (id);
    }
    return ids;
}
} // namespace

class PresetTransferEndToEnd : public DeviceThreadsFixture, public ::testing::WithParamInterface<DeviceModel>
{
protected:
    void SetUp() override
    {
        DeviceThreadsFixture::SetUp();
        plug (GetParam());
    }

    /** Both parts of a block for the slot have reached the device. */
    bool blockArrived (int slot) const
    {
        int parts = 0;
        for (const auto& report : mDevice->getHostLog())
            if (report[1] == (int) OutReport::ParameterBlock && report[2] == slot)
                ++parts;
        return parts >= 2;
    }
};

TEST_P (PresetTransferEndToEnd, ABlockSentToASlotComesBackWhole)
{
    const auto deviceModel = GetParam();
    ASSERT_TRUE (connect());
    ASSERT_TRUE (waitUntil ([this]
                            { return mReader->mNamesComplete.load(); }));
    auto& central = model();

    const auto sent = randomBlock (deviceModel, 77);
    mDevice->clearHostLog();
    if (deviceModel == DeviceModel::HR310)
        central.sendPresetToHR310 (sent, "test", Slot, *mWriter);
    else
        central.sendPresetToKS640 (sent, "test", Slot, *mWriter);

    ASSERT_TRUE (waitUntil ([this]
                            { return blockArrived (Slot) && mDevice->getState().mPresets[Slot].mName == "TEST"; }));

    if (deviceModel == DeviceModel::KS640)
    {
        // The routing is a set-up value of the device, not part of the slot.
        const int routing = getKS640Routing (sent);
        EXPECT_TRUE (waitUntil ([this, routing]
                                { return SimulatedDeviceReports::valueOfRow (DeviceModel::KS640, mDevice->getState().mParameters, 84) == routing; }));
    }

    mReader->mBlockReceived = false;
    mWriter->queueCommand ({ (int) DeviceCommand::RequestPreset, Slot });
    ASSERT_TRUE (waitUntil ([this]
                            { return mReader->mBlockReceived.load(); }));

    PresetBlock received;
    central.fillPresetFromReceivedParameters (received);

    for (int instance = 0; instance < 2; ++instance)
    {
        // The device keeps the equaliser's mode and switch in one value: off forgets the mode.
        const bool equaliserOn = sent.getValue (instance, PresetId::EqBypass) != 0.0f;
        for (int id : mappedIds (deviceModel, instance))
            EXPECT_EQ (received.getValue (instance, id), (id == PresetId::EqMode && ! equaliserOn) ? 0.0f : sent.getValue (instance, id))
                << "instance " << instance << ", id " << id;
    }

    if (deviceModel == DeviceModel::HR310)
        EXPECT_EQ (received.getByte (0), sent.getByte (0)); // balance
}

INSTANTIATE_TEST_SUITE_P (HRFamily,
                          PresetTransferEndToEnd,
                          ::testing::Values (DeviceModel::HR310, DeviceModel::KS640),
                          [] (const auto& info)
                          { return info.param == DeviceModel::HR310 ? std::string ("HR310") : std::string ("KS640"); });
