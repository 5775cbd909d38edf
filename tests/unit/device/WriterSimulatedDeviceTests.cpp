// What a simulated device does with the host's reports.
#include "data/ParameterBlockMap.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/protocol/HostReports.h"
#include "device/protocol/TransferFraming.h"
#include "device/protocol/WireNumbers.h"
#include "device/sim/SimulatedDevice.h"
#include "device/sim/SimulatedTransferReceiver.h"
#include "support/DeviceUnderTest.h"
#include "support/ReportBytes.h"
#include <gtest/gtest.h>

namespace
{
using Outcome = SimulatedTransferReceiver::Outcome;

// Byte i is i * 3 + 1 cut to eight bits, so byte 12 is 37. As 3 shares no factor with 256, the
// pattern repeats only after 256 bytes.
std::vector<juce::uint8> counting (int count)
{
    std::vector<juce::uint8> data ((size_t) count);
    for (int i = 0; i < count; ++i)
        data[(size_t) i] = (juce::uint8) (i * 3 + 1);
    return data;
}
} // namespace

TEST (WriterSimulatedDevice, ParametersNamesAndBlocksChangeItsState)
{
    DeviceUnderTest pello (DeviceModel::Pello);
    // Values travel as signed bytes: 0xF4 is 244, and 244 - 256 gives the -12 expected in row 3.
    pello.write (reportBytes ({ 1, 3, 0xF4 }));
    EXPECT_EQ (pello.value (3), -12);

    DeviceUnderTest hr (DeviceModel::HR310);
    // The number on the wire need not be the row: 130 lands in row 53 here, while the Pello's 3
    // above stays 3.
    hr.write (reportBytes ({ 1, 130, 17 }));
    EXPECT_EQ (hr.value (53), 17);

    DeviceUnderTest ks (DeviceModel::KS640);
    // On the KS-640 a fourth byte picks the channel. The same wire number 5 reaches row 46 with 1
    // and row 5 with 0, so the second write must leave the first value alone.
    ks.write (reportBytes ({ 1, 5, 33, 1 }));
    ks.write (reportBytes ({ 1, 5, 44, 0 }));
    EXPECT_EQ (ks.value (46), 33);
    EXPECT_EQ (ks.value (5), 44);

    // A block to a slot: HR-310 position 33 holds row 8; KS-640 channel B position 10 row 48.
    int hrValues[61] {};
    hrValues[33] = 5;
    hr.write (buildHostParameterBlock (DeviceModel::HR310, 4, 0, hrValues));
    EXPECT_EQ (hr.mDevice->getState().mPresets[4].mValues[8], 5);

    int ksValues[49] {};
    ksValues[10] = 9;
    // Destination 100 is the edit buffer, not a slot, so the value shows up among the current
    // parameters.
    ks.write (buildHostParameterBlock (DeviceModel::KS640, 100, 1, ksValues));
    EXPECT_EQ (ks.value (48), 9);
    ks.write (buildHostParameterBlock (DeviceModel::KS640, 100, 2, ksValues)); // no third channel
    ks.write (buildHostParameterBlock (DeviceModel::KS640, 101, 0, ksValues)); // no slot 101
    // Rows 5 and 46 above lie 41 apart, and row 7 lies 41 below row 48. A 9 here would mean that
    // one of the two refused blocks had been taken as channel A.
    EXPECT_EQ (ks.value (7), 0);

    // Names: a slot, or the edit buffer's, which a Pello save stores with the values.
    pello.write (buildHostPresetName (7, presetNameCharacters ("lead")));
    EXPECT_EQ (pello.mDevice->getState().mPresets[7].mName, "LEAD");
    pello.write (buildHostPresetName (100, presetNameCharacters ("crunch")));
    // Command 115 saves the edit buffer to slot 9. The temporary vector lives until the end of the
    // whole statement, so its pointer stays valid through the write.
    pello.write (buildCommand (std::vector<juce::uint8> { 115, 9 }.data(), 2));
    EXPECT_EQ (pello.mDevice->getState().mPresets[9].mName, "CRUNCH");
    // The -12 comes from the first write of this test: the save takes the current values along
    // with the name.
    EXPECT_EQ (pello.mDevice->getState().mPresets[9].mValues[3], -12);

    // One parameter, two names and one save make four; every report written to the Pello is logged
    // once.
    EXPECT_EQ (pello.mDevice->getHostLog().size(), 4u);
}

