// Preset transfer byte work: filling a block from a store, and the device images built from a
// block or from the edit buffer.
#include "data/ModelProfile.h"
#include "data/ParameterImages.h"
#include "data/PresetFill.h"
#include "data/PresetTransferValues.h"
#include "device/ParameterStores.h"
#include "support/CentralModelFixture.h"
#include "support/FileWrites.h"
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace
{
// Image positions as the device protocol lays them out.
constexpr int HRSideBName = 60;
constexpr int HREq = 34, HRBalance = 58, HRFrontBackA = 16, HRFrontBackB = 56;
constexpr int KSEq = 20;

/** A store of its own, so tests need neither the program's stores nor a central model. */
struct LocalStore
{
    explicit LocalStore (DeviceModel model, int value = -1) : mModel (model)
    {
        for (auto& entry : mValues)
            entry = value;
    }

    /** Stores a device-form value with the model's transforms, as the reader does. */
    void storeDeviceValue (int row, int value) { ParameterTransforms::store (mValues.data(), mModel, value, row); }
    void set (int row, int value) { mValues[(size_t) row] = value; }
    StoreView view() const { return { mValues.data(), mModel }; }

    DeviceModel mModel;
    std::array<std::atomic<int>, ParameterStoreSize> mValues;
};

/** Every row of the model's table at a random value in range: switches 0 or 1, others 0..127. */
void randomise (LocalStore& store, std::mt19937& random)
{
    const auto table = getModelProfile (store.mModel).mParameters;
    for (int row = 0; row < table.mCount; ++row)
    {
        const bool isSwitch = juce::String (table.row (row).mUnit) == "bool";
        store.set (row, std::uniform_int_distribution<int> (0, isSwitch ? 1 : 127) (random));
    }
}

ImageName name (const char* text) { return imageNameFromText (text); }

template <size_t Size>
ImageName nameAt (const std::array<int, Size>& image, int position)
{
    ImageName result {};
    std::copy (image.begin() + position, image.begin() + position + ImageNameLength, result.begin());
    return result;
}

DeviceMemoryLists namedLists()
{
    DeviceMemoryLists lists;
    for (int slot = 0; slot < CabinetSlotCount; ++slot)
        lists.mImpulseSlots[(size_t) slot].setName ("Cab" + juce::String (slot));
    for (int bank = 0; bank < UserBankCount; ++bank)
        for (int record = 0; record < UserBankSize; ++record)
            lists.mUserBanks[(size_t) bank][(size_t) record].setName ("Bank" + juce::String (bank + 1) + " record " + juce::String (record) + " with a long name");
    return lists;
}

PresetBlock filled (const LocalStore& store, const DeviceMemoryLists& lists = {})
{
    PresetBlock block;
    fillPresetBlock (block, store.view(), lists, 2, 3);
    return block;
}
} // namespace

//==============================================================================
// The block sent by the transfer and the edit buffer sent by the save dialog agree on every
// parameter position: only the impulse positions (slots against names) and the HR-310's
// unmapped position 19 differ.
TEST (PresetTransfer, BlockImageAgreesWithTheEditBufferImageOfTheSameStore)
{
    std::mt19937 random (1234);

    for (int round = 0; round < 50; ++round)
    {
        LocalStore hr (DeviceModel::HR310);
        randomise (hr, random);
        const auto fromBlock = buildHR310Image (filled (hr));
        const auto fromStore = buildHR310EditBufferImage (hr.view(), {});

        for (int position = 10; position < HRSideBName; ++position)
        {
            if (position != 10 && position != 11 && position != 19 && position != 50 && position != 51)
            {
                ASSERT_EQ (fromBlock[(size_t) position], fromStore[(size_t) position]) << "HR-310 position " << position << ", round " << round;
            }
        }

        LocalStore ks (DeviceModel::KS640);
        randomise (ks, random);
        const auto blockImages = buildKS640Images (filled (ks));
        const auto storeImages = buildKS640EditBufferImages (ks.view(), {});

        for (int position = 12; position < KS640ImageSize; ++position)
        {
            ASSERT_EQ (blockImages.mChannelA[(size_t) position], storeImages.mChannelA[(size_t) position]) << "KS-640 A position " << position << ", round " << round;
            ASSERT_EQ (blockImages.mChannelB[(size_t) position], storeImages.mChannelB[(size_t) position]) << "KS-640 B position " << position << ", round " << round;
        }
    }
}

