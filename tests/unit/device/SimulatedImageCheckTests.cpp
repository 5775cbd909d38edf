// The simulated devices check the impulse images they receive, as a device would, and keep
// what they took for byte comparison.
#include "data/Cabinet48Images.h"
#include "data/Impulse96kImage.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/protocol/TransferFraming.h"
#include "device/sim/SimulatedTransferReceiver.h"
#include "support/DeviceUnderTest.h"
#include "support/SyntheticCabinet.h"
#include <gtest/gtest.h>

namespace
{
using Outcome = SimulatedTransferReceiver::Outcome;
using Bytes = std::vector<juce::uint8>;

/** Name, header reports, chunks and the end of a Pello/Orlo cabinet transfer. */
std::vector<HidReport> cabinetReports (const Bytes& image, int arg, int slot)
{
    // The name goes ahead of the header, so the receiver knows it by the time the image starts.
    std::vector<HidReport> reports { buildTransferName ("Green", 10) };
    const int headerBytes = TransferFraming::headerByteCount (TransferKind::PelloCabinet, arg);

    // arg decides the header form. The long form spreads the header over a first report and its
    // continuations, numbered from 1; the short one fits into a single report.
    if (TransferFraming::hasLongHeader (TransferKind::PelloCabinet, arg))
    {
        const auto first = TransferFraming::longHeaderSpan (0);
        reports.push_back (buildPelloTransferHeader (0, TransferKind::PelloCabinet, (int) image.size(), arg, slot, image.data(), first.mCount));
        for (int sequence = 1; sequence <= TransferFraming::HeaderContinuationCount; ++sequence)
        {
            const auto span = TransferFraming::longHeaderSpan (sequence);
            reports.push_back (buildPelloHeaderContinuation (sequence, TransferKind::PelloCabinet, image.data() + span.mOffset, span.mCount));
        }
    }
    else
    {
        reports.push_back (buildPelloTransferHeader (0, TransferKind::PelloCabinet, (int) image.size(), arg, slot, image.data(), headerBytes));
    }

    // Chunks start where the header stopped, as the header reports have already carried those
    // bytes. The last chunk is cut to what is left, and an image that ends on a chunk border gets
    // no empty one.
    for (int offset = headerBytes; offset < (int) image.size(); offset += TransferChunkSize)
        reports.push_back (buildTransferChunk (image.data() + offset, juce::jmin (TransferChunkSize, (int) image.size() - offset)));
    reports.push_back (buildTransferEnd());
    return reports;
}

/** Header, chunks and two end reports, as the writer sends them after a short last chunk. */
std::vector<HidReport> hrReports (const Bytes& data, int slot)
{
    std::vector<HidReport> reports { buildHRTransferHeader (TransferKind::HRImpulse, (int) data.size(), slot, "Room") };
    // Starts at 0, unlike the cabinet transfer: this header describes the data but carries none of
    // it.
    for (int offset = 0; offset < (int) data.size(); offset += TransferChunkSize)
        reports.push_back (buildTransferChunk (data.data() + offset, juce::jmin (TransferChunkSize, (int) data.size() - offset)));
    reports.push_back (buildTransferEnd());
    reports.push_back (buildTransferEnd());
    return reports;
}

/** The receiver's answer to the end report (the first one) after everything before it. */
Outcome outcomeAtEnd (DeviceModel model, const std::vector<HidReport>& reports, Bytes* received = nullptr)
{
    // A new receiver for each call, so one case cannot influence the next.
    SimulatedTransferReceiver receiver (model);
    for (const auto& report : reports)
    {
        const auto outcome = receiver.receive (report);
        // Stops at whichever comes first, the end report or a refusal, because a bad transfer may
        // be given up before its end. A second end report is never fed in.
        if (report[1] == (int) OutReport::TransferEnd || outcome == Outcome::Abandon)
        {
            if (received != nullptr)
            {
                // Copied out here because the receiver, and the data with it, is gone once the
                // function returns.
                const auto& data = receiver.getTransfer().mData;
                received->assign (static_cast<const juce::uint8*> (data.getData()), static_cast<const juce::uint8*> (data.getData()) + data.getSize());
            }
            return outcome;
        }
    }
    // Reached only when the list held no end report and nothing was refused.
    return Outcome::None;
}

Bytes silenceImage()
{
    // Silence still makes a complete image with its marker and sums, which the tests can then
    // damage in one place at a time.
    const std::vector<float> silence (Impulse96kImage::SampleCount, 0.0f);
    const auto image = Impulse96kImage::fromSamples (silence.data());
    return { image.mBytes.begin(), image.mBytes.end() };
}
} // namespace

