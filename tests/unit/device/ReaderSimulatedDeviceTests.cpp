/*
 * Drives simulated devices of several models from the host's side: raw command reports go in, and
 * the reports and state that come out are compared with expected values. Each test builds its own
 * DeviceUnderTest, sends with command() or write(), and collects the answers with received(). That
 * call drains the queue, so a test that counts reports has to empty it first of what earlier
 * writes left behind. Byte 1 of an incoming report tells its type, and the content follows from
 * byte 2. What no report shows is checked through getState(), while withState() plants values
 * beforehand.
 */
#include "data/FirmwareFiles.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/sim/SimulatedDevice.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "support/DeviceUnderTest.h"
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace
{
// Byte 3 is compared only when an argument of 0 or more is given; the default of -1 accepts
// whatever it holds. With PresetSelected and 7, bytes 1 to 3 must be the reply type, that code and
// 7.
bool isReply (const HidReport& report, ReplyCode code, int argument = -1)
{
    return report[1] == (int) InReport::Reply && report[2] == (int) code && (argument < 0 || report[3] == argument);
}

// Both bytes after the type have to match, so a progress report with other numbers does not pass
// for the end of an operation.
bool isOperationDone (const HidReport& report)
{
    return report[1] == (int) InReport::Progress && report[2] == 1 && report[3] == 3;
}

/** Edit-buffer values of the preset rows, by row. */
std::map<int, int> presetRowValues (DeviceModel model, const std::array<int, 256>& values)
{
    // Keyed by row, so a failed comparison can print the row it belongs to.
    std::map<int, int> result;
    for (int row : SimulatedDeviceReports::presetRows (model))
        result[row] = SimulatedDeviceReports::valueOfRow (model, values, row);
    return result;
}
} // namespace

TEST (ReaderSimulatedDevice, APelloAnswersItsStartUpQueries)
{
    DeviceUnderTest pello (DeviceModel::Pello);

    // The queries go out one at a time, each followed by a read, so that every count below belongs
    // to a single query.
    pello.command ({ 1 });
    auto reports = pello.received();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0][1], 11);
    EXPECT_EQ (reports[0][2], 2); // normal mode
    EXPECT_EQ (reports[0][5], 2); // firmware 2.1
    EXPECT_EQ (reports[0][6], 1);
    EXPECT_EQ (reports[0][7], 3); // the Pello

    // Every bank: its count, as many entries, and one list-ready reply naming bank 7 last.
    pello.command ({ 8, 7 });
    reports = pello.received();
    ASSERT_FALSE (reports.empty());
    EXPECT_TRUE (isReply (reports.back(), ReplyCode::ListReady, 7));
    int banks = 0;
    // Walks the reports bank by bank: a count report at i, its entries at i + 1 to i + count, the
    // next count report at i + count + 1. The condition i + 1 < size() keeps the closing
    // list-ready reply out of the walk.
    for (size_t i = 0; i + 1 < reports.size();)
    {
        ASSERT_EQ (reports[i][1], 7);
        // The count is spread over two bytes, each read as signed, and their sum is the number of
        // entries: 100 and 20 would mean 120.
        const int count = (juce::int8) reports[i][2] + (juce::int8) reports[i][3];
        // The bank number is taken from the first entry behind the count report, so the walk
        // relies on each bank having at least one entry. Banks must arrive in rising order from 0.
        const int bank = reports[i + 1][2];
        EXPECT_EQ (bank, banks);
        for (int k = 1; k <= count; ++k)
        {
            ASSERT_EQ (reports[i + (size_t) k][1], 6);
            EXPECT_EQ (reports[i + (size_t) k][2], bank);
        }
        i += (size_t) count + 1;
        ++banks;
    }
    EXPECT_EQ (banks, 5);

    pello.command ({ 9 });
    reports = pello.received();
    // One report per preset slot, numbered from 0, which makes the last one 99.
    ASSERT_EQ (reports.size(), 100u);
    EXPECT_EQ (reports.back()[2], 99);

    pello.command ({ 10 });
    EXPECT_EQ (pello.received().size(), 25u);
    pello.command ({ 11 });
    std::vector<int> setupNumbers;
    for (const auto& report : pello.received())
        setupNumbers.push_back (report[2]);
    // The numbers have gaps (27 and 31 to 34 are absent), so the whole list is compared and not
    // just its length.
    EXPECT_EQ (setupNumbers, (std::vector<int> { 25, 26, 28, 29, 30, 35, 36, 37, 38 }));
}

