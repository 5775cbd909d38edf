// The byte layouts of the reports, written out from the protocol tables by hand.
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/protocol/TransferFraming.h"
#include "device/protocol/WireNumbers.h"
#include "support/ReportBytes.h"
#include <gtest/gtest.h>
#include <numeric>

namespace
{
// The text is laid over a copy of the report without its closing zero. Nothing is cut here, so
// offset plus length must stay inside the report.
HidReport withText (HidReport report, int offset, const char* text)
{
    for (int i = 0; text[i] != 0; ++i)
        report[(size_t) (offset + i)] = (juce::uint8) text[i];
    return report;
}

// Each byte equals its index plus start, so a wrong offset shows up as a wrong number.
std::vector<juce::uint8> counting (int count, int start = 0)
{
    std::vector<juce::uint8> data ((size_t) count);
    for (int i = 0; i < count; ++i)
        data[(size_t) i] = (juce::uint8) (start + i);
    return data;
}

struct HostReportCase
{
    const char* mName;
    HidReport mBuilt;
    HidReport mExpected;
};
} // namespace

// reportBytes puts its first number at byte 1 and leaves byte 0 at 0. The type is therefore byte
// 1, and in { 2, 7, 1 } the values would follow from byte 4.
TEST (ProtocolHostReports, EveryHostReportTypeHasTheTableLayout)
{
    // Entries not listed are 0, like the rest of an expected report, so three numbers can stand
    // for all 61 values.
    const int hrValues[61] = { 1, 2, 3 };
    const int secondPart[9] = { 9, 8, 7, 6, 5, 4, 3, 2, 1 };
    int pelloValues[25];
    std::iota (std::begin (pelloValues), std::end (pelloValues), 0);
    // Index 2 comes out at byte 5 of the Pello block, as 256 - 12 = 244, or 0xF4.
    pelloValues[2] = -12;
    int ksValues[49] {};
    // Only the last value is set, which fixes the end of the block: values 0 to 48 fill bytes 4 to
    // 52.
    ksValues[48] = 127;

    // These are 19 header bytes plus one full chunk of 60. The header takes only the first 19,
    // while its size field carries all 79.
    const auto firmware = counting (19 + 60);
    const auto header = counting (64);
    const std::vector<juce::uint8> abc { 97, 98, 99 };

    auto ks640Block = reportBytes ({ 2, 7, 1 });
    ks640Block[52] = 127;

    // The parameter cases take two steps. pendingNumberForIndex turns a store row into one number,
    // and the report builder turns that into the wire number plus, on the KS-640, a channel byte.
    // Row 46 is 41 + 5, so it leaves as number 5 on channel 1. The number also selects the report
    // type: on a Pello, 3 gives type 1 and 105 a command of type 4, and 126 gives the
    // acknowledgement with its own type.
    const std::vector<HostReportCase> cases {
        { "HR-310 row 53 goes out as number 130",
          buildPendingParameterReport (DeviceModel::HR310, WireNumbers::pendingNumberForIndex (DeviceModel::HR310, 53), 17),
          reportBytes ({ 1, 130, 17 }) },
        { "KS-640 channel B row 46 is number 5 on channel 1",
          buildPendingParameterReport (DeviceModel::KS640, WireNumbers::pendingNumberForIndex (DeviceModel::KS640, 46), 33),
          reportBytes ({ 1, 5, 33, 1 }) },
        { "KS-640 row 90 is number 136 on channel 0",
          buildPendingParameterReport (DeviceModel::KS640, WireNumbers::pendingNumberForIndex (DeviceModel::KS640, 90), 4),
          reportBytes ({ 1, 136, 4, 0 }) },
        { "a Pello value of -12 goes out as 0xF4", buildPendingParameterReport (DeviceModel::Pello, 3, -12), reportBytes ({ 1, 3, 0xF4 }) },
        { "a value under number 105 is a command", buildPendingParameterReport (DeviceModel::Pello, 105, 2), reportBytes ({ 4, 105, 2 }) },
        { "the acknowledgement", buildPendingParameterReport (DeviceModel::HR310, 126, 6), reportBytes ({ 126, 126, 6 }) },
        { "a command with its arguments", buildCommand (std::vector<juce::uint8> { 8, 7 }.data(), 2), reportBytes ({ 4, 8, 7 }) },
        { "Pello block: target, 25 values from byte 3",
          buildHostParameterBlock (DeviceModel::Pello, 100, 0, pelloValues),
          reportBytes ({ 2, 100, 0, 1, 0xF4, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 }) },
        { "HR-310 block part 0", buildHostParameterBlock (DeviceModel::HR310, 12, 0, hrValues), reportBytes ({ 2, 12, 0, 1, 2, 3 }) },
        { "HR-310 block part 1 carries 9 values",
          buildHostParameterBlock (DeviceModel::HR310, 12, 1, secondPart),
          reportBytes ({ 2, 12, 1, 9, 8, 7, 6, 5, 4, 3, 2, 1 }) },
        { "KS-640 channel B block, 49 values to byte 52", buildHostParameterBlock (DeviceModel::KS640, 7, 1, ksValues), ks640Block },
        { "preset name: upper case, cut to 16, zero at 19",
          buildHostPresetName (4, presetNameCharacters ("clean tone with a long name")),
          withText (reportBytes ({ 3, 4 }), 3, "CLEAN TONE WITH ") },
        { "a short preset name is zero padded", buildHostPresetName (0, presetNameCharacters ("Ab")), withText (reportBytes ({ 3, 0 }), 3, "AB") },
        { "serial, last character first", buildSerialCommand (serialCharacters ("AB12CD34")), withText (reportBytes ({ 4, 114 }), 3, "43DC21BA") },
        { "a short serial leaves the first bytes 0", buildSerialCommand (serialCharacters ("AB")), withText (reportBytes ({ 4, 114 }), 9, "BA") },
        { "Pello request: three arguments", buildRequest (DeviceModel::Pello, 103, { 5, 9, 2 }), reportBytes ({ 4, 103, 5, 9, 2 }) },
        { "HR-310 request: two arguments", buildRequest (DeviceModel::HR310, 109, { 57, 50, 1 }), reportBytes ({ 4, 109, 57, 50 }) },
        { "preset impulse name, 10 bytes on an HR-310",
          buildPresetImpulseNameCommand (DeviceModel::HR310, "Greenback 4x12"),
          withText (reportBytes ({ 4, 15 }), 3, "Greenback ") },
        { "transfer name of a cabinet: 10 bytes", buildTransferName ("My Cabinet Number Two", 10), withText (reportBytes ({ 113, 0 }), 3, "My Cabinet") },
        { "Pello firmware header: data bytes 0..18 from byte 10",
          buildPelloTransferHeader (0, TransferKind::PelloFirmware, 79, 0, 0, firmware.data(), 19),
          reportBytes ({ 110, 0, 4, 0, 0, 0, 79, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 }) },
        { "user impulse header: the checksum of \"abc\"",
          buildPelloTransferHeader (0, TransferKind::PelloUserImpulse, 3, 2, 17, TransferFraming::userImpulseChecksum (abc.data(), 3).data(), 5),
          reportBytes ({ 110, 0, 6, 0, 0, 0, 3, 2, 17, 0, 6, 38, 74, 118 }) },
        { "a header continuation: sequence, kind, bytes from 4",
          buildPelloHeaderContinuation (2, TransferKind::PelloCabinet, header.data(), 3),
          reportBytes ({ 110, 2, 5, 0, 1, 2 }) },
        { "HR-310 header: kind, big-endian size, slot, name",
          buildHRTransferHeader (TransferKind::HRImpulse, 0x01020304, 51, "Vintage 30 Closed"),
          withText (reportBytes ({ 110, 3, 1, 2, 3, 4, 51 }), 8, "Vintage 30") },
        { "a chunk carries its bytes from byte 2", buildTransferChunk (header.data(), 3), reportBytes ({ 111, 0, 1, 2 }) },
        { "the end report", buildTransferEnd(), reportBytes ({ 112 }) },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.mName);
        EXPECT_EQ (testCase.mBuilt, testCase.mExpected);
    }
}

