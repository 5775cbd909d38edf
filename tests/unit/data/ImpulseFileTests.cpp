// The central model's impulse file operations: files in, images beside the source.
#include "data/Cabinet48Images.h"
#include "support/CentralModelFixture.h"
#include "support/SyntheticCabinet.h"

namespace
{
// Each test runs on its own fixture object, so a source file and folder object are never shared
// between tests in memory.
class ImpulseFiles : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so without this call the base fixture's
        // own preparation would be skipped.
        CentralModelFixture::SetUp();
        mSource = SyntheticCabinet::writeFile (mFolder.getFolder(), "Green 4x12.spk");
    }

    // Reads the image back from disk on every call, so a comparison sees what the last operation
    // really left there.
    std::vector<juce::uint8> readImage() const
    {
        juce::MemoryBlock bytes;
        image().loadFileAsData (bytes);
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        return { data, data + bytes.getSize() };
    }

    // The name is the source's name with 48 appended. It is spelled out here and must change
    // together with the name given in SetUp.
    juce::File image() const { return mFolder.getFolder().getChildFile ("Green 4x12.spk48"); }

    TemporaryFolder mFolder;
    juce::File mSource;
};
} // namespace

TEST_F (ImpulseFiles, TheTwoStepsWriteTheFullImageBesideTheSource)
{
    ASSERT_EQ (model().convertCabinetFileTo48k (mSource), 0);
    auto unsealed = readImage();
    // A header of 225 bytes and 64 blocks of 3072 bytes: 225 + 196,608 = 196,833.
    ASSERT_EQ (unsealed.size(), 196833u);
    EXPECT_EQ (unsealed[224], 0);

    ASSERT_EQ (model().writeCabinet48Checksums (mSource), 0);
    EXPECT_TRUE (readImage() == SyntheticCabinet::expectedFullImage());

    // Converting again overwrites the image with the same bytes.
    ASSERT_EQ (model().convertCabinetFileTo48k (mSource), 0);
    ASSERT_EQ (model().writeCabinet48Checksums (mSource), 0);
    EXPECT_TRUE (readImage() == SyntheticCabinet::expectedFullImage());
}

TEST_F (ImpulseFiles, TheTwoStepsWriteTheSingleImageUnderTheSameName)
{
    ASSERT_EQ (model().extractSingleImpulse48k (mSource, 5, 1), 0);
    ASSERT_EQ (model().writeSingleImpulse48Checksums (mSource), 0);
    EXPECT_TRUE (readImage() == SyntheticCabinet::expectedSingleImage (5, 1));

    // Microphones run from 0 to 7, so 8 is refused with 1 and the image of the previous extraction
    // must survive untouched.
    EXPECT_EQ (model().extractSingleImpulse48k (mSource, 8, 0), 1);
    EXPECT_TRUE (readImage() == SyntheticCabinet::expectedSingleImage (5, 1));
}

TEST_F (ImpulseFiles, AnIncompleteOrMissingSourceWritesNothingAndLeavesAnOldImageAlone)
{
    const juce::String oldImage ("an older file the user keeps");
    ASSERT_TRUE (image().replaceWithText (oldImage));

    auto shortened = SyntheticCabinet::makeFile();
    // One byte less is enough to make the cabinet incomplete, the smallest damage the operations
    // must notice.
    shortened.setSize (shortened.getSize() - 1);
    ASSERT_TRUE (mSource.replaceWithData (shortened.getData(), shortened.getSize()));

    EXPECT_EQ (model().convertCabinetFileTo48k (mSource), 1);
    EXPECT_EQ (model().extractSingleImpulse48k (mSource, 0, 0), 1);
    EXPECT_EQ (model().convertCabinetFileTo48k (mFolder.getFolder().getChildFile ("missing.spk")), 1);
    EXPECT_EQ (image().loadFileAsString(), oldImage);

    // An image of another size is not the program's: its sums are not written either.
    EXPECT_EQ (model().writeCabinet48Checksums (mSource), 1);
    EXPECT_EQ (model().writeSingleImpulse48Checksums (mSource), 1);
    EXPECT_EQ (image().loadFileAsString(), oldImage);
}

TEST_F (ImpulseFiles, AChecksumPassOnAForeignImageOfTheOtherFormFails)
{
    // Both forms share one file name, so the full form's checksum pass finds this single image of
    // 12,305 bytes and can refuse it only by its content or size.
    ASSERT_EQ (model().extractSingleImpulse48k (mSource, 0, 0), 0);
    EXPECT_EQ (model().writeCabinet48Checksums (mSource), 1);

    // A longer image (a full one grown by a stray group) is refused too, whole.
    auto longer = SyntheticCabinet::expectedFullImage();
    // 12,288 bytes are four blocks of 3072, the group that belongs to one microphone position.
    longer.resize (longer.size() + 12288, 0x55);
    ASSERT_TRUE (image().replaceWithData (longer.data(), longer.size()));
    EXPECT_EQ (model().writeCabinet48Checksums (mSource), 1);
    EXPECT_TRUE (readImage() == longer);
}