TEST (ReaderSimulatedDevice, APelloSendsAPresetsImpulseNameBeforeItsBlock)
{
    DeviceUnderTest pello (DeviceModel::Pello);

    // Only the first 25 of the 70 values are set; the rest stay 0. They run from -3 to 21, so the
    // test also shows that negative values survive the trip to the device and back.
    int values[70] {};
    for (int i = 0; i < 25; ++i)
        values[i] = i - 3;

    // The impulse name goes ahead of the block the host writes to slot 4.
    const auto name = juce::String::repeatedString ("N", 58);
    pello.write (buildPresetImpulseNameCommand (DeviceModel::Pello, name));
    pello.write (buildHostParameterBlock (DeviceModel::Pello, 4, 0, values));
    // Throws away whatever the two writes were answered with, so that the two reports counted
    // below can only come from command 107.
    pello.received();

    pello.command ({ 107, 4 });
    const auto reports = pello.received();
    // The order matters as much as the count: the name has to be there before the block it belongs
    // to.
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_TRUE (isReply (reports[0], ReplyCode::ImpulseName));
    EXPECT_EQ (parseReplyImpulseName (reports[0]), name);
    const auto block = parseDeviceParameterBlock (DeviceModel::Pello, reports[1]);
    ASSERT_TRUE (block.has_value());
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ (block->mValues[(size_t) i], i - 3);
}

TEST (ReaderSimulatedDevice, APelloAnswersEveryOperationWithReply13)
{
    DeviceUnderTest pello (DeviceModel::Pello);
    // Taken once, before any operation, and captured by reference in the checks. The operations
    // all run on the same device, so each check has to hold on top of what the earlier ones
    // changed.
    const auto before = pello.mDevice->getState();

    struct Operation
    {
        std::vector<int> mCommand;
        std::function<void (const SimulatedDeviceState&)> mCheck;
    };

    // The first row moves preset 2 to slot 5: old 3 lands in 2 and old 5 in 4, as the presets
    // between close the gap. The second puts preset 0 into slot 9. Command 105 with 100 then has
    // to bring all hundred names back, which proves something only because the two rows before it
    // disturbed them. The last command is checked for its reply alone.
    const std::vector<Operation> operations {
        { { 104, 2, 5, 0 }, [&before] (const SimulatedDeviceState& state)
          {
              EXPECT_EQ (state.mPresets[5].mName, before.mPresets[2].mName);
              EXPECT_EQ (state.mPresets[2].mName, before.mPresets[3].mName);
              EXPECT_EQ (state.mPresets[4].mName, before.mPresets[5].mName);
          } },
        { { 103, 0, 9, 0 }, [&before] (const SimulatedDeviceState& state)
          { EXPECT_EQ (state.mPresets[9].mName, before.mPresets[0].mName); } },
        { { 105, 100 }, [&before] (const SimulatedDeviceState& state)
          {
              for (int slot = 0; slot < 100; ++slot)
                  EXPECT_EQ (state.mPresets[(size_t) slot].mName, before.mPresets[(size_t) slot].mName);
          } },
        // The memory stays contiguous: the slots after an erased one move up.
        { { 108, 1, 0 }, [&before] (const SimulatedDeviceState& state)
          {
              EXPECT_EQ (state.mCabinetSlots[1].getName(), before.mCabinetSlots[2].getName());
              EXPECT_EQ (state.mCabinetSlots[1].mStatus, before.mCabinetSlots[2].mStatus);
          } },
        { { 109, 0, 3, 1 }, [&before] (const SimulatedDeviceState& state)
          { EXPECT_EQ (state.mUserBanks[0][3].getName(), before.mUserBanks[0][0].getName()); } },
        { { 14 }, [] (const SimulatedDeviceState&) {} },
    };

    for (const auto& operation : operations)
    {
        SCOPED_TRACE (operation.mCommand[0]);
        // The table holds plain ints for easy writing; the values are narrowed to bytes here, so
        // each has to fit into 0 to 255.
        std::vector<juce::uint8> bytes (operation.mCommand.begin(), operation.mCommand.end());
        pello.write (buildCommand (bytes.data(), (int) bytes.size()));
        const auto reports = pello.received();
        // Exactly one reply per operation; a second one would be left for nobody and count as a
        // failure here.
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_TRUE (isReply (reports[0], ReplyCode::TransferFinished));
        operation.mCheck (pello.mDevice->getState());
    }
}