//==============================================================================
TEST (PresetTransfer, HR310ImageOfABlock)
{
    LocalStore store (DeviceModel::HR310, 0);
    store.storeDeviceValue (13, 2); // equaliser on, bass mode: switch 1, mode 1
    store.set (2, 3); // microphone A
    store.set (41, 7); // microphone B
    store.set (7, 1); // front/back A
    store.set (46, 0); // front/back B
    store.set (10, 99); // dry/wet, shared
    store.set (49, 40); // balance
    store.set (1, 4); // cabinet slot of side A
    store.set (40, 9); // and of side B
    store.set (43, 1); // side B plays user impulse 0
    store.set (11, 1); // low cut on: the device has it inverted
    auto lists = namedLists();
    auto block = filled (store, lists);

    auto image = buildHR310Image (block);
    EXPECT_EQ (nameAt (image, 0), name ("Cab4"));
    EXPECT_EQ (nameAt (image, HRSideBName), name ("Bank1 reco"));
    EXPECT_EQ (image[HREq], 2);
    EXPECT_EQ (image[13], 3);
    EXPECT_EQ (image[53], 7);
    EXPECT_EQ (image[HRFrontBackA], 1);
    EXPECT_EQ (image[HRFrontBackB], 0);
    EXPECT_EQ (image[18], 99);
    EXPECT_EQ (image[HRBalance], 40);
    EXPECT_EQ (image[10], 0); // cabinets travel by name
    EXPECT_EQ (image[42], 0); // low cut on
    for (int position : { 28, 29, 35, 36, 44 }) // the other inverted switches, all off
        EXPECT_EQ (image[(size_t) position], 1) << position;

    // Equaliser off: 0 whatever the mode.
    block.setValue (0, PresetId::EqBypass, 0);
    EXPECT_EQ (buildHR310Image (block)[HREq], 0);

    // One instance: side B takes side A's microphone, front/back and the rest of its own rows.
    block.setNormalisedValue (PresetId::InstanceCount, 1);
    image = buildHR310Image (block);
    for (auto [sideA, sideB] : { std::pair { 12, 52 }, { 13, 53 }, { 14, 54 }, { 15, 55 }, { 16, 56 }, { 17, 57 }, { 33, 59 } })
        EXPECT_EQ (image[(size_t) sideB], image[(size_t) sideA]) << sideB;
    EXPECT_EQ (nameAt (image, HRSideBName), ImageName {});

    // A mix byte with no value sends the middle balance.
    block.setByte (0, 0xFF);
    EXPECT_EQ (buildHR310Image (block)[HRBalance], 63);
}

TEST (PresetTransfer, HR310OlderLayoutsSendOneInstanceWithFrontBackAsStored)
{
    PresetBlock block;
    block.reset (DeviceModel::HR310, 2, 3);
    block.setNormalisedValue (PresetId::InstanceCount, 2);
    block.setValue (0, PresetId::Microphone, 2);
    block.setValue (1, PresetId::Microphone, 5);
    block.setValue (0, PresetId::FrontBack, 1); // stored as 0

    const auto current = buildHR310Image (block);
    EXPECT_EQ (current[13], 2);
    EXPECT_EQ (current[53], 5);
    EXPECT_EQ (current[HRFrontBackA], 1);

    // Layout 3 reads two bytes lower; put the same values there.
    PresetBlock legacy;
    legacy.reset (DeviceModel::HR310, 2, 3);
    legacy.mLayoutVersion = 2;
    legacy.setByte (1 + PresetId::InstanceCount, 2);
    legacy.setByte (1 + PresetId::Microphone, 2);
    legacy.setByte (1 + PresetId::Microphone + PresetInstanceSize, 5);
    legacy.setByte (1 + PresetId::FrontBack, 0);

    const auto older = buildHR310Image (legacy);
    EXPECT_EQ (older[13], 2);
    EXPECT_EQ (older[53], 2); // side B from instance 0
    EXPECT_EQ (older[HRFrontBackA], 0); // not inverted
    EXPECT_EQ (older[HRFrontBackB], 0);
}