TEST (ProtocolHostReports, AChunkNeverCarriesMoreThanSixtyBytes)
{
    // The data counts from 1, so byte 61 holds the 60th value and a 61st would show as nonzero at
    // byte 62. The other four bytes of the 64 asked for are dropped, so longer data has to be
    // divided before it gets here.
    const auto data = counting (64, 1);
    const auto chunk = buildTransferChunk (data.data(), 64);
    EXPECT_EQ (chunk[61], 60);
    EXPECT_EQ (chunk[62], 0);
}

TEST (ProtocolHostReports, NamesKeepTheirCharactersAsLowBytesOrUtf8)
{
    // A preset name sends each character's low 8 bits (U+0141 becomes 0x41); a transfer name
    // its UTF-8 bytes.
    const auto preset = buildHostPresetName (1, presetNameCharacters (juce::String (juce::CharPointer_UTF8 ("x\xc5\x81y"))));
    // The name is upper-cased as well, and U+0141, two bytes in the UTF-8 input, takes a single
    // byte in the report.
    EXPECT_EQ (preset[3], 'X');
    EXPECT_EQ (preset[4], 0x41);
    EXPECT_EQ (preset[5], 'Y');
    EXPECT_EQ (preset[6], 0);

    const auto name = buildTransferName (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")), 10);
    // Two bytes for each accented letter and one for t make five, at bytes 3 to 7, so byte 8 is
    // the first zero.
    EXPECT_EQ (name[3], 0xC3);
    EXPECT_EQ (name[4], 0xA9);
    EXPECT_EQ (name[8], 0);
    EXPECT_EQ (parseTransferName (name, 10), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")));
}

TEST (ProtocolHostReports, TheDeviceSideReadsBackWhatTheHostBuilt)
{
    const auto parameter = parseHostParameter (DeviceModel::KS640, reportBytes ({ 1, 5, 200, 1 }));
    ASSERT_TRUE (parameter.has_value());
    // 200 stays 200 on the KS-640, while 0xF4 on the Pello reads as -12: whether a host value is
    // signed depends on the model.
    EXPECT_EQ (parameter->mValue, 200);
    // Without the channel, number 5 would mean row 5; channel 1 adds 41.
    EXPECT_EQ (WireNumbers::indexForWire (DeviceModel::KS640, parameter->mNumber, parameter->mChannel), 46);
    EXPECT_EQ (parseHostParameter (DeviceModel::Pello, reportBytes ({ 1, 3, 0xF4 }))->mValue, -12);
    // Type 4 is a command, so the parameter parser returns nothing instead of reading its bytes as
    // a number and a value.
    EXPECT_FALSE (parseHostParameter (DeviceModel::Pello, reportBytes ({ 4, 3, 1 })).has_value());

    // The serial travels reversed and pushed to the end of its eight bytes. Reading it has to turn
    // it round and drop the zeros that a short one leaves in front.
    EXPECT_EQ (parseSerialCommand (*parseHostCommand (buildSerialCommand (serialCharacters ("AB12CD34")))), "AB12CD34");
    EXPECT_EQ (parseSerialCommand (*parseHostCommand (buildSerialCommand (serialCharacters ("AB")))), "AB");

    const auto header = parseHRTransferHeader (buildHRTransferHeader (TransferKind::FirmwarePartB, 6166, 0, "fw"));
    EXPECT_EQ (header->mKind, 2);
    EXPECT_EQ (header->mSize, 6166);
    EXPECT_EQ (header->mName, "fw");

    // With 0xFF as its top byte the size is larger than a signed 32-bit number can hold, so it
    // must be put together unsigned.
    const auto pello = parsePelloTransferHeader (reportBytes ({ 110, 0, 5, 0xFF, 0, 0, 1, 3, 9, 42 }));
    EXPECT_EQ (pello->mSize, 0xFF000001);
    EXPECT_EQ (pello->mArg, 3);
    EXPECT_EQ (pello->mSlot, 9);
    EXPECT_EQ (pello->mBytes[0], 42);
}

//==============================================================================
TEST (ProtocolWireNumbers, StoreRowsAndWireNumbersMapBothWays)
{
    struct Case
    {
        DeviceModel mModel;
        int mRow, mPending, mWire, mChannel;
    };

    // The pending number names a row in one integer, while the wire needs a number and a channel.
    // On the KS-640, row 81 is pending 81 but goes out as 40 on channel 1. Higher rows are shifted
    // instead and use channel 0: 90 + 46 = 136, and on the HR-310 53 + 77 = 130.
    const Case cases[] {
        { DeviceModel::Pello, 28, 28, 28, 0 },
        { DeviceModel::HR310, 50, 50, 50, 0 },
        { DeviceModel::HR310, 53, 130, 130, 0 },
        { DeviceModel::KS640, 40, 40, 40, 0 },
        { DeviceModel::KS640, 41, 41, 0, 1 },
        { DeviceModel::KS640, 46, 46, 5, 1 },
        { DeviceModel::KS640, 81, 81, 40, 1 },
        { DeviceModel::KS640, 90, 136, 136, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mRow);
        EXPECT_EQ (WireNumbers::pendingNumberForIndex (c.mModel, c.mRow), c.mPending);
        const auto wire = WireNumbers::wireForPendingNumber (c.mModel, c.mPending);
        EXPECT_EQ (wire.mNumber, c.mWire);
        EXPECT_EQ (wire.mChannel, c.mChannel);
        // The way back starts from the wire pair, so this closes the circle to the row.
        EXPECT_EQ (WireNumbers::indexForWire (c.mModel, c.mWire, c.mChannel), c.mRow);
    }

    // Received numbers: the KS-640 ignores the channel from 128 on; rows past the store and
    // rows whose number does not fit are refused.
    EXPECT_EQ (WireNumbers::indexForWire (DeviceModel::KS640, 136, 1), 90);
    // With the HR-310 shift of 77, row 178 is the last whose number fits in a byte: 178 + 77 =
    // 255. Row 179 would need 256 and gets -1.
    EXPECT_EQ (WireNumbers::indexForWire (DeviceModel::HR310, 255, 0), 178);
    EXPECT_EQ (WireNumbers::indexForWire (DeviceModel::Pello, 256, 0), -1);
    EXPECT_EQ (WireNumbers::pendingNumberForIndex (DeviceModel::HR310, 179), -1);
    EXPECT_EQ (WireNumbers::pendingNumberForIndex (DeviceModel::Pello, -1), -1);
    EXPECT_EQ (WireNumbers::pendingNumberForIndex (DeviceModel::Pello, 256), -1);
}

//==============================================================================
TEST (ProtocolTransferFraming, ChunkPlansAndHeaders)
{
    // A user impulse of 2,688 bytes: 44 full chunks and one of 48.
    EXPECT_EQ (TransferFraming::planChunks (2688, 0).mChunkCount, 44);
    // 44 * 60 = 2,640, which leaves 48 of the 2,688 bytes.
    EXPECT_EQ (TransferFraming::planChunks (2688, 0).mRemainder, 48);
    // An HR-310 image of 6,166 bytes: 102 full chunks and one of 46.
    EXPECT_EQ (TransferFraming::planChunks (6166, 0).mChunkCount, 102);
    EXPECT_EQ (TransferFraming::planChunks (6166, 0).mRemainder, 46);
    // Header bytes come off first; an exact multiple leaves no remainder.
    EXPECT_EQ (TransferFraming::planChunks (19 + 120, 19).mChunkCount, 2);
    // Here 139 - 19 = 120 is exactly two chunks, and the 0 says that no shorter chunk follows.
    EXPECT_EQ (TransferFraming::planChunks (19 + 120, 19).mRemainder, 0);
    // Data shorter than its header gives no chunks; 10 - 19 must not lead to a negative count.
    EXPECT_EQ (TransferFraming::planChunks (10, 19).mChunkCount, 0);

    EXPECT_EQ (TransferFraming::headerByteCount (TransferKind::PelloFirmware, 0), 19);
    // For a cabinet the second argument decides the header length: 6 gives 17 bytes, 0 gives 225,
    // which is more than one report can hold.
    EXPECT_EQ (TransferFraming::headerByteCount (TransferKind::PelloCabinet, 6), 17);
    EXPECT_EQ (TransferFraming::headerByteCount (TransferKind::PelloCabinet, 0), 225);
    EXPECT_EQ (TransferFraming::headerByteCount (TransferKind::PelloUserImpulse, 1), 0);
    EXPECT_EQ (TransferFraming::headerByteCount (TransferKind::HRImpulse, 0), 0);

    // The long header: 55 bytes in the first report, then 61, 61 and 48.
    int total = 0;
    // The first report has room from byte 10 to 64, which is 55 bytes, and a continuation from
    // byte 4 to 64, which is 61. The last one takes what is left: 225 - 55 - 61 - 61 = 48.
    const int expectedCounts[] = { 55, 61, 61, 48 };
    for (int sequence = 0; sequence <= 3; ++sequence)
    {
        const auto span = TransferFraming::longHeaderSpan (sequence);
        // The offsets are the running totals 0, 55, 116 and 177, so the spans have no gap and no
        // overlap.
        EXPECT_EQ (span.mOffset, total);
        EXPECT_EQ (span.mCount, expectedCounts[sequence]);
        total += span.mCount;
    }
    EXPECT_EQ (total, 225);

    const juce::uint8 abc[] = { 97, 98, 99 };
    // The user impulse header case expects the same five bytes. If only that one fails, the header
    // layout is at fault and not the checksum.
    const std::array<juce::uint8, 5> expected { 0, 6, 38, 74, 118 };
    EXPECT_EQ (TransferFraming::userImpulseChecksum (abc, 3), expected);
}

//==============================================================================
TEST (ProtocolDeviceReports, DeviceReportsReadFromTheirTableLayout)
{
    // ParameterChanged: HR-310 number 130 names row 53; the KS-640 adds its channel byte.
    const auto hr = parseParameterChanged (DeviceModel::HR310, reportBytes ({ 1, 130, 0xFE }));
    EXPECT_EQ (WireNumbers::indexForWire (DeviceModel::HR310, hr->mNumber, hr->mChannel), 53);
    // 0xFE is 254 - 256 = -2: a single change from an HR-310 is signed, although its block values
    // are not.
    EXPECT_EQ (hr->mValue, -2);
    const auto ks = parseParameterChanged (DeviceModel::KS640, reportBytes ({ 1, 5, 3, 1 }));
    EXPECT_EQ (WireNumbers::indexForWire (DeviceModel::KS640, ks->mNumber, ks->mChannel), 46);

    // Blocks: Pello values signed from byte 3; HR-310 part 1 nine unsigned values from byte 4.
    const auto pello = parseDeviceParameterBlock (DeviceModel::Pello, reportBytes ({ 2, 99, 0xFF, 5 }));
    // The count follows from the model and not from the content: two values are given here and 25
    // are counted.
    EXPECT_EQ (pello->mCount, 25);
    EXPECT_EQ (pello->mValues[0], -1);
    EXPECT_EQ (pello->mValues[1], 5);
    const auto part1 = parseDeviceParameterBlock (DeviceModel::HR310, reportBytes ({ 2, 100, 1, 200, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (part1->mTarget, 100);
    EXPECT_EQ (part1->mCount, 9);
    EXPECT_EQ (part1->mValues[0], 200);
    // The list holds ten numbers after the part byte, but the part has nine values, so the final 9
    // is not read and the last value is 8.
    EXPECT_EQ (part1->mValues[8], 8);
    EXPECT_EQ (parseDeviceParameterBlock (DeviceModel::KS640, reportBytes ({ 2, 3, 1 }))->mCount, 49);

    // Names: 12, 13 or 15 bytes from byte 3, up to the first zero; the slot is signed.
    const auto nameReport = withText (reportBytes ({ 3, 0xFF }), 3, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ (parseDevicePresetName (DeviceModel::Pello, nameReport)->mName, "ABCDEFGHIJKL");
    EXPECT_EQ (parseDevicePresetName (DeviceModel::HR310, nameReport)->mName, "ABCDEFGHIJKLM");
    EXPECT_EQ (parseDevicePresetName (DeviceModel::KS640, nameReport)->mName, "ABCDEFGHIJKLMNO");
    EXPECT_EQ (parseDevicePresetName (DeviceModel::KS640, nameReport)->mSlot, -1);
    EXPECT_EQ (parseDevicePresetName (DeviceModel::Pello, withText (reportBytes ({ 3, 4 }), 3, "AB"))->mName, "AB");

    // Status: the HR-310 version word sits at 14 and 15, low byte first.
    auto status = reportBytes ({ 5, 0xFB });
    status[14] = 113;
    const auto hrStatus = parseStatus (DeviceModel::HR310, status);
    // Twelve values fill bytes 2 to 13, directly before the version word.
    EXPECT_EQ (hrStatus->mCount, 12);
    EXPECT_EQ (hrStatus->mValues[0], -5);
    EXPECT_EQ (hrStatus->getVersionWord(), 113);
    // The KS-640 has its version word at 20 and 21: 200 + 1 * 256 = 456. The 113 left at byte 14
    // must not be taken for it.
    status[20] = 200;
    status[21] = 1;
    EXPECT_EQ (parseStatus (DeviceModel::KS640, status)->getVersionWord(), 456);
    // The flag tells a model without a version word from one that reports version 0.
    EXPECT_FALSE (parseStatus (DeviceModel::Pello, status)->mHasVersionWord);

    // The count is the sum of two signed bytes: 100 and 0x9C, which is -100, give 0, while 127 and
    // 3 give 130.
    EXPECT_EQ (*parseListCount (reportBytes ({ 7, 100, 0x9C })), 0);
    EXPECT_EQ (*parseListCount (reportBytes ({ 7, 127, 3 })), 130);

    const auto progress = parseProgress (reportBytes ({ 8, 1, 5, 3, 0 }));
    EXPECT_EQ (progress->mSubCode, 5);
    // A total of 0 is passed on as it is, so code that divides by it has to check first.
    EXPECT_EQ (progress->mTotal, 0);

    auto info = reportBytes ({ 11, 2, 1, 0, 2, 14, 3 });
    // Byte 16 is the manager mode on an HR-310. The same report read as a Pello gives 0, so the
    // byte has no such meaning there.
    info[16] = 1;
    const auto pelloInfo = parseDeviceInfo (DeviceModel::Pello, info);
    EXPECT_EQ (pelloInfo->mMode, 2);
    EXPECT_EQ (pelloInfo->mVersion[2], 2);
    EXPECT_EQ (pelloInfo->mVersion[3], 14);
    EXPECT_EQ (pelloInfo->mModel, 3);
    EXPECT_EQ (pelloInfo->mManagerMode, 0);
    EXPECT_EQ (parseDeviceInfo (DeviceModel::HR310, info)->mManagerMode, 1);

    const auto reply = parseReply (reportBytes ({ 4, 16, 0xF9 }));
    EXPECT_EQ (reply->mCode, 16);
    // Byte 3 is offered in both readings, 249 and 249 - 256 = -7, and the caller has to choose.
    EXPECT_EQ (reply->mSignedArgument, -7);
    EXPECT_EQ (reply->mArgument, 249);

    auto entry = withText (reportBytes ({ 6, 0xCE }), 3, "Cab Nine");
    entry[13] = 4;
    entry[15] = 1;
    const auto hrEntry = parseHRListEntry (entry);
    // 0xCE is 206 - 256 = -50, so slots in the list can be negative.
    EXPECT_EQ (hrEntry->mSlot, -50);
    EXPECT_EQ (hrEntry->mName[7], 'e');
    EXPECT_EQ (hrEntry->mLayoutCode, 4);
    EXPECT_EQ (hrEntry->mInstrument, 1);

    auto pelloEntry = reportBytes ({ 6, 2, 0x85, 1, 7 });
    // The 60 entry bytes run from byte 5 to byte 64, so the 7 and this 9 mark both ends.
    pelloEntry[64] = 9;
    const auto parsedPelloEntry = parsePelloListEntry (pelloEntry);
    EXPECT_EQ (parsedPelloEntry->mBank, 2);
    EXPECT_EQ (parsedPelloEntry->mEntry, -123);
    EXPECT_EQ (parsedPelloEntry->mBytes[0], 7);
    EXPECT_EQ (parsedPelloEntry->mBytes[59], 9);

    EXPECT_EQ (getInReportType (reportBytes ({ 127 })), InReport::NoOp);
    // 9 lies between the known types 8 and 11, and 128 just above 127; both give no value.
    EXPECT_FALSE (getInReportType (reportBytes ({ 9 })).has_value());
    EXPECT_FALSE (getInReportType (reportBytes ({ 128 })).has_value());
    EXPECT_FALSE (parseReply (reportBytes ({ 5 })).has_value());
}

TEST (ProtocolDeviceReports, BuildersAndParsersAgree)
{
    for (auto model : { DeviceModel::Pello, DeviceModel::HR310, DeviceModel::KS640 })
    {
        SCOPED_TRACE ((int) model);

        DeviceParameterBlock block;
        block.mTarget = isPelloFamily (model) ? 0 : 42;
        // A Pello block has its first value where the others carry the part byte, so it has no
        // place for a part other than 0.
        block.mPart = isPelloFamily (model) ? 0 : 1;
        block.mCount = deviceBlockValueCount (model, block.mPart);
        // Pello values run from -12 to 12 and KS-640 values from 100 to 148, past 127, so a sign
        // mistake in either direction breaks the comparison.
        for (int i = 0; i < block.mCount; ++i)
            block.mValues[(size_t) i] = isPelloFamily (model) ? i - 12 : 100 + i;
        const auto parsed = parseDeviceParameterBlock (model, buildDeviceParameterBlock (model, block));
        EXPECT_EQ (parsed->mValues, block.mValues);
        EXPECT_EQ (parsed->mPart, block.mPart);
        EXPECT_EQ (parsed->mTarget, block.mTarget);

        DeviceStatus status;
        status.mCount = deviceStatusValueCount (model);
        for (int i = 0; i < status.mCount; ++i)
            status.mValues[(size_t) i] = -i;
        EXPECT_EQ (parseStatus (model, buildStatus (model, status))->mValues, status.mValues);

        DevicePresetName name { 99, "Lead" };
        EXPECT_EQ (parseDevicePresetName (model, buildDevicePresetName (model, name))->mName, "Lead");
    }

    // 254 is the largest count that two signed bytes can carry, 127 + 127, and 200 already needs
    // both of them.
    for (int count : { 0, 3, 127, 200, 254 })
        EXPECT_EQ (*parseListCount (buildListCount (count)), count);

    // The reply keeps all 14 characters, while the host command for the same name carries only 10
    // on an HR-310.
    EXPECT_EQ (parseReplyImpulseName (buildImpulseNameReply ("Greenback 4x12")), "Greenback 4x12");
}