TEST (ReaderSimulatedDevice, SelectingAPelloPresetReportsItsValues)
{
    DeviceUnderTest pello (DeviceModel::Pello);
    // The values 40 to 64 differ from index to index, so a report carrying the wrong parameter's
    // value would be noticed.
    pello.mDevice->withState ([] (SimulatedDeviceState& state)
                              {
                                  for (int i = 0; i < 25; ++i)
                                      state.mPresets[3].mValues[(size_t) i] = 40 + i; });

    // Parameter 28 holds the selected preset: writing 3 to it as an ordinary parameter change
    // makes the device load preset 3 and report all 25 of its values.
    pello.write (buildPendingParameterReport (DeviceModel::Pello, 28, 3));
    const auto reports = pello.received();
    ASSERT_EQ (reports.size(), 25u);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_EQ (reports[(size_t) i][2], i);
        EXPECT_EQ (reports[(size_t) i][3], 40 + i);
    }
    // The selection itself stays readable in the edit buffer, next to the values it loaded.
    EXPECT_EQ (pello.mDevice->getState().mParameters[28], 3);
}

TEST (ReaderSimulatedDevice, AnHRFamilyDumpComesInItsOrder)
{
    for (auto model : { DeviceModel::HR310, DeviceModel::KS640 })
    {
        SCOPED_TRACE ((int) model);
        DeviceUnderTest device (model);

        // The dump is one long run of reports, checked by position: two value blocks, the rows
        // outside those blocks, 100 presets, one list count, then the impulse entries. If 4 rows
        // were outside, the presets would sit at 6 to 105, the count at 106 and the first entry at
        // 107.
        device.command ({ 100, 100 });
        const auto reports = device.received();
        const auto types = device.types (reports);
        const size_t outside = SimulatedDeviceReports::rowsOutsideBlocks (model).size();
        const auto state = device.mDevice->getState();
        // Counts the occupied records of both 50-slot lists. Empty ones, with status 0, get no
        // entry in the dump, so its length depends on this number.
        int present = 0;
        for (int slot = 0; slot < 50; ++slot)
            present += (state.mCabinetSlots[(size_t) slot].mStatus != 0 ? 1 : 0) + (state.mUserBanks[0][(size_t) slot].mStatus != 0 ? 1 : 0);

        ASSERT_EQ (reports.size(), 2 + outside + 100 + 1 + (size_t) present);
        EXPECT_EQ (types[0], 2);
        EXPECT_EQ (reports[0][2], 100);
        // Byte 3 numbers the two blocks, 0 and then 1.
        EXPECT_EQ (reports[0][3], 0);
        EXPECT_EQ (reports[1][3], 1);
        for (size_t i = 2; i < 2 + outside; ++i)
            EXPECT_EQ (types[i], 1);
        EXPECT_EQ (types[2 + outside], 3);
        EXPECT_EQ (reports[2 + outside + 99][2], 99);
        EXPECT_EQ (types[2 + outside + 100], 7);
        EXPECT_EQ (*parseListCount (reports[2 + outside + 100]), present);
        EXPECT_EQ (types.back(), 6);

        // The manager-mode flag travels in the device information.
        device.command ({ 110 });
        device.command ({ 1 });
        const auto info = device.received();
        ASSERT_EQ (info.size(), 1u);
        EXPECT_EQ (info[0][16], 1);
    }
}