TEST (WriterSimulatedDevice, ReceivedImpulsesAreInsertedIntoMemory)
{
    DeviceUnderTest hr (DeviceModel::HR310);
    // This is a copy, so the transfer below cannot change it and the shifted slot can be compared
    // with it.
    const auto before = hr.mDevice->getState();
    // A cabinet file goes to the device as it is stored.
    constexpr int fileSize = 6100;
    auto image = counting (fileSize);

    SimulatedTransferReceiver receiver (DeviceModel::HR310);
    hr.write (buildHRTransferHeader (TransferKind::HRImpulse, fileSize, 1, "New cab"));
    for (int offset = 0; offset < fileSize; offset += 60)
        hr.write (buildTransferChunk (image.data() + offset, juce::jmin (60, fileSize - offset)));
    // 6100 bytes went out as 101 chunks of 60 and one of 40. The cabinet is checked only after
    // this end report.
    hr.write (buildTransferEnd());

    // Slot 1 takes the new cabinet; the old one moves down a slot.
    const auto after = hr.mDevice->getState();
    EXPECT_EQ (after.mCabinetSlots[1].getName(), "New cab");
    // The layout code is read from byte 12 of the image itself, which is 37 in this pattern.
    EXPECT_EQ (after.mCabinetSlots[1].mLayoutCode, image[12]);
    EXPECT_EQ (after.mCabinetSlots[2].getName(), before.mCabinetSlots[1].getName());
    ASSERT_EQ (hr.mDevice->getReceivedTransfers().size(), 1u);

    // A user slot past the last present one takes the first free one.
    hr.write (buildHRTransferHeader (TransferKind::HRImpulse, 10, 99, "User"));
    hr.write (buildTransferChunk (image.data(), 10));
    hr.write (buildTransferEnd());
    // Index 4 is the first free place because a new device starts with entries 0 to 3 of this bank
    // filled.
    EXPECT_EQ (hr.mDevice->getState().mUserBanks[0][4].getName(), "User");
}

