#include "data/FirmwareFiles.h"
#include "device/Clock.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"
#include "support/CentralModelFixture.h"
#include "support/RecordingMessageService.h"
#include "updates/CorvaneUpdateComponent.h"

namespace
{
/** A writer whose transfer the test moves by hand: its thread never runs. */
struct HandDrivenWriter : public DeviceWriter
{
    void run() override {}

    /** The writer took the queued transfer and started it. */
    void takeTransfer()
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        mTransferPosition = mQueue.getLastPosition();
        mQueue.clear();
        mTransferRunning = true;
    }

    /** The transfer is over, as the writer tells it. */
    void endTransfer (TransferOutcome outcome)
    {
        mTransferRunning = false;
        mWriterProgress->setOutcome (mTransferPosition, outcome);
    }

    /** The link was opened afresh: the transfer is forgotten. */
    void reopen() { resetQueue(); }

    bool isTransferQueued() const
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        return mQueue.contains ([] (const QueuedEntry& entry)
                                { return entry.mKind == QueuedEntry::Kind::Transfer; });
    }

    juce::uint64 mTransferPosition = 0;
};

struct HandDrivenReader : public DeviceReader
{
    void run() override {}
};

/** The firmware page of an HR-310 in its loader, ticked by hand while part A is sent. */
class FirmwarePageTransferTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        auto& central = model();
        central.mDeviceModel = DeviceModel::HR310;
        central.setSerial ("H3100001");
        const auto folder = central.mDownloadFolder;
        ASSERT_TRUE (folder.createDirectory().wasOk());
        const juce::MemoryBlock part (600 + 13, true);
        for (auto extension : { ".fwa", ".fwb" })
            ASSERT_TRUE (folder.getChildFile ("Corvane_HR310_v2_12").withFileExtension (extension).replaceWithData (part.getData(), part.getSize()));

        mWriter.mDeviceOpen = true;
        mReader.mDeviceOpen = true;
        mPage = std::make_unique<CorvaneUpdateComponent> (PageContext { central, [this]
                                                                        { return &mWriter; },
                                                                        [this]
                                                                        { return &mReader; },
                                                                        mMessages });
        mPage->timerCallback();
        ASSERT_TRUE (mPage->isUpdateButtonShown());
        mPage->getUpdateButton().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ASSERT_TRUE (mPage->isTransferRunning());
        ASSERT_TRUE (mWriter.isTransferQueued());
    }

    void TearDown() override
    {
        mPage = nullptr;
        CentralModelFixture::TearDown();
    }

    /** The writer between two chunks: the acknowledgement taken, the next chunk not yet out. */
    void holdBetweenChunks (float progress)
    {
        if (mWriter.isTransferQueued())
            mWriter.takeTransfer();
        mWriter.setProgress (progress);
    }

    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            mPage->timerCallback();
    }

    RecordingMessageService mMessages;
    HandDrivenWriter mWriter;
    HandDrivenReader mReader;
    std::unique_ptr<CorvaneUpdateComponent> mPage;
};
} // namespace

// A loaded machine can keep the writer or the reader between an acknowledgement and the next
// chunk for many ticks: that is no reason to give up.
TEST_F (FirmwarePageTransferTest, AWriterHeldBetweenChunksIsNoAbandonedTransfer)
{
    holdBetweenChunks (0.5f);
    tick (40);

    EXPECT_TRUE (mMessages.getCalls().empty());
    EXPECT_TRUE (mPage->isTransferRunning());
    EXPECT_EQ (mPage->getProgress(), 0.25);

    // It goes on, and part A completes.
    holdBetweenChunks (1.0f);
    mWriter.endTransfer (TransferOutcome::Sent);
    tick (1);
    EXPECT_EQ (mPage->getProgress(), 0.5);
    EXPECT_TRUE (mMessages.getCalls().empty());
}

