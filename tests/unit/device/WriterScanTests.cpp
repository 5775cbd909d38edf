// One scan of the writer at a time, on a device opened without its thread.
#include "WriterTestSupport.h"
#include "device/CentralModel.h"
#include "device/DeviceWriterThread.h"
#include "device/ParameterStores.h"
#include <gmock/gmock.h>

namespace
{
using Bytes = std::vector<int>;

/** Bytes 1..count of a report: its type and the first payload bytes. */
Bytes head (const HidReport& report, int count)
{
    return Bytes (report.begin() + 1, report.begin() + 1 + count);
}

/** Type and byte 2 of each report. */
std::vector<std::pair<int, int>> kinds (const std::vector<HidReport>& reports)
{
    std::vector<std::pair<int, int>> result;
    for (auto& report : reports)
        result.emplace_back (report[1], report[2]);
    return result;
}

class WriterScan : public WriterDeviceFixture
{
protected:
    void TearDown() override
    {
        mWriter.reset();
        WriterDeviceFixture::TearDown();
    }

    void open (DeviceModel deviceModel)
    {
        selectDevice (deviceModel);
        mWriter = std::make_unique<ScannedWriter>();
        ASSERT_TRUE (mWriter->openDevice());
        mDevice->clearHostLog();
    }

    /** Runs one scan of the open model and returns what reached the device during it. */
    std::vector<HidReport> scan()
    {
        mDevice->clearHostLog();
        switch (model().mDeviceModel.load())
        {
            case DeviceModel::HR310:
                mWriter->sendHR310Reports();
                break;
            case DeviceModel::KS640:
                mWriter->sendKS640Reports();
                break;
            case DeviceModel::Pello:
            case DeviceModel::Orlo:
                mWriter->sendPelloReports();
                break;
            case DeviceModel::None:
                break;
        }
        return mDevice->getHostLog();
    }

    /** Acknowledges the last transfer report, as the reader does, then scans. */
    std::vector<HidReport> acknowledgeAndScan()
    {
        mWriter->transferAcknowledged();
        return scan();
    }

    std::unique_ptr<ScannedWriter> mWriter;
};

std::array<int, 70> countingValues()
{
    std::array<int, 70> values {};
    for (int i = 0; i < 70; ++i)
        values[(size_t) i] = i + 1;
    return values;
}
} // namespace

TEST_F (WriterScan, OneScanSendsTheQueueInItsOrder)
{
    open (DeviceModel::Pello);
    const auto values = countingValues();

    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloFirmware, 19 + 60, 0, "fw", 2, makeData (79)));
    mWriter->requestPresetCopy (1, 2);
    mWriter->queueSerialNumber ("12345678");
    mWriter->queuePresetName (4, "name");
    mWriter->queueParameterBlock (100, values.data());
    mWriter->requestAcknowledge();
    mWriter->queueParameter (3, 5);
    mWriter->queueParameter (1, 7);
    mWriter->queueCommand ({ 11 });
    mWriter->queueCommand ({ 9 });
    mWriter->queueCommand ({ 10 });
    mWriter->queueCommand ({ 8, 7 });

    const std::vector<std::pair<int, int>> expected {
        { 126, 126 }, // the device's acknowledgement is not queued: it goes first
        { 110, 0 }, // the firmware header needs no name: it goes out at once
        { 4, 103 }, // the request
        { 4, 114 }, // the serial
        { 3, 4 }, // the preset name
        { 2, 100 }, // the block, in one part on a Pello
        { 1, 3 },
        { 1, 1 }, // values queued one after another go out together, in the order made
        { 4, 11 },
        { 4, 9 },
        { 4, 10 },
        { 4, 8 }, // commands as queued
    };
    EXPECT_TRUE (mWriter->hasQueuedReports());
    EXPECT_EQ (kinds (scan()), expected);
    EXPECT_FALSE (mWriter->hasQueuedReports());
    EXPECT_TRUE (scan().empty());
}