TEST (WriterSimulatedDevice, TheReceiverRefusesMalformedTransfers)
{
    const auto data = counting (200);
    const auto name = buildTransferName ("n", 58);
    const auto chunk = buildTransferChunk (data.data(), 60);
    const auto end = buildTransferEnd();
    // Builds a header whose checksum matches the sent bytes when flip is 0. A flip of 1 inverts
    // the lowest bit of checksum byte 3, which is enough to make it wrong.
    const auto userHeader = [&] (int size, const std::vector<juce::uint8>& sent, int flip)
    {
        auto checksum = TransferFraming::userImpulseChecksum (sent.data(), (int) sent.size());
        checksum[3] ^= (juce::uint8) flip;
        return buildPelloTransferHeader (0, TransferKind::PelloUserImpulse, size, 1, 0, checksum.data(), 5);
    };

    // A user impulse is 2,688 bytes: 44 chunks of 60 and one of 48, here all cut from the same
    // bytes. Two chunks make a transfer of another size.
    std::vector<juce::uint8> impulse, twoChunks;
    // The empty second report holds the place of the header, which needs the checksum of the
    // complete impulse and is filled in by userImpulse.
    std::vector<HidReport> impulseReports { name, {} };
    for (int i = 0; i < 44; ++i)
    {
        impulse.insert (impulse.end(), data.begin(), data.begin() + 60);
        impulseReports.push_back (chunk);
    }
    impulse.insert (impulse.end(), data.begin(), data.begin() + 48);
    impulseReports.push_back (buildTransferChunk (data.data(), 48));
    impulseReports.push_back (end);
    twoChunks.insert (twoChunks.end(), data.begin(), data.begin() + 60);
    twoChunks.insert (twoChunks.end(), data.begin(), data.begin() + 60);

    const auto userImpulse = [&] (int flip)
    {
        auto reports = impulseReports;
        reports[1] = userHeader ((int) impulse.size(), impulse, flip);
        return reports;
    };
    // One outcome per report: name, header, 45 chunks and end are 48 reports, so 47
    // acknowledgements come before the last outcome.
    const auto acknowledgedThen = [&] (Outcome last)
    {
        std::vector<Outcome> outcomes (impulseReports.size() - 1, Outcome::Acknowledge);
        outcomes.push_back (last);
        return outcomes;
    };

    // A sequence of reports for a fresh receiver, with the outcome expected for each report in
    // turn.
    struct Case
    {
        const char* mLabel;
        DeviceModel mModel;
        std::vector<HidReport> mReports;
        std::vector<Outcome> mExpected;
    };

    // Some faults show at the header, such as a size of 0x7FFFFFFF or a missing name. A wrong
    // checksum or total is refused only at the end report, after every chunk was acknowledged. In
    // the long header, 55 and 61 bytes make 116 of 225, so both pieces get Continue; piece 3 then
    // arrives where 2 is due and the transfer is abandoned.
    const std::vector<Case> cases {
        { "a whole user impulse", DeviceModel::Pello, userImpulse (0), acknowledgedThen (Outcome::Complete) },
        { "a wrong checksum", DeviceModel::Pello, userImpulse (1), acknowledgedThen (Outcome::Abandon) },
        { "a user impulse of another size", DeviceModel::Pello, { name, userHeader (120, twoChunks, 0), chunk, chunk, end }, { Outcome::Acknowledge, Outcome::Acknowledge, Outcome::Acknowledge, Outcome::Acknowledge, Outcome::Abandon } },
        { "an impulse without its name", DeviceModel::Orlo, { userHeader (120, twoChunks, 0) }, { Outcome::Abandon } },
        { "a chunk or end with no transfer", DeviceModel::HR310, { chunk, end }, { Outcome::None, Outcome::None } },
        { "an end before the last byte", DeviceModel::HR310, { buildHRTransferHeader (TransferKind::HRImpulse, 100, 0, "x"), chunk, end }, { Outcome::Acknowledge, Outcome::Acknowledge, Outcome::Abandon } },
        { "more chunks than announced", DeviceModel::KS640, { buildHRTransferHeader (TransferKind::HRImpulse, 60, 0, "x"), chunk, chunk }, { Outcome::Acknowledge, Outcome::Acknowledge, Outcome::Abandon } },
        { "a size beyond the memory", DeviceModel::HR310, { buildHRTransferHeader (TransferKind::HRImpulse, 0x7FFFFFFF, 0, "x") }, { Outcome::Abandon } },
        { "a kind of the other family", DeviceModel::HR310, { buildHRTransferHeader (TransferKind::PelloFirmware, 10, 0, "x") }, { Outcome::Abandon } },
        { "a second end report", DeviceModel::HR310, { buildHRTransferHeader (TransferKind::FirmwarePartA, 60, 0, "x"), chunk, end, end }, { Outcome::Acknowledge, Outcome::Acknowledge, Outcome::Complete, Outcome::None } },
        { "a long header acknowledged once, in order",
          DeviceModel::Pello,
          { buildTransferName ("c", 10), buildPelloTransferHeader (0, TransferKind::PelloCabinet, 225, 0, 0, data.data(), 55), buildPelloHeaderContinuation (1, TransferKind::PelloCabinet, data.data(), 61), buildPelloHeaderContinuation (3, TransferKind::PelloCabinet, data.data(), 61) },
          { Outcome::Acknowledge, Outcome::Continue, Outcome::Continue, Outcome::Abandon } },
        { "a firmware header shorter than its header bytes", DeviceModel::Pello, { buildPelloTransferHeader (0, TransferKind::PelloFirmware, 18, 0, 0, data.data(), 19) }, { Outcome::Abandon } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mLabel);
        // The receiver remembers the transfer between reports, so each case needs its own, or a
        // case left unfinished would change the next.
        SimulatedTransferReceiver receiver (c.mModel);
        std::vector<Outcome> outcomes;
        for (const auto& report : c.mReports)
            outcomes.push_back (receiver.receive (report));
        EXPECT_EQ (outcomes, c.mExpected);
    }
}

TEST (WriterSimulatedDevice, AHandleNobodyReadsKeepsOnlyTheNewestReports)
{
    // The writer never reads its handle; the device must not queue for it without end.
    DeviceUnderTest device (DeviceModel::HR310);
    device.mDevice->setSilent (true); // no status in between
    // The counter needs two bytes, low one first: 4999 is sent as 135 and 19, and 19 * 256 + 135
    // gives it back.
    for (int i = 0; i < 5000; ++i)
        device.mDevice->injectReport (reportBytes ({ 127, i & 0xFF, i >> 8 }));

    int count = 0;
    HidReport report {}, last {};
    // Drains what the handle still holds; the first read that brings no report ends the loop, with
    // the newest report left in last.
    while (device.mHandle->read (report.data(), 0) == HidReadResult::Report)
    {
        last = report;
        ++count;
    }

    // The bounds are loose on purpose of the check: some reports must be dropped, yet more than
    // 1000 kept, without fixing the exact limit. The last one being 4999 shows that the old ones
    // go, not the new.
    EXPECT_LT (count, 5000);
    EXPECT_GT (count, 1000);
    EXPECT_EQ (last[2] + 256 * last[3], 4999);
}
