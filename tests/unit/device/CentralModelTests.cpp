/*
 * Checks the state the central model keeps about a connected device and about impulse files on
 * disk. Records received from the device go into a receive copy first and only show in the getters
 * after refreshList is called for that list; several tests follow that path. Others cover the
 * reset to an unknown device, reading the firmware version while another thread writes it, and the
 * folder scans, which refreshList also starts. The parameter and status stores are globals, reset
 * together with the model.
 */
#include "device/ParameterStores.h"
#include "device/QuitFlag.h"
#include "support/CentralModelFixture.h"
#include <set>
#include <thread>

using CentralModelTest = CentralModelFixture;

TEST_F (CentralModelTest, GetInstanceIsNullOnceQuitting)
{
    EXPECT_NE (CentralModel::getInstance(), nullptr);
    gQuitRequested = true;
    EXPECT_EQ (CentralModel::getInstance(), nullptr);
}

TEST_F (CentralModelTest, ResetForgetsTheDevice)
{
    auto& central = model();
    // Each of these gets a value other than its reset value, so the checks below cannot pass on
    // what was there from the start.
    central.mDeviceModel = DeviceModel::HR310;
    central.setSerial ("123");
    central.setPresetName (4, "Crunch");
    central.mDeviceVersion = DeviceVersion {}.withFirmware (2, 0);
    gParameters[3] = 9;
    gStatusValues[1] = 4;

    central.resetDeviceState();

    EXPECT_EQ (central.mDeviceModel.load(), DeviceModel::None);
    EXPECT_EQ (central.mDeviceMode.load(), DeviceMode::Unknown);
    EXPECT_TRUE (central.getSerial().isEmpty());
    EXPECT_TRUE (central.getPresetName (4).isEmpty());
    // -1 stands for not known, for the version as for the parameter and status stores, which keeps
    // it apart from a real 0.
    EXPECT_EQ (central.getFirmwareVersion(), -1);
    EXPECT_EQ (gParameters[3].load(), -1);
    EXPECT_EQ (gStatusValues[1].load(), -1);
    EXPECT_TRUE (central.mPresetTargetIsDevice);

    // Banks are numbered from 1, records within them from 0. Status 0xFF marks a record for which
    // nothing has been received.
    for (int bank = 1; bank <= UserBankCount; ++bank)
        for (auto& record : central.getUserBank (bank))
            ASSERT_EQ (record.mStatus, 0xFF);
}

TEST_F (CentralModelTest, FirmwareVersionIsReadWhole)
{
    // The reader thread turns 1.99 into 2.00 and back while the message thread reads: a major
    // and a minor taken apart would show 2.99 or 1.00.
    auto& central = model();
    const auto older = DeviceVersion {}.withFirmware (1, 99);
    const auto newer = DeviceVersion {}.withFirmware (2, 0);
    // Set before the thread starts; otherwise the loop could read the version from before the
    // first write and count it as a torn one.
    central.mDeviceVersion = older;
    std::atomic<bool> done { false };

    std::thread reader ([&]
                        {
                            // The started thread does the writing, and the test thread reads. A
                            // version reads as major * 100 + minor, so only 199 and 200 are whole
                            // values; a mixed pair would give 299 or 100.
                            for (int i = 0; i < 200000; ++i)
                                central.mDeviceVersion = (i % 2 == 0) ? newer : older;
                            done = true; });

    std::set<int> seen;
    while (! done)
        seen.insert (central.getFirmwareVersion());

    reader.join();
    seen.erase (199);
    seen.erase (200);
    // The streamed value is evaluated only when the check fails, so begin() is not dereferenced on
    // an empty set.
    EXPECT_TRUE (seen.empty()) << *seen.begin();
}

TEST_F (CentralModelTest, CabinetListMovesOnCompletion)
{
    auto& central = model();

    struct Case
    {
        DeviceModel deviceModel;
        int copied;
    };

    for (auto c : { Case { DeviceModel::HR310, 50 }, Case { DeviceModel::Pello, 32 }, Case { DeviceModel::None, 0 } })
    {
        // The reset has to come first, since it sets the model back to None.
        central.resetDeviceState();
        central.mDeviceModel = c.deviceModel;

        for (int slot = 0; slot < CabinetSlotCount; ++slot)
        {
            // Every slot is filled, whatever the model, so that copying too many would show. For
            // Pello, slots 0 to 31 must appear, while 32 and up keep status 0 and an empty name.
            ImpulseRecord record {};
            record.mStatus = 1;
            record.setName ("Cab" + juce::String (slot));
            record.mLayoutCode = 3;
            central.setReceivedImpulseSlot (slot, record);
        }

        central.refreshList (ImpulseList::Cabinets);
        auto shown = central.getImpulseSlots();
        for (int slot = 0; slot < CabinetSlotCount; ++slot)
        {
            const bool copied = slot < c.copied;
            EXPECT_EQ (shown[(size_t) slot].mStatus, copied ? 1 : 0) << slot;
            EXPECT_EQ (shown[(size_t) slot].getName(), copied ? "Cab" + juce::String (slot) : juce::String()) << slot;
        }

        // The receive copy is emptied with layout 8: a second completion shows empty slots.
        central.refreshList (ImpulseList::Cabinets);
        shown = central.getImpulseSlots();
        // With no device model nothing was moved, so there is no emptied slot to look at.
        if (c.copied > 0)
        {
            EXPECT_EQ (shown[0].mStatus, 0);
            EXPECT_EQ (shown[0].mLayoutCode, 8);
        }
    }
}