TEST_F (WriterScan, OnlyParameterValuesMerge)
{
    open (DeviceModel::Pello);

    mWriter->queueCommand ({ 8, 7 });
    mWriter->queueCommand ({ 8, 2 });
    mWriter->queueParameter (3, 5);
    mWriter->queueParameter (3, 6);
    mWriter->requestPresetCopy (1, 2);
    mWriter->requestImpulseMove (4, 5, 2);
    mWriter->queuePresetName (1, "first");
    mWriter->queuePresetName (2, "second");
    mWriter->requestAcknowledge();
    mWriter->requestAcknowledge();

    const std::vector<Bytes> expected {
        { 126, 126, 6 }, // two requests before a scan: one acknowledgement
        { 4, 8, 7 },
        { 4, 8, 2 },
        { 1, 3, 6 }, // the newer value of a parameter replaces the unsent one
        { 4, 103, 1, 2, 0 },
        { 4, 109, 4, 5, 2 },
        { 3, 1, 'F', 'I', 'R', 'S', 'T', 0 },
        { 3, 2, 'S', 'E', 'C', 'O', 'N', 'D', 0 },
    };
    const auto reports = scan();
    ASSERT_EQ (reports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (head (reports[i], (int) expected[i].size()), expected[i]) << i;
}

TEST_F (WriterScan, AValueQueuedBeforeAnotherRequestGoesOutBeforeIt)
{
    // A knob turned, then a save of the edit buffer: the store must see the turned value.
    open (DeviceModel::HR310);
    mWriter->queueParameter (3, 5);
    mWriter->queueCommand ({ (int) DeviceCommand::Save });
    mWriter->queueParameter (3, 6);
    mWriter->queueParameter (4, 9);

    const auto reports = scan();
    ASSERT_EQ (reports.size(), 4u);
    EXPECT_EQ (head (reports[0], 3), (Bytes { 1, 3, 5 }));
    EXPECT_EQ (head (reports[1], 2), (Bytes { 4, (int) DeviceCommand::Save }));
    EXPECT_EQ (head (reports[2], 3), (Bytes { 1, 3, 6 }));
    EXPECT_EQ (head (reports[3], 3), (Bytes { 1, 4, 9 }));
}

TEST_F (WriterScan, CallsWhileClosingAndUnchangedValuesAreDropped)
{
    open (DeviceModel::HR310);
    const auto values = countingValues();

    mWriter->mCloseRequested = true;
    mWriter->queueParameter (3, 5);
    mWriter->queueCommand ({ 8, 7 });
    mWriter->queuePresetReset (4);
    mWriter->queueImpulseErase (4, 1);
    mWriter->requestPresetMove (1, 2);
    mWriter->queueParameterBlock (3, values.data());
    mWriter->queueKS640Blocks (3, values.data(), values.data());
    mWriter->queuePresetName (1, "x");
    mWriter->queueSerialNumber ("1");
    EXPECT_FALSE (mWriter->startTransfer (TransferKind::HRImpulse, 10, 0, "x", 0, makeData (10)));
    EXPECT_EQ (getRawParameter (3), -1);

    mWriter->mCloseRequested = false;
    EXPECT_TRUE (scan().empty());

    // A value equal to the stored one is not sent; after the clearing on opening an inverted
    // row holds 0, which is 1 in the device's form.
    storeParameter (9, 5, DeviceModel::HR310);
    mWriter->queueParameter (5, 9);
    mWriter->queueParameter (19, 1);
    EXPECT_TRUE (scan().empty());

    mWriter->queueParameter (19, 0);
    const auto reports = scan();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (head (reports[0], 3), (Bytes { 1, 19, 0 }));
    EXPECT_EQ (getRawParameter (19), 1);
}

TEST_F (WriterScan, OutOfRangeCallsAreIgnored)
{
    open (DeviceModel::Pello);
    const auto values = countingValues();
    const juce::uint8 longCommand[64] = { 20 };

    mWriter->queueParameter (-1, 3);
    mWriter->queueParameter (256, 3);
    mWriter->queueCommand (longCommand, 64);
    mWriter->queueCommand (longCommand, 0);
    mWriter->queueCommand (nullptr, 2);
    mWriter->queueCommand ({ 105, 300 });
    mWriter->queuePresetReset (-1);
    mWriter->queueImpulseErase (3, 256);
    mWriter->requestPresetMove (-1, 2);
    mWriter->requestImpulseMove (1, 2, -3);
    mWriter->queueParameterBlock (256, values.data());
    mWriter->queueParameterBlock (1, nullptr);
    mWriter->queuePresetName (300, "x");

    const auto data = makeData (100);
    EXPECT_FALSE (mWriter->startTransfer (TransferKind::PelloUserImpulse, 101, 1, "x", 0, data));
    EXPECT_FALSE (mWriter->startTransfer (TransferKind::PelloUserImpulse, -1, 1, "x", 0, data));
    EXPECT_FALSE (mWriter->startTransfer (TransferKind::PelloFirmware, 18, 0, "x", 0, data));
    EXPECT_FALSE (mWriter->startTransfer (TransferKind::PelloCabinet, 100, 0, "x", 0, data));
    EXPECT_FALSE (mWriter->startTransfer (static_cast<TransferKind> (9), 10, 1, "x", 0, data));
    EXPECT_FALSE (mWriter->startTransfer (TransferKind::PelloUserImpulse, 10, 1, "x", 300, data));
    EXPECT_FALSE (mWriter->startTransfer (TransferKind::PelloUserImpulse, 10, 1, "x", 0, nullptr));
    EXPECT_FALSE (mWriter->isTransferUnderWay());

    EXPECT_TRUE (scan().empty());
}

TEST_F (WriterScan, ParametersAreNumberedPerModelAndStoredAsSent)
{
    struct Case
    {
        DeviceModel mModel;
        int mIndex, mValue;
        Bytes mExpected;
        int mStoredBack; // the store after the scan
    };

    const Case cases[] {
        { DeviceModel::Pello, 3, -12, { 1, 3, 0xF4 }, -12 },
        { DeviceModel::Pello, 7, 200, { 1, 7, 200 }, -56 }, // what the device echoes: a signed byte
        { DeviceModel::Pello, 105, 2, { 4, 105, 2 }, 2 }, // a command number: nothing stored back
        { DeviceModel::HR310, 53, 17, { 1, 130, 17 }, 17 },
        { DeviceModel::KS640, 46, 33, { 1, 5, 33, 1 }, 33 },
        { DeviceModel::KS640, 90, 4, { 1, 136, 4, 0 }, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mIndex);
        open (c.mModel);
        mWriter->queueParameter (c.mIndex, c.mValue);
        const auto reports = scan();
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_EQ (head (reports[0], (int) c.mExpected.size()), c.mExpected);
        EXPECT_EQ (getRawParameter (c.mIndex), c.mStoredBack);
        mWriter.reset();
    }
}

TEST_F (WriterScan, ParameterBlocksGoOutInTheirParts)
{
    const auto values = countingValues();

    open (DeviceModel::HR310);
    mWriter->queueParameterBlock (12, values.data());
    auto reports = scan();
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (head (reports[0], 5), (Bytes { 2, 12, 0, 1, 2 }));
    EXPECT_EQ (reports[0][64], 61);
    EXPECT_EQ (head (reports[1], 13), (Bytes { 2, 12, 1, 62, 63, 64, 65, 66, 67, 68, 69, 70, 0 }));
    EXPECT_TRUE (scan().empty());

    // Two blocks: each whole, in the order queued; nothing queued between them comes inside one.
    auto newer = values;
    newer[0] = 99;
    mWriter->queueParameterBlock (12, values.data());
    mWriter->queuePresetName (13, "next");
    mWriter->queueParameterBlock (13, newer.data());
    reports = scan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 2, 12 }, { 2, 12 }, { 3, 13 }, { 2, 13 }, { 2, 13 } }));
    EXPECT_EQ (head (reports[3], 4), (Bytes { 2, 13, 0, 99 }));
    EXPECT_EQ (head (reports[4], 4), (Bytes { 2, 13, 1, 62 }));

    open (DeviceModel::KS640);
    auto channelB = values;
    channelB[0] = 50;
    mWriter->queueKS640Blocks (100, values.data(), channelB.data());
    reports = scan();
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (head (reports[0], 4), (Bytes { 2, 100, 0, 1 }));
    EXPECT_EQ (head (reports[1], 4), (Bytes { 2, 100, 1, 50 }));
    EXPECT_EQ (reports[1][52], 49);
    EXPECT_EQ (reports[1][53], 0);

    open (DeviceModel::Orlo);
    mWriter->queueParameterBlock (7, values.data());
    reports = scan();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (head (reports[0], 3), (Bytes { 2, 7, 1 }));
    EXPECT_EQ (reports[0][27], 25);
    EXPECT_EQ (reports[0][28], 0);
    EXPECT_TRUE (scan().empty());
}

