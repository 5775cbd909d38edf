// The writer thread against a simulated device, with the reader thread handing the device's
// acknowledgements back: whole transfers, and a writer that sleeps until there is work.
#include "WriterTestSupport.h"
#include "data/Impulse96kImage.h"
#include "data/RawImpulse.h"
#include "device/CentralModel.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/ParameterStores.h"
#include "device/QuitFlag.h"
#include "device/protocol/DeviceProtocol.h"
#include "support/DeviceThreadsFixture.h"
#include "support/SyntheticCabinet.h"

namespace
{
constexpr int ThreadWaitMs = 2000;
constexpr int TransferWaitMs = 8000;
constexpr int DelayedAcknowledgeMs = 2;
constexpr int IdlePeriodMs = 300;

struct TransferCase
{
    const char* mLabel;
    TransferKind mKind;
    int mSize;
    int mArg;
    int mSlot;
    const char* mName;
    const char* mExpectedName; // as the device keeps it
    std::shared_ptr<const juce::MemoryBlock> mData = {}; // when the device checks what it takes
};

/** A 96 kHz image of a decaying tone, with its marker and sums. */
std::shared_ptr<const juce::MemoryBlock> impulseImage()
{
    std::vector<float> samples (Impulse96kImage::SampleCount);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) (std::exp (-0.002 * (double) i) * std::sin (0.05 * (double) i));
    const auto image = Impulse96kImage::fromSamples (samples.data());
    return std::make_shared<const juce::MemoryBlock> (image.mBytes.data(), image.mBytes.size());
}

/** A single-position cabinet image with its sums. */
std::shared_ptr<const juce::MemoryBlock> singleCabinetImage()
{
    const auto image = SyntheticCabinet::expectedSingleImage (4, 0);
    return std::make_shared<const juce::MemoryBlock> (image.data(), image.size());
}

class WriterLink : public WriterDeviceFixture
{
protected:
    void TearDown() override
    {
        // Quitting first keeps either thread from making a new partner while they stop.
        gQuitRequested = true;
        DeviceWriterThread::releaseAll (ThreadWaitMs);
        DeviceReaderThread::releaseAll (ThreadWaitMs);
        WriterDeviceFixture::TearDown();
    }

    /** Selects a device of the model and lets the supervisor's two threads open it. */
    void connect (DeviceModel deviceModel)
    {
        selectDevice (deviceModel);
        auto* reader = DeviceReaderThread::getInstance (false);
        mWriter = DeviceWriterThread::getInstance (false);
        reader->mEnabled = true;
        mWriter->mEnabled = true;
        ASSERT_TRUE (waitUntil ([&]
                                { return reader->mDeviceOpen && mWriter->mDeviceOpen; },
                                ThreadWaitMs));
    }

    /** Hands the transfer over, waits for the device to have it whole and for the writer to
        be done with it, and checks every byte. */
    void transferAndCheck (const TransferCase& c, int seed)
    {
        SCOPED_TRACE (c.mLabel);
        const auto data = c.mData != nullptr ? c.mData : makeData (c.mSize, seed);
        const auto before = mDevice->getReceivedTransfers().size();

        ASSERT_TRUE (waitUntil ([&]
                                { return mWriter->startTransfer (c.mKind, c.mSize, c.mArg, c.mName, c.mSlot, data); },
                                ThreadWaitMs));
        ASSERT_TRUE (waitUntil ([&]
                                { return mDevice->getReceivedTransfers().size() > before; },
                                TransferWaitMs));

        const auto received = mDevice->getReceivedTransfers().back();
        EXPECT_EQ (received.mKind, c.mKind);
        EXPECT_EQ (received.mSize, c.mSize);
        EXPECT_EQ (received.mSlot, c.mSlot);
        EXPECT_EQ (received.mName, c.mExpectedName);
        EXPECT_TRUE (received.mData == *data);

        if (isPelloFamily (model().mDeviceModel))
        {
            EXPECT_EQ (received.mArg, c.mArg);
            // The device reports the transfer finished, which frees the writer.
            EXPECT_TRUE (waitUntil ([&]
                                    { return ! mWriter->mTransferBusy; },
                                    TransferWaitMs));
        }
        else
        {
            EXPECT_TRUE (waitUntil ([&]
                                    { return mWriter->mProgress == 1.0f && ! mWriter->mAwaitingAck; },
                                    TransferWaitMs));
        }
    }

    void runCases (const std::vector<TransferCase>& cases)
    {
        for (int delayMs : { 0, DelayedAcknowledgeMs })
        {
            SCOPED_TRACE (delayMs == 0 ? "acknowledged from inside the write" : "acknowledged after a delay");
            mDevice->setAcknowledgeDelayMs (delayMs);
            int seed = delayMs;
            for (const auto& c : cases)
                transferAndCheck (c, ++seed);
        }
    }

    DeviceWriterThread* mWriter = nullptr;
};
} // namespace

TEST_F (WriterLink, PelloTransfersArriveWhole)
{
    connect (DeviceModel::Pello);
    runCases ({
        { "firmware: 19 header bytes, chunks and a short one", TransferKind::PelloFirmware, 19 + 3 * 60 + 7, 0, 0, "ignored", "" },
        { "firmware: an exact multiple", TransferKind::PelloFirmware, 19 + 2 * 60, 0, 0, "ignored", "" },
        { "cabinet, short header", TransferKind::PelloCabinet, 12305, 6, 1, "Cabinet with a long name", "Cabinet wi", singleCabinetImage() },
        { "user impulse with its checksum header", TransferKind::PelloUserImpulse, 2688, 3, 5, "User impulse", "User impulse" },
    });
}

