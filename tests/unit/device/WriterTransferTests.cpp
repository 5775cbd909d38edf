// The writer thread against a simulated device, with the reader thread handing the device's
// acknowledgements back: whole transfers, and a writer that sleeps until there is work.
#include "WriterTestSupport.h"
#include "data/Impulse96kImage.h"
#include "data/ModelProfile.h"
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
                                    { return ! mWriter->isTransferUnderWay(); },
                                    TransferWaitMs));
        }
        else
        {
            EXPECT_TRUE (waitUntil ([&]
                                    { return mWriter->mProgress == 1.0f && ! mWriter->isTransferUnderWay(); },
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

// The device drops the acknowledgement of a header: the transfer is given up once the wait is
// over its limit, and nothing queued behind it waits for that, a second transfer aside.
TEST_F (WriterLink, ATransferNeverAcknowledgedIsGivenUpAndTheQueueGoesOn)
{
    connect (DeviceModel::HR310);
    mDevice->setDroppingAcknowledgements (true);
    mDevice->clearHostLog();

    // Where in the host log the first report that matches is, -1 for nowhere.
    const auto indexOf = [&] (const std::function<bool (const HidReport&)>& matches)
    {
        const auto log = mDevice->getHostLog();
        const auto found = std::find_if (log.begin(), log.end(), matches);
        return found == log.end() ? -1 : (int) (found - log.begin());
    };
    const auto header = [] (char name)
    { return [name] (const HidReport& report)
      { return report[1] == (int) OutReport::TransferHeader && report[8] == name; }; };
    const auto compare = [] (const HidReport& report)
    { return report[1] == (int) OutReport::Command && report[2] == (int) DeviceCommand::SetCompare; };

    auto queued = mWriter->getQueuePosition();
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 600, 0, "x", 0, makeData (600)));
    const auto first = mWriter->makeReceipt (queued);
    ASSERT_TRUE (waitUntil ([&]
                            { return indexOf (header ('x')) >= 0; },
                            ThreadWaitMs));
    mDevice->setDroppingAcknowledgements (false);

    // A second transfer waits for the end of the first; what comes after it does not.
    queued = mWriter->getQueuePosition();
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::HRImpulse, 60, 0, "y", 0, makeData (60)));
    const auto second = mWriter->makeReceipt (queued);
    mWriter->queueCommand ({ (int) DeviceCommand::SetCompare, 1 });
    EXPECT_TRUE (waitUntil ([&]
                            { return indexOf (compare) >= 0; },
                            ThreadWaitMs));
    EXPECT_FALSE (first.isSent());
    EXPECT_TRUE (first.mayHaveGoneOut());

    EXPECT_TRUE (waitUntil ([&]
                            { return first.getFailure() == TransferOutcome::Unanswered; },
                            TransferWaitMs));
    EXPECT_FALSE (first.mayHaveGoneOut());
    EXPECT_TRUE (waitUntil ([&]
                            { return second.isSent() && ! mWriter->isTransferUnderWay(); },
                            TransferWaitMs));
    EXPECT_EQ (second.getFailure(), TransferOutcome::Pending);
    EXPECT_LT (indexOf (compare), indexOf (header ('y')));

    const auto received = mDevice->getReceivedTransfers();
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0].mName, "y");
}

TEST_F (WriterLink, ATransferTheDeviceAbandonsEndsUnfinished)
{
    connect (DeviceModel::Orlo);
    mDevice->setAbandoningTransferAfter (3); // name, header, first chunk

    const auto queued = mWriter->getQueuePosition();
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloUserImpulse, 600, 1, "x", 0, makeData (600)));
    const auto receipt = mWriter->makeReceipt (queued);
    EXPECT_TRUE (waitUntil ([&]
                            { return receipt.getFailure() == TransferOutcome::Abandoned && ! mWriter->isTransferUnderWay(); },
                            ThreadWaitMs));
    EXPECT_LT (mWriter->mProgress, 1.0f);
    EXPECT_TRUE (mDevice->getReceivedTransfers().empty());

    // The next transfer goes through.
    mDevice->setAbandoningTransferAfter (-1);
    transferAndCheck ({ "after the abandoned one", TransferKind::PelloUserImpulse, RawImpulse::Size, 1, 0, "x", "x" }, 9);
}

// Whoever asks while an entry is being written hears that something is still queued: the
// shut-down and the paced preset steps rely on it.
TEST_F (WriterLink, QueuedReportsAreToldUntilTheyAreOnTheDevice)
{
    connect (DeviceModel::HR310);
    mDevice->setAcceptDelayMs (3);

    for (int round = 0; round < 300; ++round)
    {
        const int value = 40 + round % 2;
        mWriter->queueParameter (3, value);
        ASSERT_TRUE (waitUntil ([&]
                                { return ! mWriter->hasQueuedReports(); },
                                ThreadWaitMs));
        const auto log = mDevice->getHostLog();
        ASSERT_TRUE (std::any_of (log.begin(), log.end(), [value] (const HidReport& report)
                                  { return report[1] == (int) OutReport::SetParameter && report[2] == 3 && report[3] == value; }))
            << "round " << round;
        mDevice->clearHostLog();
    }
}

// A preset chosen, then a knob of a lower number turned, both before the writer took either: the
// device loads the preset first, and keeps the knob's value.
TEST_F (WriterLink, AKnobTurnedAfterAPresetChoiceStaysOnTheDevice)
{
    for (auto deviceModel : { DeviceModel::Pello, DeviceModel::Orlo })
    {
        SCOPED_TRACE (getModelProfile (deviceModel).mDisplayName);
        DeviceWriterThread::releaseAll (ThreadWaitMs);
        DeviceReaderThread::releaseAll (ThreadWaitMs);
        connect (deviceModel);

        constexpr int presetRow = 28, presence = 3, preset = 5;
        const int presetsValue = mDevice->getState().mPresets[preset].mValues[presence];
        const int value = presetsValue == 40 ? 41 : 40;

        // The writer is held in the write of a command while both are queued behind it.
        mDevice->stallNextWrite (200);
        mWriter->queueCommand ({ (int) DeviceCommand::RequestPresetNames });
        mWriter->queueParameter (presetRow, preset);
        mWriter->queueParameter (presence, value);

        EXPECT_TRUE (waitUntil ([&]
                                {
                                    const auto state = mDevice->getState();
                                    return state.mSelectedPreset == preset && ! mWriter->hasQueuedReports(); },
                                ThreadWaitMs));
        EXPECT_EQ (mDevice->getState().mParameters[presence], value);
    }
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