TEST (ReaderSimulatedDevice, HRFamilyPresetsCompareAndSolo)
{
    for (auto model : { DeviceModel::HR310, DeviceModel::KS640 })
    {
        SCOPED_TRACE ((int) model);
        DeviceUnderTest device (model);
        // These rows hold the selected preset and the compare state. Both lie 30 further on in the
        // KS640 than in the HR310.
        const int presetRow = model == DeviceModel::KS640 ? 94 : 64;
        const int compareRow = model == DeviceModel::KS640 ? 97 : 67;

        // Preset 7 is filled with 70 and the edit buffer with 20, so a value read later tells by
        // itself which of the two it came from.
        device.mDevice->withState ([model] (SimulatedDeviceState& state)
                                   {
                                       for (int row : SimulatedDeviceReports::presetRows (model))
                                       {
                                           SimulatedDeviceReports::setValueOfRow (model, state.mPresets[7].mValues, row, 70);
                                           SimulatedDeviceReports::setValueOfRow (model, state.mParameters, row, 20);
                                       } });

        // Compare plays the stored preset, then the edits again.
        device.command ({ 116, 1 });
        auto reports = device.received();
        // Two value blocks followed by the reply; the host has the new values before it hears that
        // the state changed.
        ASSERT_EQ (reports.size(), 3u);
        EXPECT_TRUE (isReply (reports[2], ReplyCode::CompareState, 1));
        // Preset 0 is still selected here and was not touched by the set-up above, so a freshly
        // made default state gives the values compare has to show.
        const auto factoryPreset = SimulatedDeviceState::makeDefault (model).mPresets[0].mValues;
        for (const auto& [row, value] : presetRowValues (model, device.mDevice->getState().mParameters))
            EXPECT_EQ (value, SimulatedDeviceReports::valueOfRow (model, factoryPreset, row)) << row; // preset 0 of a fresh device
        // Leaving compare must bring back the 20s, so the device has to keep the edits aside while
        // the stored preset plays.
        device.command ({ 116, 0 });
        reports = device.received();
        ASSERT_EQ (reports.size(), 3u);
        for (const auto& [row, value] : presetRowValues (model, device.mDevice->getState().mParameters))
            EXPECT_EQ (value, 20) << row;

        // Selecting a preset sends the new edit buffer, then the reply.
        device.command ({ 101, 7 });
        reports = device.received();
        ASSERT_EQ (reports.size(), 3u);
        EXPECT_EQ (reports[0][1], 2);
        EXPECT_EQ (reports[1][1], 2);
        EXPECT_TRUE (isReply (reports[2], ReplyCode::PresetSelected, 7));
        const auto state = device.mDevice->getState();
        for (const auto& [row, value] : presetRowValues (model, state.mParameters))
            EXPECT_EQ (value, 70) << row;
        // The edit buffer also carries the selection: its preset row now reads 7, and the compare
        // row is back at 0.
        EXPECT_EQ (SimulatedDeviceReports::valueOfRow (model, state.mParameters, presetRow), 7);
        EXPECT_EQ (SimulatedDeviceReports::valueOfRow (model, state.mParameters, compareRow), 0);

        // The hold button stores the edit buffer into the selected preset.
        device.mDevice->withState ([model] (SimulatedDeviceState& edited)
                                   { SimulatedDeviceReports::setValueOfRow (model, edited.mParameters, SimulatedDeviceReports::presetRows (model).front(), 33); });
        // Sent without any reply, so the stored preset has to be read from the state. The target
        // is preset 7 because command 101 selected it above.
        device.command ({ 117, 0 });
        EXPECT_TRUE (device.received().empty());
        EXPECT_EQ (SimulatedDeviceReports::valueOfRow (model, device.mDevice->getState().mPresets[7].mValues, SimulatedDeviceReports::presetRows (model).front()), 33);

        // Solo is answered by the KS640 only; the HR310 must stay silent instead of sending a
        // reply with another state.
        device.command ({ 119, 2 });
        reports = device.received();
        if (model == DeviceModel::KS640)
        {
            ASSERT_EQ (reports.size(), 1u);
            EXPECT_TRUE (isReply (reports[0], ReplyCode::SoloState, 2));
        }
        else
        {
            EXPECT_TRUE (reports.empty());
        }

        device.command ({ 115 });
        reports = device.received();
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_TRUE (isOperationDone (reports[0]));
    }
}