TEST (SimulatedImageCheck, PelloCabinetImagesAreTakenOnlyWithTheirSums)
{
    const auto full = SyntheticCabinet::expectedFullImage();
    const auto single = SyntheticCabinet::expectedSingleImage (3, 1);

    const auto changed = [] (Bytes bytes, size_t index)
    {
        // Flips one bit, so the byte is sure to change whatever it held: 0x33 becomes 0x23. The
        // image comes in by value and the original stays whole for the other cases.
        bytes[index] ^= 0x10;
        return bytes;
    };
    auto swapped = full; // two data bytes exchanged: the plain sums hold, s2 does not
    // The two neighbours have to differ, or the swap would leave the image as it was.
    std::swap (swapped[300], swapped[301]);

    struct Case
    {
        const char* mLabel;
        Bytes mImage;
        int mArg;
        Outcome mExpected;
    };

    // Two whole images are taken, one for each header form; each of the others has a single thing
    // wrong. The damaged bytes lie in data, sums and header, so every kind of check is the one to
    // refuse at least once. The last two keep their bytes intact but have the wrong header form or
    // length.
    const std::vector<Case> cases {
        { "a whole full image", full, 0, Outcome::Complete },
        { "a whole single image", single, ShortCabinetHeaderArg, Outcome::Complete },
        { "a full image with a data byte changed", changed (full, 100000), 0, Outcome::Abandon },
        { "a full image with two data bytes swapped", swapped, 0, Outcome::Abandon },
        { "a full image with a group sum changed", changed (full, 210), 0, Outcome::Abandon },
        { "a full image with its header sum changed", changed (full, 224), 0, Outcome::Abandon },
        { "a single image with s2 changed", changed (single, 15), ShortCabinetHeaderArg, Outcome::Abandon },
        { "a single image with a sample S changed", changed (single, 5), ShortCabinetHeaderArg, Outcome::Abandon },
        { "a single image sent with the long header", single, 0, Outcome::Abandon },
        { "a single image cut short", Bytes (single.begin(), single.end() - 60), ShortCabinetHeaderArg, Outcome::Abandon },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mLabel);
        Bytes received;
        // The outcome must match, and the same call brings back the bytes that arrived.
        EXPECT_EQ (outcomeAtEnd (DeviceModel::Orlo, cabinetReports (c.mImage, c.mArg, 2), &received), c.mExpected);
        if (c.mExpected == Outcome::Complete)
        {
            // The receiver joins header and chunks again, so equality here also proves that no
            // byte was lost or doubled at their borders.
            EXPECT_TRUE (received == c.mImage);
        }
    }
}

TEST (SimulatedImageCheck, HRImagesAreTakenOnlyWithTheirMarkerAndSums)
{
    const auto image = silenceImage();
    auto badSum = image;
    // Each copy is damaged after the image was built, so its stored sums no longer fit or its
    // marker is gone. One copy per fault keeps the checks apart.
    badSum[6165] ^= 1;
    auto badMarker = image;
    badMarker[6158] = 0;
    auto badSample = image;
    badSample[1000] = 7;

    // A cabinet file stored as it is carries no sums the device knows of.
    const auto cabinetFile = Bytes (6000, 0x33);

    // Slot 62 lies in the user list and slot 3 among the cabinets. The first takes a checked
    // image, the last a plain file of 6000 equal bytes, which is accepted as it is.
    EXPECT_EQ (outcomeAtEnd (DeviceModel::HR310, hrReports (image, 62)), Outcome::Complete);
    EXPECT_EQ (outcomeAtEnd (DeviceModel::KS640, hrReports (badSum, 62)), Outcome::Abandon);
    EXPECT_EQ (outcomeAtEnd (DeviceModel::HR310, hrReports (badMarker, 62)), Outcome::Abandon);
    EXPECT_EQ (outcomeAtEnd (DeviceModel::KS640, hrReports (badSample, 62)), Outcome::Abandon);
    EXPECT_EQ (outcomeAtEnd (DeviceModel::HR310, hrReports (cabinetFile, 3)), Outcome::Complete);
}