TEST_F (CentralModelTest, UserBankMovesOnCompletionAndBadIndicesAreIgnored)
{
    auto& central = model();
    central.mDeviceModel = DeviceModel::Orlo;

    UserImpulseRecord record {};
    record.mStatus = 1;
    record.setName ("A long user impulse name that is kept");
    // Record 127 of bank 2 is the one valid call; the calls after it each carry a bank, record,
    // slot or preset number out of range and must return without storing anything.
    central.setReceivedUserRecord (2, 127, record);
    central.setReceivedUserRecord (0, 0, record);
    central.setReceivedUserRecord (5, 0, record);
    central.setReceivedUserRecord (2, 128, record);
    central.setReceivedImpulseSlot (50, {});
    central.setPresetName (101, "x");

    central.refreshList (ImpulseList::UserBank2);
    EXPECT_EQ (central.getUserBank (2)[127].getName(), "A long user impulse name that is kept");
    EXPECT_EQ (central.getUserBank (1)[0].mStatus, 0xFF) << "bank 1 not refreshed";

    // Values outside the enum must be ignored; the test passes by getting through these calls.
    central.refreshList (static_cast<ImpulseList> (99));
    central.refreshList (static_cast<ImpulseList> (-1));
}

TEST_F (CentralModelTest, LocalFolderScans)
{
    auto& central = model();
    auto impulses = central.mFactoryImpulseFolder;

    // Zero-filled, so only the bytes set below differ from 0. Byte 12 comes back as mLayoutCode,
    // 13 as mCabinetFlag and 14 as mInstrument.
    juce::MemoryBlock header (225, true);
    auto* bytes = static_cast<juce::uint8*> (header.getData());
    bytes[0] = 0x11;
    bytes[1] = 0x22;
    bytes[12] = 5;
    bytes[13] = 1;
    bytes[14] = 1;

    ASSERT_TRUE (impulses.getChildFile ("TenLetters.spk").replaceWithData (header.getData(), header.getSize()));
    // Has the same bytes as TenLetters.spk, so only its name, 11 characters against 10, can keep
    // it out of the list.
    ASSERT_TRUE (impulses.getChildFile ("ElevenChars.spk").replaceWithData (header.getData(), header.getSize()));
    // Ends after byte 12, before the flag and instrument bytes. Its name is short enough, so the
    // length of the file alone excludes it.
    ASSERT_TRUE (impulses.getChildFile ("Short.spk").replaceWithData (bytes, 13)); // header cut short
    ASSERT_TRUE (impulses.getChildFile ("LOUD.WAV").create());
    ASSERT_TRUE (impulses.getChildFile ("quiet.wav").create());
    ASSERT_TRUE (impulses.getChildFile ("mine.usp").create());
    ASSERT_TRUE (impulses.getChildFile ("notes.txt").create());

    central.refreshList (ImpulseList::FactoryImpulseFolder);
    auto local = central.getLocalImpulses();
    // A header cut short cannot be previewed: left out rather than shown with made-up bytes.
    ASSERT_EQ (central.mLocalImpulseCount.load(), 1);
    ASSERT_EQ (local.size(), 1u);
    EXPECT_EQ (local[0].getName(), "TenLetters");
    EXPECT_EQ (local[0].mStatus, 1);
    EXPECT_EQ (local[0].mFileHeader[0], 0x11);
    EXPECT_EQ (local[0].mFileHeader[1], 0x22);
    EXPECT_EQ (local[0].mLayoutCode, 5);
    EXPECT_EQ (local[0].mCabinetFlag, 1);
    EXPECT_EQ (local[0].mInstrument, 1);

    // Finds files that were written under mFactoryImpulseFolder, so in this fixture both scans
    // look at the same folder.
    central.refreshList (ImpulseList::UserImpulseFolder);
    auto files = central.getUserImpulseFiles();
    // Sorted here so that the check does not depend on the order of the scan.
    files.sort (false);
    // LOUD.WAV is missing because this scan matches the case of the extension. The two files
    // listed are empty: their content plays no part in the listing.
    EXPECT_EQ (files, juce::StringArray ({ "mine.usp", "quiet.wav" }));
    EXPECT_EQ (central.mUserImpulseFileCount.load(), 2);
}