TEST (ReaderSimulatedDevice, AnHRFamilyImpulseOperationEndsWithAFreshList)
{
    DeviceUnderTest hr (DeviceModel::HR310);

    // User slot 51 (bank 1 record 1) erased: done, then a list one entry shorter, the user
    // records after it moved up.
    const auto original = hr.mDevice->getState();
    // Counts both lists, since the fresh list sent after an operation covers cabinets and user
    // impulses together.
    int present = 0;
    for (const auto& record : original.mCabinetSlots)
        present += record.mStatus != 0 ? 1 : 0;
    for (const auto& record : original.mUserBanks[0])
        present += record.mStatus != 0 ? 1 : 0;
    // Slot 51 has to be occupied, or erasing it would not shorten the list by one.
    ASSERT_NE (original.mUserBanks[0][1].mStatus, 0);

    // Slots 0 to 49 are cabinets and 50 to 99 user records, so 51 is index 1 of mUserBanks[0].
    hr.command ({ 108, 51, 1 });
    auto reports = hr.received();
    ASSERT_GE (reports.size(), 2u);
    EXPECT_TRUE (isOperationDone (reports[0]));
    EXPECT_EQ (reports[1][1], 7);
    // The done report and the count report are not entries, hence the 2 taken off. The count must
    // agree both with what was sent and with the occupied records less one.
    EXPECT_EQ (*parseListCount (reports[1]), (int) reports.size() - 2);
    EXPECT_EQ (*parseListCount (reports[1]), present - 1);
    const auto erased = hr.mDevice->getState();
    EXPECT_EQ (erased.mUserBanks[0][1].getName(), original.mUserBanks[0][2].getName());
    EXPECT_EQ (erased.mUserBanks[0][1].mStatus, original.mUserBanks[0][2].mStatus);

    // Cabinet 0 moved to slot 5: the records between move up.
    const auto before = hr.mDevice->getState();
    hr.command ({ 109, 0, 5 });
    reports = hr.received();
    EXPECT_TRUE (isOperationDone (reports[0]));
    const auto after = hr.mDevice->getState();
    EXPECT_EQ (after.mCabinetSlots[5].getName(), before.mCabinetSlots[0].getName());
    EXPECT_EQ (after.mCabinetSlots[0].getName(), before.mCabinetSlots[1].getName());

    // A move between the two lists is not taken.
    hr.command ({ 109, 2, 52 });
    reports = hr.received();
    EXPECT_EQ (hr.mDevice->getState().mCabinetSlots[2].getName(), after.mCabinetSlots[2].getName());
}

TEST (ReaderSimulatedDevice, ALoaderAnswersOnlyItsDeviceInformation)
{
    for (auto model : { DeviceModel::Pello, DeviceModel::HR310 })
    {
        DeviceUnderTest loader (model, DeviceMode::Update);
        // These three commands draw reports from a device in normal mode. They are sent together,
        // and one empty read shows that none was answered.
        loader.command ({ 100, 100 });
        loader.command ({ 9 });
        loader.command ({ 8, 7 });
        EXPECT_TRUE (loader.received().empty());

        loader.command ({ 1 });
        const auto reports = loader.received();
        ASSERT_EQ (reports.size(), 1u);
        // Byte 2 is the mode: 1 in the loader, against the 2 that the start-up test expects in
        // normal mode.
        EXPECT_EQ (reports[0][2], 1);
    }
}

