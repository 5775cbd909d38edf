// One microphone position of a cabinet file sent to a simulated Pello or Orlo through the real
// supervisor, reader and writer.
#include "device/DeviceReaderThread.h"
#include "device/ParameterStores.h"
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

    /** Turns the presence knob to a value it did not have; the value. */
    int turnAKnob()
    {
        constexpr int presence = 3;
        const int value = getDeviceParameter (presence, model().mDeviceModel) == 40 ? 41 : 40;
        mWriter->queueParameter (presence, value);
        return value;
    }

    /** Where in the host log the first report that matches is, -1 for nowhere. */
    int indexOf (const std::function<bool (const HidReport&)>& matches) const
    {
        const auto log = mDevice->getHostLog();
        const auto found = std::find_if (log.begin(), log.end(), matches);
        return found == log.end() ? -1 : (int) (found - log.begin());
    }

    /** The name report that starts the preview of that rank among the ones sent. */
    static std::function<bool (const HidReport&)> name (int rank)
    {
        return [rank, seen = -1] (const HidReport& report) mutable
        { return report[1] == (int) OutReport::TransferName && ++seen == rank; };
    }

    static std::function<bool (const HidReport&)> knob (int value)
    {
        return [value] (const HidReport& report)
        { return report[1] == (int) OutReport::SetParameter && report[2] == 3 && report[3] == value; };
    }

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

// Five choices in a row on a link paced like full-speed USB, then a knob: the preview under way
// goes on, the newest replaces the ones waiting, and the knob waits for none of them.
TEST_F (CabinetPreview, OnlyThePreviewUnderWayAndTheNewestAreSentWhole)
{
    connect (DeviceModel::Orlo);
    mDevice->setFramePacing (true);
    mDevice->setAcknowledgeDelayMs (10); // the first stays under way while the others are chosen
    const auto before = mDevice->getReceivedTransfers().size();

    model().sendCabinetImpulse (mSource, 1, 0);
    ASSERT_TRUE (runUntil ([&]
                           { return indexOf (name (0)) >= 0; },
                           TransferMs));
    for (const auto& [microphone, side] : { std::pair { 2, 1 }, { 3, 0 }, { 4, 1 }, { 7, 0 } })
        model().sendCabinetImpulse (mSource, microphone, side);
    const int value = turnAKnob();
    mDevice->setAcknowledgeDelayMs (0);

    ASSERT_TRUE (deviceReceives (before + 2));
    const auto transfers = mDevice->getReceivedTransfers();
    ASSERT_EQ (transfers.size(), before + 2);
    const auto first = SyntheticCabinet::expectedSingleImage (1, 0);
    const auto newest = SyntheticCabinet::expectedSingleImage (7, 0);
    EXPECT_TRUE (transfers[before].mData.matches (first.data(), first.size()));
    EXPECT_TRUE (transfers[before + 1].mData.matches (newest.data(), newest.size()));
    EXPECT_LT (indexOf (knob (value)), indexOf (name (1)));
    EXPECT_FALSE (image().exists());
}

// The device takes the first preview's name and never acknowledges it: that preview is given
// up, and neither the next preview nor a knob turned meanwhile is held back for longer.
TEST_F (CabinetPreview, APreviewTheDeviceNeverAcknowledgesIsGivenUpAndNothingStaysBehindIt)
{
    connect (DeviceModel::Pello);
    mDevice->setDroppingAcknowledgements (true);
    const auto before = mDevice->getReceivedTransfers().size();

    model().sendCabinetImpulse (mSource, 2, 1);
    ASSERT_TRUE (runUntil ([&]
                           { return indexOf (name (0)) >= 0; },
                           TransferMs));
    mDevice->setDroppingAcknowledgements (false);
    model().sendCabinetImpulse (mSource, 7, 0);
    const int value = turnAKnob();

    ASSERT_TRUE (deviceReceives (before + 1));
    EXPECT_GE (indexOf (knob (value)), 0);
    EXPECT_LT (indexOf (knob (value)), indexOf (name (1)));
    const auto transfers = mDevice->getReceivedTransfers();
    ASSERT_EQ (transfers.size(), before + 1);
    const auto second = SyntheticCabinet::expectedSingleImage (7, 0);
    EXPECT_TRUE (transfers.back().mData.matches (second.data(), second.size()));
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
