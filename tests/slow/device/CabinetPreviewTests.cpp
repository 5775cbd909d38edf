// One microphone position of a cabinet file sent to a simulated Pello or Orlo through the real
// supervisor, reader and writer.
#include "device/DeviceReaderThread.h"
#include "support/ImpulseTransferFixture.h"
#include "support/SyntheticCabinet.h"

namespace
{
class CabinetPreview : public ImpulseTransferFixture
{
protected:
    void connect (DeviceModel deviceModel)
    {
        ImpulseTransferFixture::connect (deviceModel);
        mSource = SyntheticCabinet::writeFile (model().mFactoryImpulseFolder, "Green 4x12.spk");
    }

    juce::File image() const { return mSource.getSiblingFile ("Green 4x12.spk48"); }

    juce::File mSource;
};
} // namespace

TEST_F (CabinetPreview, TheSingleImageArrivesWholeAndTheImageFileIsGone)
{
    connect (DeviceModel::Pello);

    for (const auto& [microphone, side] : { std::pair { 2, 1 }, { 7, 0 } })
    {
        SCOPED_TRACE (juce::String (microphone) + "/" + juce::String (side));
        const auto before = mDevice->getReceivedTransfers().size();
        auto* reader = DeviceReaderThread::getInstance (false);
        reader->mOperationDone = true;

        model().sendCabinetImpulse (mSource, microphone, side);
        // Cleared by the hand-over; only the device's finish sets it again, which a small image
        // can reach before this thread runs on.
        EXPECT_TRUE (! reader->mOperationDone || mDevice->getReceivedTransfers().size() > before);
        EXPECT_FALSE (image().exists());
        ASSERT_TRUE (deviceReceives (before + 1));

        const auto transfer = mDevice->getReceivedTransfers().back();
        EXPECT_EQ (transfer.mKind, TransferKind::PelloCabinet);
        EXPECT_EQ (transfer.mArg, 6);
        EXPECT_EQ (transfer.mSlot, 0);
        EXPECT_EQ (transfer.mName, "Green 4x12");
        const auto expected = SyntheticCabinet::expectedSingleImage (microphone, side);
        EXPECT_TRUE (transfer.mData.matches (expected.data(), expected.size()));
        EXPECT_TRUE (runUntil ([&]
                               { return reader->mOperationDone.load(); },
                               TransferMs));
    }
}

TEST_F (CabinetPreview, APreviewChosenWhileAnotherIsOnItsWayFollowsIt)
{
    connect (DeviceModel::Orlo);
    const auto before = mDevice->getReceivedTransfers().size();

    // Chosen one after the other, the second while the first is still being sent.
    model().sendCabinetImpulse (mSource, 2, 1);
    model().sendCabinetImpulse (mSource, 7, 0);
    ASSERT_TRUE (deviceReceives (before + 2));

    const auto transfers = mDevice->getReceivedTransfers();
    const auto first = SyntheticCabinet::expectedSingleImage (2, 1);
    const auto second = SyntheticCabinet::expectedSingleImage (7, 0);
    EXPECT_TRUE (transfers[before].mData.matches (first.data(), first.size()));
    EXPECT_TRUE (transfers[before + 1].mData.matches (second.data(), second.size()));
    EXPECT_FALSE (image().exists());
}

TEST_F (CabinetPreview, AnIncompleteSourceSendsNothingNotEvenAStaleImage)
{
    connect (DeviceModel::Pello);
    const auto stale = SyntheticCabinet::expectedSingleImage (1, 1);
    ASSERT_TRUE (image().replaceWithData (stale.data(), stale.size()));

    auto shortened = SyntheticCabinet::makeFile();
    shortened.setSize (shortened.getSize() - 3);
    ASSERT_TRUE (mSource.replaceWithData (shortened.getData(), shortened.getSize()));

    model().sendCabinetImpulse (mSource, 1, 1);
    expectNothingSent();
    EXPECT_TRUE (image().existsAsFile());
}

TEST_F (CabinetPreview, AFullImageTravelsUnderTheLongHeaderIntoItsSlot)
{
    connect (DeviceModel::Pello);
    ASSERT_EQ (model().convertCabinetFileTo48k (mSource), 0);
    ASSERT_EQ (model().writeCabinet48Checksums (mSource), 0);

    auto data = std::make_shared<juce::MemoryBlock>();
    ASSERT_TRUE (image().loadFileAsData (*data));
    ASSERT_TRUE (mWriter->startTransfer (TransferKind::PelloCabinet, (int) data->getSize(), 0, "Green 4x12", 2, data));
    ASSERT_TRUE (deviceReceives (1));

    const auto transfer = mDevice->getReceivedTransfers().back();
    const auto expected = SyntheticCabinet::expectedFullImage();
    EXPECT_TRUE (transfer.mData.matches (expected.data(), expected.size()));
    EXPECT_EQ (mDevice->getState().mCabinetSlots[2].getName(), "Green 4x12");
}