TEST (ReaderSimulatedDevice, AControlTurnedOnTheDeviceIsReported)
{
    DeviceUnderTest ks (DeviceModel::KS640);
    // Changes the control on the device's own side, with no command from the host, so the reports
    // come unasked.
    ks.mDevice->changeParameterOnDevice (46, 7);
    ks.mDevice->changeParameterOnDevice (90, 4);

    const auto reports = ks.received();
    ASSERT_EQ (reports.size(), 2u);
    // Compares bytes 1 to 4. The report does not carry the row number as it is: row 46 arrives as
    // 5 with a closing 1, row 90 as 136 with a closing 0. The new value, 7 or 4, stands between
    // them.
    EXPECT_EQ (std::vector<int> (reports[0].begin() + 1, reports[0].begin() + 5), (std::vector<int> { 1, 5, 7, 1 }));
    EXPECT_EQ (std::vector<int> (reports[1].begin() + 1, reports[1].begin() + 5), (std::vector<int> { 1, 136, 4, 0 }));
}

TEST (ReaderSimulatedDevice, OnlyABlankDeviceTakesASerialAndRestartsUnderIt)
{
    DeviceUnderTest device (DeviceModel::HR310);
    const auto serial = device.mDevice->getInfo().mSerial;
    // The device already has a serial, so this write must leave it unchanged.
    device.write (buildSerialCommand (serialCharacters ("ABCD1234")));
    EXPECT_EQ (device.mDevice->getInfo().mSerial, serial);

    // Eight F characters are what the device takes for blank; with them in place the same write
    // succeeds.
    device.mDevice->withState ([] (SimulatedDeviceState& state)
                               { state.mSerial = "FFFFFFFF"; });
    device.write (buildSerialCommand (serialCharacters ("ABCD1234")));
    EXPECT_EQ (device.mDevice->getInfo().mSerial, "ABCD1234");

    HidReport report {};
    // The restart cuts off the handle opened before it: even a read without waiting says Gone. The
    // device is reached again by opening its path anew.
    EXPECT_EQ (device.mHandle->read (report.data(), 0), HidReadResult::Gone);
    EXPECT_NE (device.mBackend.open (device.mDevice->getPath()), nullptr);
}