TEST_F (WriterLink, HR310TransfersArriveWhole)
{
    connect (DeviceModel::HR310);
    runCases ({
        { "impulse image of 102 chunks and 46 bytes", TransferKind::HRImpulse, 6166, 1, 50, "Recording 12", "Recording ", impulseImage() },
        { "firmware part of whole chunks", TransferKind::FirmwarePartA, 120, 0, 0, "fw", "fw" },
    });
}

TEST_F (WriterLink, KS640TransferShorterThanAChunkArrivesWhole)
{
    connect (DeviceModel::KS640);
    runCases ({ { "one short chunk", TransferKind::HRImpulse, 59, 0, 3, "Tiny", "Tiny" } });
}

TEST_F (WriterLink, ATransferNeverAcknowledgedWaitsWithoutBlockingTheWriter)
{
    connect (DeviceModel::HR310);
    mDevice->setDroppingAcknowledgements (true);
    mDevice->clearHostLog();

    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 600, 0, "x", 0, makeData (600)));
    ASSERT_TRUE (waitUntil ([&]
                            { return mWriter->mAwaitingAck.load(); },
                            ThreadWaitMs));

    // The rest of the queue still goes out while the transfer waits.
    mWriter->queueCommand ({ (int) DeviceCommand::SetCompare, 1 });
    const auto sawCompare = [&]
    {
        for (const auto& report : mDevice->getHostLog())
            if (report[1] == (int) OutReport::Command && report[2] == (int) DeviceCommand::SetCompare)
                return true;
        return false;
    };
    EXPECT_TRUE (waitUntil (sawCompare, ThreadWaitMs));

    int chunks = 0;
    for (const auto& report : mDevice->getHostLog())
        chunks += report[1] == (int) OutReport::TransferChunk ? 1 : 0;
    EXPECT_EQ (chunks, 0);
    EXPECT_TRUE (mWriter->mTransferBusy);
    EXPECT_TRUE (mWriter->mAwaitingAck);
    EXPECT_EQ (mWriter->mProgress, 0.0f);

    // A second transfer waits for the end of the first, and holds back what was queued after it.
    mWriter->queueCommand ({ (int) DeviceCommand::RequestPresetNames });
    EXPECT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 60, 0, "y", 0, makeData (60)));
    mWriter->queueCommand ({ (int) DeviceCommand::SetCompare, 0 });
    const auto saw = [&] (int code)
    {
        for (const auto& report : mDevice->getHostLog())
            if (report[1] == (int) OutReport::Command && report[2] == code)
                return true;
        return false;
    };
    EXPECT_TRUE (waitUntil ([&]
                            { return saw ((int) DeviceCommand::RequestPresetNames); },
                            ThreadWaitMs));
    EXPECT_TRUE (mWriter->isTransferQueued());
    EXPECT_TRUE (mWriter->isCommandQueued ((int) DeviceCommand::SetCompare));
    int headers = 0;
    for (const auto& report : mDevice->getHostLog())
        headers += report[1] == (int) OutReport::TransferHeader ? 1 : 0;
    EXPECT_EQ (headers, 1);
    EXPECT_TRUE (mDevice->getReceivedTransfers().empty());
}

TEST_F (WriterLink, ATransferTheDeviceAbandonsEndsUnfinished)
{
    connect (DeviceModel::Orlo);
    mDevice->setAbandoningTransferAfter (3); // name, header, first chunk

    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloUserImpulse, 600, 1, "x", 0, makeData (600)));
    EXPECT_TRUE (waitUntil ([&]
                            { return ! mWriter->mTransferBusy && ! mWriter->mAwaitingAck; },
                            ThreadWaitMs));
    EXPECT_LT (mWriter->mProgress, 1.0f);
    EXPECT_TRUE (mDevice->getReceivedTransfers().empty());

    // The next transfer goes through.
    mDevice->setAbandoningTransferAfter (-1);
    transferAndCheck ({ "after the abandoned one", TransferKind::PelloUserImpulse, RawImpulse::Size, 1, 0, "x", "x" }, 9);
}

// A silent device sends nothing, so no acknowledgement wakes the writer: only the call itself can.
TEST_F (WriterLink, AParameterQueuedAfterAnIdlePeriodGoesOut)
{
    connect (DeviceModel::Pello);
    mDevice->setSilent (true);
    juce::Thread::sleep (IdlePeriodMs);
    mDevice->clearHostLog();

    constexpr int index = 3;
    const int value = getDeviceParameter (index, DeviceModel::Pello) == 40 ? 41 : 40;
    mWriter->queueParameter (index, value);

    EXPECT_TRUE (waitUntil ([&]
                            {
                              for (const auto& report : mDevice->getHostLog())
                                  if (report[1] == (int) OutReport::SetParameter && report[2] == index && report[3] == value)
                                      return true;
                              return false; },
                            ThreadWaitMs));
}

TEST_F (WriterLink, ACloseRequestWakesAnIdleWriter)
{
    connect (DeviceModel::Pello);
    mDevice->setSilent (true);
    juce::Thread::sleep (IdlePeriodMs);

    // Disabled first, so that it stays closed; the idle pass then clears the request.
    mWriter->mEnabled = false;
    mWriter->requestClose();
    EXPECT_TRUE (waitUntil ([&]
                            { return ! mWriter->mDeviceOpen && ! mWriter->mCloseRequested; },
                            ThreadWaitMs));
}