TEST_F (WriterScan, RequestsKeepTheLastImpulseBankOnThePello)
{
    open (DeviceModel::Pello);
    mWriter->requestPresetMove (3, 4);
    EXPECT_EQ (head (scan()[0], 5), (Bytes { 4, 104, 3, 4, 0 }));
    mWriter->requestImpulseMove (1, 2, 3);
    EXPECT_EQ (head (scan()[0], 5), (Bytes { 4, 109, 1, 2, 3 }));
    mWriter->requestPresetCopy (5, 6);
    EXPECT_EQ (head (scan()[0], 5), (Bytes { 4, 103, 5, 6, 3 }));

    open (DeviceModel::HR310);
    mWriter->requestImpulseMove (57, 50, 1);
    EXPECT_EQ (head (scan()[0], 5), (Bytes { 4, 109, 57, 50, 0 }));
}

TEST_F (WriterScan, AFailedWriteEndsTheConnection)
{
    open (DeviceModel::Pello);
    mWriter->mEnabled = true;
    mDevice->setFailingWrites (true);

    mWriter->queueParameter (3, 5);
    mWriter->queueCommand ({ 9 });
    scan();

    EXPECT_TRUE (model().mReconnectRequested);
    EXPECT_TRUE (mWriter->mCloseRequested);
    EXPECT_FALSE (mWriter->mEnabled);

    // Until the device is opened again, calls are dropped.
    mDevice->setFailingWrites (false);
    mWriter->queueCommand ({ 8, 7 });
    EXPECT_TRUE (scan().empty());
}