TEST (ReaderSimulatedDevice, NewFirmwareRestartsTheDeviceWithItsVersion)
{
    constexpr int waitMs = 2000;
    auto waitForReplug = [] (const std::shared_ptr<SimulatedDevice>& device)
    {
        // Looks every 10 ms, up to 200 times. The return asks once more, so a device that comes
        // back during the last sleep still counts.
        for (int waited = 0; waited < waitMs && ! device->isPlugged(); waited += 10)
            juce::Thread::sleep (10);
        return device->isPlugged();
    };

    // An image for a Pello, version 2.07 in its masked header.
    std::vector<juce::uint8> firmware (19 + 60 + 7);
    for (size_t i = 0; i < firmware.size(); ++i)
        firmware[i] = (juce::uint8) i;
    // Header bytes are stored XORed with the mask, so the plain value is masked before it is
    // written. Byte 1 holds the model, 3 as in the Pello's device information; bytes 4 and 5 hold
    // the version, 2 and 7.
    firmware[1] = (juce::uint8) (3 ^ FirmwareHeaderMask);
    firmware[4] = (juce::uint8) (2 ^ FirmwareHeaderMask);
    firmware[5] = (juce::uint8) (7 ^ FirmwareHeaderMask);

    // Splits the 86 bytes as a real transfer does: 0 to 18 in the header report, 19 to 78 in a
    // full chunk, 79 to 85 in a short one. The lambda refers to firmware itself, so later changes
    // to the buffer would be sent too.
    auto sendPelloFirmware = [&firmware] (DeviceUnderTest& device)
    {
        device.write (buildPelloTransferHeader (0, TransferKind::PelloFirmware, (int) firmware.size(), 0, 0, firmware.data(), 19));
        device.write (buildTransferChunk (firmware.data() + 19, 60));
        device.write (buildTransferChunk (firmware.data() + 79, 7));
        device.write (buildTransferEnd());
    };

    // The Pello reports its progress and finishes, then vanishes and comes back running it.
    DeviceUnderTest pello (DeviceModel::Pello, DeviceMode::Update);
    sendPelloFirmware (pello);

    std::vector<HidReport> reports;
    HidReport report {};
    // Status reports can fall between the answers and are skipped. The size is tested before the
    // read, so the loop stops at 14 without swallowing the Gone that is expected next. The 14 are
    // 3 acknowledgements, 10 progress steps and the finish.
    while (reports.size() < 14 && pello.mHandle->read (report.data(), 1000) == HidReadResult::Report)
        if (report[1] != (int) InReport::Status)
            reports.push_back (report);

    ASSERT_EQ (reports.size(), 14u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (isReply (reports[(size_t) i], ReplyCode::TransferAck));
    for (int step = 1; step <= 10; ++step)
    {
        // The first three places belong to the acknowledgements, so step 1 is at index 3 and step
        // 10 at index 12.
        const auto progress = parseProgress (reports[(size_t) step + 2]);
        ASSERT_TRUE (progress.has_value());
        EXPECT_EQ (progress->mSubCode, 5);
        EXPECT_EQ (progress->mDone, step);
        EXPECT_EQ (progress->mTotal, 10);
    }
    EXPECT_TRUE (isReply (reports[13], ReplyCode::TransferFinished));
    EXPECT_EQ (pello.mHandle->read (report.data(), waitMs), HidReadResult::Gone);
    ASSERT_TRUE (waitForReplug (pello.mDevice));
    EXPECT_EQ (pello.mDevice->getState().mMode, DeviceMode::Normal);
    EXPECT_EQ (pello.mDevice->getState().mFirmwareMajor, 2);
    EXPECT_EQ (pello.mDevice->getState().mFirmwareMinor, 7);

    // The same image is refused by an Orlo, which stays in its loader.
    DeviceUnderTest orlo (DeviceModel::Orlo, DeviceMode::Update);
    sendPelloFirmware (orlo);
    reports = orlo.received();
    ASSERT_FALSE (reports.empty());
    EXPECT_TRUE (isReply (reports.back(), ReplyCode::TransferReset));
    EXPECT_EQ (orlo.mDevice->getState().mMode, DeviceMode::Update);

    // An HR-310 takes part A (its version in its first two bytes), then part B, and restarts.
    DeviceUnderTest hr (DeviceModel::HR310, DeviceMode::Update);
    // Here the version is written unmasked, 2 and 11, over the start of the shared buffer. This
    // has to come after both Pello transfers, which need the old contents.
    firmware[0] = 2;
    firmware[1] = 11;
    // The device restarts only after both parts, sent in this order. Each carries the same 60
    // bytes, as the version is read from part A.
    for (auto kind : { TransferKind::FirmwarePartA, TransferKind::FirmwarePartB })
    {
        hr.write (buildHRTransferHeader (kind, 60, 0, "part"));
        hr.write (buildTransferChunk (firmware.data(), 60));
        hr.write (buildTransferEnd());
    }
    // An answer has to be waiting already; without this check, the loop below would pass even if
    // the device had sent nothing.
    EXPECT_EQ (hr.mHandle->read (report.data(), 0), HidReadResult::Report);
    // Reads the remaining reports until the handle gives something else, so that the wait for the
    // replug starts after the last of them.
    while (hr.mHandle->read (report.data(), waitMs) == HidReadResult::Report)
        ;
    ASSERT_TRUE (waitForReplug (hr.mDevice));
    EXPECT_EQ (hr.mDevice->getState().mMode, DeviceMode::Normal);
    EXPECT_EQ (hr.mDevice->getState().mFirmwareMajor, 2);
    EXPECT_EQ (hr.mDevice->getState().mFirmwareMinor, 11);
}