TEST (SimulatedImageCheck, TheDeviceAnswersABadImageWithAResetAndKeepsAGoodOne)
{
    DeviceUnderTest hr (DeviceModel::HR310);
    auto bad = silenceImage();
    // One data byte altered behind the back of the sums.
    bad[20] = 1;

    for (const auto& report : hrReports (bad, 51))
        hr.write (report);
    const auto replies = hr.received();
    // The last reply is the verdict; acknowledgements may stand before it.
    ASSERT_FALSE (replies.empty());
    EXPECT_EQ (replies.back()[1], (int) InReport::Reply);
    EXPECT_EQ (replies.back()[2], (int) ReplyCode::TransferReset);
    // A refused image must not show up among the kept transfers, or the byte comparison further
    // down would find two.
    EXPECT_TRUE (hr.mDevice->getReceivedTransfers().empty());

    // The good image after it is kept whole; the second end report changes nothing.
    const auto good = silenceImage();
    // Sent to the same device, which shows that a refusal does not block the next transfer.
    for (const auto& report : hrReports (good, 51))
        hr.write (report);
    const auto transfers = hr.mDevice->getReceivedTransfers();
    // One transfer, although the reports end with two end reports and a bad image went before.
    ASSERT_EQ (transfers.size(), 1u);
    EXPECT_TRUE (transfers[0].mData.matches (good.data(), good.size()));
    // Slot 51 is record 1 of the user list, and the name is the one given in the transfer header.
    EXPECT_EQ (hr.mDevice->getState().mUserBanks[0][1].getName(), "Room");
}

TEST (SimulatedImageCheck, APelloKeepsAFullCabinetInMemoryButNotAPreview)
{
    DeviceUnderTest pello (DeviceModel::Pello);
    const auto before = pello.mDevice->getState();

    // The short header marks a single image, which the device receives in full but does not store
    // in a slot.
    for (const auto& report : cabinetReports (SyntheticCabinet::expectedSingleImage (0, 0), ShortCabinetHeaderArg, 0))
        pello.write (report);
    // Shows that the transfer was accepted, so the unchanged name below is not just the result of
    // a refusal.
    ASSERT_EQ (pello.mDevice->getReceivedTransfers().size(), 1u);
    EXPECT_EQ (pello.mDevice->getState().mCabinetSlots[0].getName(), before.mCabinetSlots[0].getName());

    // A full image goes into its slot with the layout, flag and instrument of its header.
    for (const auto& report : cabinetReports (SyntheticCabinet::expectedFullImage(), 0, 1))
        pello.write (report);
    // The list grows with each accepted transfer, previews included.
    ASSERT_EQ (pello.mDevice->getReceivedTransfers().size(), 2u);
    const auto slot = pello.mDevice->getState().mCabinetSlots[1];
    EXPECT_EQ (slot.getName(), "Green");
    // Bytes 12 to 14 of the cabinet file reach the slot through the image header, so these three
    // also check that the long header was put together in the right order.
    EXPECT_EQ (slot.mLayoutCode, SyntheticCabinet::fileByte (12));
    EXPECT_EQ (slot.mCabinetFlag, SyntheticCabinet::fileByte (13));
    EXPECT_EQ (slot.mInstrument, SyntheticCabinet::fileByte (14));
}
