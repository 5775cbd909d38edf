// Recordings and user impulse files sent to a simulated Pello (kind 6) and HR-310 (kind 3)
// through the real supervisor, reader and writer, and the files that must send nothing.
#include "support/ImpulseTransferFixture.h"
#include "support/TestRecordings.h"
#include <cmath>

namespace
{
/** A tone from sample 50 whose first sample is its peak, at 44.1 kHz in a stereo 24-bit WAV. */
std::vector<float> tone()
{
    std::vector<float> x (3000, 0.0f);
    for (int i = 50; i < 2500; ++i)
        x[(size_t) i] = (float) std::lround (30000.0 * std::cos ((i - 50) * 0.05) * std::exp (-(i - 50) / 600.0)) / 32768.0f;
    return x;
}

class RecordingTransfer : public ImpulseTransferFixture
{
protected:
    juce::File folder() { return model().mUserImpulseFolder; }

    /** A record of that name is in the device's user bank (index 0..3). */
    bool bankHolds (int bank, const juce::String& name)
    {
        return runUntil ([&]
                         {
                             const auto state = mDevice->getState();
                             for (const auto& record : state.mUserBanks[(size_t) bank])
                                 if (record.getName() == name)
                                     return true;
                             return false; },
                         TransferMs);
    }

    /** The last transfer the device kept, after it took one more. (An HR-310's writer stays
        busy until the librarian sees the new list; only the acknowledgements are awaited.) */
    ReceivedTransfer receivedAfter (size_t before)
    {
        EXPECT_TRUE (runUntil ([&]
                               { return mDevice->getReceivedTransfers().size() > before && ! mWriter->isTransferUnderWay(); },
                               TransferMs));
        const auto transfers = mDevice->getReceivedTransfers();
        return transfers.empty() ? ReceivedTransfer {} : transfers.back();
    }
};
} // namespace

TEST_F (RecordingTransfer, APelloTakesARecordingAndAUserImpulseFileIntoItsUserBank)
{
    connect (DeviceModel::Pello);

    // At 48 kHz nothing is resampled: the impulse is the window from the onset, encoded.
    const auto x = tone();
    const auto recording = TestRecordings::write (folder().getChildFile ("Room.wav"), { x, std::vector<float> (3000, 0.9f) }, 48000.0, 24);
    ASSERT_TRUE (model().sendAudioFileAsImpulse (recording, 2, 3));

    auto transfer = receivedAfter (0);
    EXPECT_EQ (transfer.mKind, TransferKind::PelloUserImpulse);
    EXPECT_EQ (transfer.mArg, 2);
    EXPECT_EQ (transfer.mSlot, 3);
    EXPECT_EQ (transfer.mName, "Room");
    std::vector<juce::uint8> expected;
    for (int k = 0; k < 896; ++k)
    {
        const auto value = (int) std::floor (x[(size_t) (50 + k)] / x[50] * 8388607.0f);
        expected.insert (expected.end(), { (juce::uint8) value, (juce::uint8) (value >> 8), (juce::uint8) (value >> 16) });
    }
    EXPECT_TRUE (transfer.mData.matches (expected.data(), expected.size()));
    EXPECT_TRUE (bankHolds (1, "Room"));

    // A spectrum holding only bin 0: every sample at full scale.
    std::vector<int> spectrum (2049, 0);
    spectrum[0] = 0x123456;
    spectrum[2048] = 1;
    const auto usp = TestRecordings::writeBytes (folder(), "Flat.usp", TestRecordings::userImpulseBytes (20, false, spectrum));
    ASSERT_TRUE (model().sendUserImpulseFile (usp, 1, 0));

    transfer = receivedAfter (1);
    EXPECT_EQ (transfer.mKind, TransferKind::PelloUserImpulse);
    EXPECT_EQ (transfer.mName, "Flat");
    ASSERT_EQ (transfer.mData.getSize(), 2688u);
    for (size_t i = 0; i < 2688; i += 3)
        ASSERT_EQ (juce::ByteOrder::littleEndian24Bit (static_cast<const juce::uint8*> (transfer.mData.getData()) + i), 8388607) << i;
}

TEST_F (RecordingTransfer, AnHR310TakesARecordingAsASealedImage)
{
    connect (DeviceModel::HR310);

    const auto recording = TestRecordings::write (folder().getChildFile ("Hall.aiff"), { tone() }, 44100.0, 16);
    ASSERT_TRUE (model().sendAudioFileAsImage96k (recording, 1, 53));

    const auto transfer = receivedAfter (0);
    EXPECT_EQ (transfer.mKind, TransferKind::HRImpulse);
    EXPECT_EQ (transfer.mSlot, 53);
    EXPECT_EQ (transfer.mName, "Hall");
    ASSERT_EQ (transfer.mData.getSize(), 6166u);
    // The device's own check of marker and sums took it; the header is the image's.
    const auto* bytes = static_cast<const juce::uint8*> (transfer.mData.getData());
    EXPECT_EQ (std::vector<juce::uint8> (bytes, bytes + 14), (std::vector<juce::uint8> { 1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2 }));
    EXPECT_TRUE (bankHolds (0, "Hall"));
}

TEST_F (RecordingTransfer, RefusedFilesSendNothing)
{
    connect (DeviceModel::Pello);
    const auto valid = TestRecordings::wavBytes ({}, juce::MemoryBlock (600, true));
    TestRecordings::WavHeader noRate, hugeData;
    noRate.mRate = 0;
    hugeData.mDataSize = 0xFFFFFFFF;
    juce::MemoryBlock someData (600);
    someData.fillWith (0x35);

    auto shortSpectrum = TestRecordings::userImpulseBytes (30, false, std::vector<int> (2049, 1000));
    shortSpectrum.setSize (shortSpectrum.getSize() - 1);
    std::vector<int> noDivisor (2049, 1000);
    noDivisor[2048] = 0;

    TestRecordings::write (folder().getChildFile ("Capitals.WAV"), { tone() }, 48000.0, 16);
    TestRecordings::writeBytes (folder(), "Silent.wav", valid);
    TestRecordings::writeBytes (folder(), "NoRate.wav", TestRecordings::wavBytes (noRate, someData));
    TestRecordings::writeBytes (folder(), "Huge.wav", TestRecordings::wavBytes (hugeData, someData));
    TestRecordings::writeBytes (folder(), "Short.usp", shortSpectrum);
    TestRecordings::writeBytes (folder(), "NoDivisor.usp", TestRecordings::userImpulseBytes (30, false, noDivisor));

    for (const auto* name : { "Capitals.WAV", "Silent.wav", "NoRate.wav", "Huge.wav", "Missing.wav" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (model().sendAudioFileAsImpulse (folder().getChildFile (name), 1, 0));
        EXPECT_FALSE (model().sendAudioFileAsImage96k (folder().getChildFile (name), 1, 50));
    }
    for (const auto* name : { "Short.usp", "NoDivisor.usp", "Missing.usp" })
        EXPECT_FALSE (model().sendUserImpulseFile (folder().getChildFile (name), 1, 0)) << name;

    expectNothingSent();
    EXPECT_TRUE (mDevice->getReceivedTransfers().empty());
}