TEST_F (WriterScan, LeavingManagerModeEndsTheScan)
{
    open (DeviceModel::KS640);
    mWriter->queueCommand ({ 115 });
    mWriter->queueCommand ({ 111 });
    mWriter->queueCommand ({ 8, 7 });
    mWriter->queueParameter (3, 5);

    // Nothing queued after it goes out: the connection ends with it.
    const auto reports = scan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 4, 115 }, { 4, 111 } }));
    EXPECT_TRUE (model().mReconnectRequested);
    EXPECT_TRUE (mWriter->mCloseRequested);
}

//==============================================================================
TEST_F (WriterScan, HRTransferSendsChunksOnAcknowledgementsAndTwoEndReports)
{
    open (DeviceModel::HR310);
    const auto data = makeData (130); // two full chunks and 10 bytes

    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 130, 0, "Cab", -1, data));
    auto reports = scan();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (head (reports[0], 11), (Bytes { 110, 3, 0, 0, 0, 130, 0, 'C', 'a', 'b', 0 }));
    EXPECT_TRUE (mWriter->isAwaitingAcknowledge());
    // A second transfer waits for the end of the first.
    EXPECT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 60, 0, "Two", 0, makeData (60)));

    // Nothing moves without the device's acknowledgement.
    EXPECT_TRUE (scan().empty());

    const auto* bytes = static_cast<const juce::uint8*> (data->getData());
    const float progress[] = { 0.0f, 0.5f, 1.0f };
    for (int chunk = 0; chunk < 3; ++chunk)
    {
        SCOPED_TRACE (chunk);
        reports = acknowledgeAndScan();
        const int count = chunk < 2 ? 60 : 10;
        ASSERT_GE (reports.size(), 1u);
        EXPECT_EQ (reports[0][1], 111);
        EXPECT_EQ (Bytes (reports[0].begin() + 2, reports[0].begin() + 2 + count), Bytes (bytes + 60 * chunk, bytes + 60 * chunk + count));
        EXPECT_EQ (reports[0][(size_t) (2 + count)], 0);
        EXPECT_FLOAT_EQ (mWriter->mProgress, progress[chunk]);
        EXPECT_TRUE (mWriter->isAwaitingAcknowledge());
    }

    // The end report follows the short last chunk without waiting...
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (head (reports[1], 2), (Bytes { 112, 0 }));

    // ...and the acknowledgement of that chunk sends it a second time; the second transfer then
    // begins.
    reports = acknowledgeAndScan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 112, 0 }, { 110, 3 } }));
    EXPECT_EQ (mWriter->mProgress, 1.0f);
    EXPECT_TRUE (mWriter->isAwaitingAcknowledge());
    EXPECT_FALSE (mWriter->hasQueuedReports());
}