TEST_F (FirmwarePageTransferTest, APartTheWriterGaveUpIsToldOnceAndUpdateCanRunAgain)
{
    const std::pair<TransferOutcome, const char*> cases[] {
        { TransferOutcome::Abandoned, "The device abandoned the firmware transfer, and the update stopped. Please run the update again." },
        { TransferOutcome::Unanswered, "The device did not answer during the firmware transfer, and the update stopped. Please run the update again." },
    };

    for (const auto& [outcome, text] : cases)
    {
        SCOPED_TRACE (text);
        mMessages.clear();
        holdBetweenChunks (0.4f);
        mWriter.endTransfer (outcome);
        tick (5);

        ASSERT_EQ (mMessages.getCalls().size(), 1u);
        EXPECT_EQ (mMessages.getCalls()[0].mText, text);
        EXPECT_FALSE (mPage->isTransferRunning());
        EXPECT_FALSE (mPage->isProgressBarShown());

        tick (1);
        EXPECT_TRUE (mPage->isUpdateButtonShown() && mPage->isUpdateButtonEnabled());
        mPage->getUpdateButton().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ASSERT_TRUE (mPage->isTransferRunning());
    }
}

// The link was reopened under the page (the writer's queue reset) between two ticks.
TEST_F (FirmwarePageTransferTest, AReopenedLinkEndsTheTransferWithoutAWord)
{
    holdBetweenChunks (0.4f);
    tick (1);
    mWriter.reopen();
    tick (1);

    EXPECT_TRUE (mMessages.getCalls().empty());
    EXPECT_FALSE (mPage->isTransferRunning());
}

using FirmwarePagePelloTest = CentralModelFixture;

// A Pello that has the whole firmware and then reports nothing more: the page waits for its
// progress as long as the device may be storing, then says the update stopped.
TEST_F (FirmwarePagePelloTest, ASilenceAfterTheWholeFirmwareStopsTheUpdateWithAWord)
{
    juce::int64 now = 100000;
    Clock::setSourcesForTests ([&now]
                               { return now; },
                               {});
    auto& central = model();
    central.mDeviceModel = DeviceModel::Pello;
    central.setSerial ("P0000001");
    central.mDeviceVersion = DeviceVersion {}.withFirmware (2, 3);
    ASSERT_TRUE (central.mDownloadFolder.createDirectory().wasOk());
    juce::MemoryBlock firmware (PelloFirmwareMinimumSize + 60, true);
    auto* bytes = static_cast<juce::uint8*> (firmware.getData());
    bytes[1] = (juce::uint8) ((int) DeviceModel::Pello ^ FirmwareHeaderMask);
    bytes[4] = (juce::uint8) (2 ^ FirmwareHeaderMask);
    bytes[5] = (juce::uint8) (9 ^ FirmwareHeaderMask);
    ASSERT_TRUE (central.mDownloadFolder.getChildFile ("update.fwu").replaceWithData (firmware.getData(), firmware.getSize()));

    RecordingMessageService messages;
    HandDrivenWriter writer;
    HandDrivenReader reader;
    writer.mDeviceOpen = true;
    reader.mDeviceOpen = true;
    CorvaneUpdateComponent page (PageContext { central, [&]
                                               { return &writer; },
                                               [&]
                                               { return &reader; },
                                               messages });
    page.timerCallback();
    page.getUpdateButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_TRUE (page.isTransferRunning());

    // However long the transfer itself takes, the device's silence is not counted yet.
    writer.takeTransfer();
    now += 10 * CorvaneUpdateComponent::DeviceSilenceLimitMs;
    page.timerCallback();
    writer.endTransfer (TransferOutcome::Sent);
    page.timerCallback();

    // Each report of the device's progress renews the wait.
    now += CorvaneUpdateComponent::DeviceSilenceLimitMs;
    reader.setProgress (0.5f);
    page.timerCallback();
    now += CorvaneUpdateComponent::DeviceSilenceLimitMs;
    page.timerCallback();
    EXPECT_TRUE (messages.getCalls().empty());
    EXPECT_EQ (page.getProgress(), 0.5);

    now += 1;
    page.timerCallback();
    ASSERT_EQ (messages.getCalls().size(), 1u);
    EXPECT_EQ (messages.getCalls()[0].mText, "The device did not answer after the firmware was sent. The update stopped. Please restart your Corvane and run the update again.");
    EXPECT_FALSE (page.isTransferRunning());
}