TEST (PresetTransfer, KS640ImagesOfABlock)
{
    LocalStore store (DeviceModel::KS640, 0);
    store.storeDeviceValue (19, 2); // channel A equaliser on, mode 1
    store.storeDeviceValue (60, 0); // channel B off
    for (int channel = 0; channel < 2; ++channel)
    {
        const int offset = 41 * channel;
        store.set (offset + 16, 10 + channel); // dry/wet
        store.set (offset + 39, channel); // mute
        store.set (offset + 33, 20 + channel); // compressor make-up
        store.set (offset + 7, 3 + channel); // cabinet slot
    }
    store.set (84, 1); // routing
    auto block = filled (store, namedLists());

    auto images = buildKS640Images (block);
    EXPECT_EQ (images.mChannelA[KSEq], 2);
    EXPECT_EQ (images.mChannelB[KSEq], 0);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& image = channel == 0 ? images.mChannelA : images.mChannelB;
        EXPECT_EQ (image[19], 10 + channel);
        EXPECT_EQ (image[40], channel);
        EXPECT_EQ (image[34], 20 + channel);
        EXPECT_EQ (image[10], 0);
        EXPECT_EQ (nameAt (image, 0), name (channel == 0 ? "Cab3" : "Cab4"));
        for (int position : { 26, 29, 38, 39, 41, 47 }) // inverted switches, all off
            EXPECT_EQ (image[(size_t) position], 1) << position;
        EXPECT_EQ (image[16], 0); // front/back as the store has it: the block's own inversion undone
    }
    EXPECT_EQ (getKS640Routing (block), 1);

    // One instance: channel B is channel A, name included.
    block.setNormalisedValue (PresetId::InstanceCount, 1);
    images = buildKS640Images (block);
    EXPECT_EQ (images.mChannelB, images.mChannelA);

    // A routing byte with no value sends routing 2; older layouts read it from the product byte.
    block.setByte (3, 0xFF);
    EXPECT_EQ (getKS640Routing (block), 2);
    block.mLayoutVersion = 3;
    EXPECT_EQ (getKS640Routing (block), 2); // the KS-640's product byte
}

//==============================================================================
TEST (PresetTransfer, FillWithoutAModelSavesNoInstances)
{
    TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("none.prs");

    LocalStore store (DeviceModel::None, 5);
    const auto block = filled (store);
    EXPECT_EQ (block.getByte (1), 0xFF); // product
    EXPECT_EQ (block.getByte (6), 0xFF); // instance count
    ASSERT_TRUE (writePresetFile (block, file));
    EXPECT_FALSE (file.loadFileAsString().contains ("<INSTANCE "));
}

TEST (PresetTransfer, FillStoresEqualiserRoutingAndBalanceAsTheBlockKeepsThem)
{
    LocalStore hr (DeviceModel::HR310, -1);
    hr.storeDeviceValue (13, 2);
    auto block = filled (hr);
    EXPECT_EQ (block.getValue (0, PresetId::EqMode), 1.0f);
    EXPECT_EQ (block.getValue (0, PresetId::EqBypass), 1.0f);
    EXPECT_EQ (block.getValue (1, PresetId::EqBypass), 1.0f);
    EXPECT_EQ (block.getNormalisedValue (PresetId::InstanceCount), 2.0f);
    EXPECT_EQ (block.getByte (0), 0xFF); // balance never sent

    // A routing the device never sent is truncated to 0, not kept as "no value".
    LocalStore ks (DeviceModel::KS640, -1);
    EXPECT_EQ (filled (ks).getByte (3), 0);
    ks.set (84, 1);
    EXPECT_EQ (filled (ks).getByte (3), 1);
}

TEST (PresetTransfer, FillNamesInstancesOnlyFromSlotsInsideTheLists)
{
    const auto lists = namedLists();
    struct Case
    {
        DeviceModel model;
        int mode, slot, record; // the store rows of instance 0
        const char* expected;
    };
    const Case cases[] = {
        { DeviceModel::Pello, 0, 12, 0, "Cab12" },
        { DeviceModel::Pello, 0, 32, 0, "" }, // the Pello has 32 cabinet slots
        { DeviceModel::Pello, 0, -1, 0, "" },
        { DeviceModel::Pello, 2, 0, 127, "Bank2 record 127 with a long name" },
        { DeviceModel::Pello, 2, 0, 128, "" },
        { DeviceModel::Pello, 5, 0, 3, "" }, // preview modes name nothing
        { DeviceModel::Pello, 6, 0, 3, "" },
        { DeviceModel::Pello, -1, 0, 3, "" },
        { DeviceModel::HR310, 0, 49, 0, "Cab49" },
        { DeviceModel::HR310, 0, 50, 0, "" },
        { DeviceModel::HR310, 0, 127, 0, "" },
        { DeviceModel::HR310, 1, 0, 7, "Bank1 reco" },
        { DeviceModel::HR310, 1, 0, 50, "" },
        { DeviceModel::HR310, 1, 0, -1, "" },
        { DeviceModel::KS640, 0, 3, 0, "Cab3" },
        { DeviceModel::KS640, 1, 0, 9, "Bank1 reco" },
        { DeviceModel::KS640, 1, 0, 127, "" },
    };

    for (const auto& c : cases)
    {
        LocalStore store (c.model, 0);
        if (isPelloFamily (c.model))
        {
            store.set (7, c.mode);
            store.set (8, c.slot);
            if (c.mode >= 1 && c.mode <= 4)
                store.set (8 + c.mode, c.record);
        }
        else
        {
            const bool hr = c.model == DeviceModel::HR310;
            store.set (hr ? 4 : 10, c.mode);
            store.set (hr ? 1 : 7, c.slot);
            store.set (hr ? 3 : 9, c.record);
        }

        int mode = 0;
        EXPECT_EQ (filled (store, lists).getInstanceName (0, mode), c.expected) << getModelDisplayName (c.model) << " mode " << c.mode << " slot " << c.slot << " record " << c.record;
        EXPECT_EQ (mode, c.mode);
    }
}