TEST_F (WriterScan, ShortAndExactTransfersEndCleanly)
{
    // Shorter than one chunk: its only chunk completes it, with no division by zero.
    open (DeviceModel::KS640);
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 10, 0, "x", 60, makeData (10)));
    scan();
    auto reports = acknowledgeAndScan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 111, reports[0][2] }, { 112, 0 } }));
    EXPECT_EQ (mWriter->mProgress, 1.0f);
    reports = acknowledgeAndScan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 112, 0 } }));

    // A multiple of 60: the end report follows the acknowledgement of the last chunk, once.
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::FirmwarePartA, 120, 0, "A", 0, makeData (120)));
    scan();
    EXPECT_EQ (acknowledgeAndScan()[0][1], 111);
    EXPECT_EQ (acknowledgeAndScan()[0][1], 111);
    EXPECT_FLOAT_EQ (mWriter->mProgress, 0.5f);
    reports = acknowledgeAndScan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 112, 0 } }));
    EXPECT_EQ (mWriter->mProgress, 1.0f);
    EXPECT_FALSE (mWriter->isAwaitingAcknowledge());

    // An empty HR-310 transfer: header, then the end report.
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 0, 0, "", 0, makeData (0)));
    scan();
    EXPECT_EQ (kinds (acknowledgeAndScan()), (std::vector<std::pair<int, int>> { { 112, 0 } }));
}

TEST_F (WriterScan, PelloUserImpulseProgressRunsOverItsChunks)
{
    open (DeviceModel::Pello);
    const auto data = makeData (2688);
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloUserImpulse, 2688, 2, "My impulse", 17, data));

    auto reports = scan();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (head (reports[0], 13), (Bytes { 113, 0, 'M', 'y', ' ', 'i', 'm', 'p', 'u', 'l', 's', 'e', 0 }));

    reports = acknowledgeAndScan();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (head (reports[0], 9), (Bytes { 110, 0, 6, 0, 0, 10, 128, 2, 17 }));
    EXPECT_EQ (head (reports[0], 14)[9], 0);
    EXPECT_EQ (head (reports[0], 14)[10], 6);

    // 44 chunks of 60 and one of 48; progress i / 45.
    for (int chunk = 0; chunk < 45; ++chunk)
    {
        reports = acknowledgeAndScan();
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_EQ (reports[0][1], 111);
        EXPECT_FLOAT_EQ (mWriter->mProgress, (float) chunk / 45.0f);
    }
    EXPECT_EQ (reports[0][2 + 47], static_cast<const juce::uint8*> (data->getData())[2687]);
    EXPECT_EQ (reports[0][2 + 48], 0);

    reports = acknowledgeAndScan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 112, 0 } }));
    EXPECT_TRUE (mWriter->isTransferUnderWay()); // until the device reports it finished
    mWriter->transferFinished();
    EXPECT_FALSE (mWriter->isTransferUnderWay());
}

