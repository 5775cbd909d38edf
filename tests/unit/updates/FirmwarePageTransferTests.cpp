#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"
#include "support/CentralModelFixture.h"
#include "support/RecordingMessageService.h"
#include "updates/CorvaneUpdateComponent.h"

namespace
{
/** A writer whose transfer state the test sets by hand: its thread never runs. */
struct HandDrivenWriter : public DeviceWriter
{
    void run() override {}

    /** The writer took the queued transfer and started it. */
    void takeTransfer() { resetQueue(); }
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
        mWriter.takeTransfer();
        mWriter.mTransferBusy = true;
        mWriter.mAwaitingAck = false;
        mWriter.mAckReceived = false;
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
    tick (1);
    EXPECT_EQ (mPage->getProgress(), 0.5);
    EXPECT_TRUE (mMessages.getCalls().empty());
}

TEST_F (FirmwarePageTransferTest, TheDevicesResetIsToldOnceAndUpdateCanRunAgain)
{
    holdBetweenChunks (0.4f);
    mWriter.transferReset (false);
    tick (5);

    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mText, "The device abandoned the firmware transfer. Please try again.");
    EXPECT_FALSE (mPage->isTransferRunning());
    EXPECT_FALSE (mPage->isProgressBarShown());

    tick (1);
    EXPECT_TRUE (mPage->isUpdateButtonShown() && mPage->isUpdateButtonEnabled());
}

// The link was reopened under the page (the writer's mailboxes reset) between two ticks.
TEST_F (FirmwarePageTransferTest, AReopenedLinkEndsTheTransferWithoutAWord)
{
    holdBetweenChunks (0.4f);
    tick (1);
    mWriter.mTransferBusy = false;
    tick (1);

    EXPECT_TRUE (mMessages.getCalls().empty());
    EXPECT_FALSE (mPage->isTransferRunning());
}