TEST (PresetTransfer, EditBufferImagesNameTheCabinetSlotsOfBothSides)
{
    const auto lists = namedLists();
    LocalStore hr (DeviceModel::HR310, 0);
    hr.set (1, 6);
    hr.set (40, 77); // outside the list: no name
    const auto image = buildHR310EditBufferImage (hr.view(), lists.mImpulseSlots);
    EXPECT_EQ (nameAt (image, 0), name ("Cab6"));
    EXPECT_EQ (nameAt (image, HRSideBName), ImageName {});
    EXPECT_EQ (image[10], 6); // the edit buffer sends its slots

    LocalStore ks (DeviceModel::KS640, -1);
    ks.set (7, -1);
    ks.set (48, 2);
    const auto images = buildKS640EditBufferImages (ks.view(), lists.mImpulseSlots);
    EXPECT_EQ (nameAt (images.mChannelA, 0), ImageName {});
    EXPECT_EQ (nameAt (images.mChannelB, 0), name ("Cab2"));
}

TEST (PresetTransfer, WhatABlockSetsOnTheDeviceLeavesTheImpulseRowsOut)
{
    // Ids and rows as the model tables give them; device form: the HR-310's and KS-640's power-
    // amp switch inverted, the HR-310's equaliser sent as mode + 1 while it is on.
    constexpr int AmpSwitch = 10, Distance = 274, EqSwitch = 282, EqMode = 283;
    struct Case
    {
        DeviceModel mModel;
        std::map<int, int> mExpected; // row -> device value
        std::vector<int> mImpulseRows;
    };
    const Case cases[] = {
        { DeviceModel::Pello, { { 0, 1 }, { 14, 100 } }, { 8, 9, 10, 11, 12 } },
        { DeviceModel::HR310, { { 34, 0 }, { 5, 100 }, { 44, 38 }, { 13, 2 } }, { 1, 3, 40, 42 } },
        { DeviceModel::KS640, { { 1, 0 }, { 42, 0 }, { 11, 100 }, { 52, 38 } }, { 7, 9, 48, 50 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.mModel);
        PresetBlock block;
        block.reset (c.mModel, 2, 3);
        block.setByte (3 + PresetId::InstanceCount, 2);
        for (int instance = 0; instance < 2; ++instance)
        {
            block.setByte (3 + AmpSwitch + 1322 * instance, 1);
            block.setByte (3 + Distance + 1322 * instance, instance == 0 ? 100 : 38);
            block.setByte (3 + EqSwitch + 1322 * instance, 1);
            block.setByte (3 + EqMode + 1322 * instance, 1);
        }

        const auto transfer = getPresetTransferValues (block, c.mModel);
        const auto fromBlock = transfer.valuesFromBlock();
        std::map<int, int> set;
        for (const auto& value : fromBlock)
            set[value.mRow] = value.mValue;

        for (const auto& [row, value] : c.mExpected)
        {
            ASSERT_EQ (set.count (row), 1u) << "row " << row;
            EXPECT_EQ (set[row], value) << "row " << row;
        }
        for (int row : c.mImpulseRows)
        {
            EXPECT_EQ (set.count (row), 0u) << "row " << row;
            // The transfer itself sends them, as 0.
            EXPECT_TRUE (std::any_of (transfer.mValues.begin(), transfer.mValues.end(), [row] (const PresetSentValue& value)
                                      { return value.mRow == row && value.mValue == 0; }))
                << "row " << row;
        }
        // Everything else the transfer sends is the block's.
        EXPECT_EQ (fromBlock.size() + c.mImpulseRows.size(), transfer.mValues.size());
    }
}