TEST_F (WriterScan, PelloCabinetHeadersAndExactMultiples)
{
    open (DeviceModel::Pello);

    // The long header: four reports back to back, acknowledged once.
    const auto data = makeData (225 + 120);
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloCabinet, 225 + 120, 0, "Cabinet", 3, data));
    scan();
    auto reports = acknowledgeAndScan();
    ASSERT_EQ (reports.size(), 4u);
    const auto* bytes = static_cast<const juce::uint8*> (data->getData());
    EXPECT_EQ (head (reports[0], 9), (Bytes { 110, 0, 5, 0, 0, 1, 89, 0, 3 }));
    EXPECT_EQ (reports[0][10], bytes[0]);
    EXPECT_EQ (reports[0][64], bytes[54]);
    EXPECT_EQ (head (reports[1], 4), (Bytes { 110, 1, 5, bytes[55] }));
    EXPECT_EQ (reports[2][4], bytes[116]);
    EXPECT_EQ (head (reports[3], 2), (Bytes { 110, 3 }));
    EXPECT_EQ (reports[3][4 + 47], bytes[224]);
    EXPECT_EQ (reports[3][4 + 48], 0);

    // Two full chunks from offset 225, then the end report on the next acknowledgement.
    reports = acknowledgeAndScan();
    EXPECT_EQ (reports[0][2], bytes[225]);
    acknowledgeAndScan();
    EXPECT_EQ (kinds (acknowledgeAndScan()), (std::vector<std::pair<int, int>> { { 112, 0 } }));

    // A new transfer right after the end report skips the pause; a short cabinet header
    // carries 17 data bytes.
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloCabinet, 17 + 5, 6, "Short", 0, data));
    scan();
    reports = acknowledgeAndScan();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (head (reports[0], 9), (Bytes { 110, 0, 5, 0, 0, 0, 22, 6, 0 }));
    EXPECT_EQ (reports[0][26], bytes[16]);
    EXPECT_EQ (reports[0][27], 0);
    reports = acknowledgeAndScan();
    EXPECT_EQ (reports[0][2], bytes[17]);
}

TEST_F (WriterScan, AResetDropsTheTransfer)
{
    open (DeviceModel::Pello);
    const auto queued = mWriter->getQueuePosition();
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloUserImpulse, 600, 1, "x", 0, makeData (600)));
    const auto receipt = mWriter->makeReceipt (queued);
    scan();
    EXPECT_TRUE (mWriter->isAwaitingAcknowledge());

    // The next scan gives the transfer up; a late acknowledgement moves nothing.
    mWriter->transferReset();
    EXPECT_TRUE (scan().empty());
    EXPECT_FALSE (mWriter->isAwaitingAcknowledge());
    EXPECT_FALSE (mWriter->isTransferUnderWay());
    EXPECT_EQ (receipt.getFailure(), TransferOutcome::Abandoned);
    EXPECT_FALSE (receipt.mayHaveGoneOut());
    mWriter->transferAcknowledged();
    EXPECT_TRUE (scan().empty());

    EXPECT_TRUE (mWriter->startTransfer (TransferKind::PelloFirmware, 19, 0, "", 0, makeData (19)));
    EXPECT_EQ (kinds (scan()), (std::vector<std::pair<int, int>> { { 110, 0 } }));
}

TEST_F (WriterScan, ALeftoverAcknowledgementDoesNotAdvanceTheNextTransfer)
{
    open (DeviceModel::HR310);
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 10, 0, "a", 0, makeData (10)));
    scan();
    acknowledgeAndScan(); // the short chunk and the first end report

    // The chunk's acknowledgement arrives, and a new transfer is handed over before the next
    // scan: the acknowledgement ends the first transfer, and the second waits for its own.
    mWriter->transferAcknowledged();
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 120, 0, "b", 0, makeData (120)));
    const auto reports = scan();
    EXPECT_EQ (kinds (reports), (std::vector<std::pair<int, int>> { { 112, 0 }, { 110, 3 } }));
    EXPECT_TRUE (mWriter->isAwaitingAcknowledge());
    EXPECT_TRUE (scan().empty());
}

//==============================================================================
TEST_F (WriterScan, ValuesLeaveInTheOrderTheyWereMade)
{
    // The preset choice is a value itself: a knob turned after it, even one of a lower number,
    // must land after it, or the preset overwrites the knob on the device.
    struct Case
    {
        DeviceModel mModel;
        int mPresetRow;
        Bytes mPresetReport;
    };
    const Case cases[] {
        { DeviceModel::Pello, 28, { 1, 28, 5 } },
        { DeviceModel::Orlo, 28, { 1, 28, 5 } },
        { DeviceModel::HR310, 64, { 1, 141, 5 } },
        { DeviceModel::KS640, 94, { 1, 140, 5, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mPresetRow);
        open (c.mModel);
        mWriter->queueParameter (c.mPresetRow, 5);
        mWriter->queueParameter (3, 9);
        const auto reports = scan();
        ASSERT_EQ (reports.size(), 2u);
        EXPECT_EQ (head (reports[0], (int) c.mPresetReport.size()), c.mPresetReport);
        EXPECT_EQ (head (reports[1], 3), (Bytes { 1, 3, 9 }));
    }

    // The newest value of a number takes its place after the values made before it.
    open (DeviceModel::HR310);
    mWriter->queueParameter (3, 1);
    mWriter->queueParameter (4, 2);
    mWriter->queueParameter (3, 7);
    EXPECT_EQ (kinds (scan()), (std::vector<std::pair<int, int>> { { 1, 4 }, { 1, 3 } }));
    EXPECT_EQ (getRawParameter (3), 7);
}

TEST_F (WriterScan, OnlyTheNewestWaitingPreviewIsSentAndNothingWaitsForIt)
{
    open (DeviceModel::Pello);
    const auto image = makeData (17 + 120); // a short cabinet header and two chunks
    const auto preview = [&] (const char* name)
    {
        const auto queued = mWriter->getQueuePosition();
        EXPECT_TRUE (mWriter->startPreviewTransfer (TransferKind::PelloCabinet, 17 + 120, ShortCabinetHeaderArg, name, 0, image));
        return mWriter->makeReceipt (queued);
    };

    // The first letter of each preview's name report, in the order sent.
    juce::String started;
    const auto note = [&started] (const std::vector<HidReport>& reports)
    {
        for (const auto& report : reports)
            if (report[1] == (int) OutReport::TransferName)
                started << (char) report[3];
        return reports;
    };

    const auto first = preview ("one");
    EXPECT_EQ (kinds (note (scan())), (std::vector<std::pair<int, int>> { { 113, 0 } }));

    // Chosen while the first is under way: the first goes on, the waiting ones give way to
    // the newest, and a knob turned meanwhile goes out at once.
    const auto second = preview ("two");
    const auto third = preview ("three");
    mWriter->queueParameter (3, 9);
    EXPECT_EQ (kinds (scan()), (std::vector<std::pair<int, int>> { { 1, 3 } }));
    EXPECT_FALSE (second.mayHaveGoneOut());
    EXPECT_TRUE (third.mayHaveGoneOut());

    // Header, two chunks, then the end of the first and the name of the newest.
    for (int report = 0; report < 3; ++report)
        acknowledgeAndScan();
    EXPECT_EQ (kinds (note (acknowledgeAndScan())), (std::vector<std::pair<int, int>> { { 112, 0 }, { 113, 0 } }));
    EXPECT_TRUE (first.isSent());
    for (int report = 0; report < 3; ++report)
        acknowledgeAndScan();
    EXPECT_EQ (kinds (acknowledgeAndScan()), (std::vector<std::pair<int, int>> { { 112, 0 } }));
    EXPECT_TRUE (third.isSent());
    EXPECT_FALSE (second.isSent());
    EXPECT_EQ (started, "ot");
}

TEST_F (WriterScan, EachTransfersReceiptTellsItsOwnOutcome)
{
    open (DeviceModel::HR310);
    const auto transfer = [&] (const char* name)
    {
        const auto queued = mWriter->getQueuePosition();
        EXPECT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 10, 0, name, 0, makeData (10)));
        return mWriter->makeReceipt (queued);
    };

    // Two the device abandons, then one it takes.
    const auto a = transfer ("a");
    scan();
    mWriter->transferReset();
    scan();
    const auto b = transfer ("b");
    scan();
    mWriter->transferReset();
    scan();
    const auto c = transfer ("c");
    scan();
    acknowledgeAndScan(); // the chunk and the end report
    EXPECT_FALSE (c.isSent()); // its chunk is not acknowledged yet
    acknowledgeAndScan();

    for (const auto* receipt : { &a, &b })
    {
        EXPECT_FALSE (receipt->isSent());
        EXPECT_FALSE (receipt->mayHaveGoneOut());
        EXPECT_EQ (receipt->getFailure(), TransferOutcome::Abandoned);
    }
    EXPECT_TRUE (c.isSent());
    EXPECT_EQ (c.getFailure(), TransferOutcome::Pending);

    // Another connection leaves them as they were; one it cut off was not sent.
    const auto d = transfer ("d");
    scan();
    open (DeviceModel::HR310);
    EXPECT_EQ (a.getFailure(), TransferOutcome::Abandoned);
    EXPECT_TRUE (c.isSent());
    EXPECT_FALSE (d.isSent());
    EXPECT_FALSE (d.mayHaveGoneOut());
}
