/*
 * Writes firmware files into temporary folders and checks which one is chosen for a device model
 * and which are refused before sending. There are two forms: a single .fwu file whose header
 * carries model and version, and a pair of .fwa and .fwb files whose name carries them. Choosing
 * takes the highest version among the usable files. The check before sending answers with an empty
 * text when the file is fit, and reading for sending returns either the data or null with a
 * failure text.
 */
#include "data/FirmwareFiles.h"
#include "support/CentralModelFixture.h"
#include "support/FirmwareTestFiles.h"
#include "support/HostileFolder.h"
#include <unistd.h>

TEST (FirmwareFiles, VersionsFromPartANames)
{
    struct Case
    {
        const char* name;
        int major, minor;
    };

    // The last underscore separates major from minor, and a part that does not start with a number
    // counts as 0. Numbers too large for an int stay at its maximum; 4294967297 is 2^32 + 1 and
    // would turn into 1 if it wrapped round.
    const Case cases[] = {
        { "Corvane_HR310_v2_05", 2, 5 },
        { "Corvane_KS640_v1_14", 1, 14 },
        { "Corvane_HR310_v12_3", 12, 3 },
        { "Corvane_HR310_v2", 0, 0 },
        { "Corvane_HR310_vx_5", 0, 5 },
        { "Corvane_HR310_v2_beta", 2, 0 },
        { "Corvane_HR310_v2_1_7", 2, 7 }, // the major is the number leading "2_1"
        { "Corvane_HR310_v99999999999_4294967297", 2147483647, 2147483647 }, // saturates
    };

    for (const auto& c : cases)
    {
        const auto version = FirmwareFiles::versionFromPartAName (c.name);
        EXPECT_EQ (version.mMajor, c.major) << c.name;
        EXPECT_EQ (version.mMinor, c.minor) << c.name;
    }

    // The minor number is padded to two digits. The extra parentheses keep the comma inside the
    // braces from splitting the macro's argument.
    EXPECT_EQ ((FirmwareVersion { 2, 5 }.toString()), "2.05");
    EXPECT_EQ ((FirmwareVersion { 1, 14 }.toString()), "1.14");
    EXPECT_EQ ((FirmwareVersion { 0, 0 }.toString()), "0.00");
}

TEST (FirmwareFiles, ChoiceForEachModel)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();

    // The numbers after the file are model, major and minor; 3 belongs to Pello and 4 to Orlo.
    // Minors compare as numbers, so 2.10 beats 2.5, although "10" sorts before "5" as text.
    writeFwu (folder.getChildFile ("a.fwu"), 3, 2, 10);
    writeFwu (folder.getChildFile ("b.fwu"), 3, 2, 5);
    writeFwu (folder.getChildFile ("c.fwu"), 4, 9, 99);
    writeFwu (folder.getChildFile ("d.fwu"), 4, 1, 0);
    writeFwu (folder.getChildFile ("e.fwu"), 4, 1, 0);
    writePair (folder, "Corvane_HR310_v2_05");
    // The newest pair is neither the first nor the last written, so neither position alone can
    // produce the right answer.
    writePair (folder, "Corvane_HR310_v2_10");
    writePair (folder, "Corvane_HR310_v2_07");
    // Highest version of all, but written without part B, so it must be passed over.
    writePair (folder, "Corvane_HR310_v3_00", false);
    writePair (folder, "Corvane_KS640_v1_14");
    // Only the folder itself is searched; the 99.0 in here must not beat the 2.10 above it.
    folder.getChildFile ("sub").createDirectory();
    writeFwu (folder.getChildFile ("sub/z.fwu"), 3, 99, 0);

    struct Case
    {
        DeviceModel model;
        const char* file;
        int major, minor;
    };

    const Case cases[] = {
        { DeviceModel::Pello, "a.fwu", 2, 10 },
        { DeviceModel::Orlo, "c.fwu", 9, 99 },
        { DeviceModel::HR310, "Corvane_HR310_v2_10.fwa", 2, 10 },
        { DeviceModel::KS640, "Corvane_KS640_v1_14.fwa", 1, 14 },
    };

    for (const auto& c : cases)
    {
        auto choice = FirmwareFiles::choose (folder, c.model);
        ASSERT_TRUE (choice.has_value()) << c.file;
        EXPECT_EQ (choice->mFile.getFileName(), c.file);
        EXPECT_EQ (choice->mVersion.mMajor, c.major);
        EXPECT_EQ (choice->mVersion.mMinor, c.minor);
        if (isHRFamily (c.model))
            EXPECT_EQ (choice->mFileB, choice->mFile.withFileExtension (".fwb"));
    }

    // Equal versions: the one listed last wins.
    folder.getChildFile ("c.fwu").deleteFile();
    EXPECT_EQ (FirmwareFiles::choose (folder, DeviceModel::Orlo)->mFile.getFileName(), "e.fwu");
}

TEST (FirmwareFiles, NothingToChoose)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();

    // A folder that does not exist gives no choice, the same answer as a folder without a match.
    EXPECT_FALSE (FirmwareFiles::choose (folder.getChildFile ("missing"), DeviceModel::Pello).has_value());
    writeFwu (folder.getChildFile ("orlo.fwu"), 4, 2, 0);
    writePair (folder, "Corvane_HR310_v2_05", false);
    writePair (folder, "corvane_hr310_v2_05");
    // A complete pair, so the refusals for HR310 and for no model do not come from an empty
    // folder.
    writePair (folder, "Corvane_KS640_v1_20");

    EXPECT_FALSE (FirmwareFiles::choose (folder, DeviceModel::Pello).has_value()) << "another model's file";
    EXPECT_FALSE (FirmwareFiles::choose (folder, DeviceModel::HR310).has_value()) << "no part B, or a wrong case prefix";
    EXPECT_FALSE (FirmwareFiles::choose (folder, DeviceModel::None).has_value());

    // A version 0.0 file is taken when it is the only one.
    writeFwu (folder.getChildFile ("zero.fwu"), 3, 0, 0);
    EXPECT_TRUE (FirmwareFiles::choose (folder, DeviceModel::Pello).has_value());
}

TEST (FirmwareFiles, FilesUnfitToSendAreRefused)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();

    auto fwu = folder.getChildFile ("pello.fwu");
    // The last argument is the file size. 19 bytes are just enough; the copy cut to 18 below is
    // refused.
    writeFwu (fwu, 3, 2, 0, 19);
    juce::MemoryBlock good;
    fwu.loadFileAsData (good);
    EXPECT_TRUE (FirmwareFiles::checkBeforeSending (fwu, DeviceModel::Pello, good).isEmpty());
    // Same file and same bytes: only the model in the header speaks against Orlo.
    EXPECT_FALSE (FirmwareFiles::checkBeforeSending (fwu, DeviceModel::Orlo, good).isEmpty());

    juce::MemoryBlock shortImage (good.getData(), 18);
    EXPECT_FALSE (FirmwareFiles::checkBeforeSending (fwu, DeviceModel::Pello, shortImage).isEmpty());
    EXPECT_FALSE (FirmwareFiles::checkBeforeSending (fwu, DeviceModel::Pello, {}).isEmpty());

    // A header cut short reads its missing bytes as 0 before unmasking.
    writeFwu (fwu, 3, 2, 0, 3);
    auto header = FirmwareFiles::readPelloHeader (fwu);
    ASSERT_TRUE (header.has_value());
    EXPECT_EQ (header->mModel, 3);
    EXPECT_EQ (header->mVersion.mMajor, FirmwareHeaderMask);
    EXPECT_EQ (header->mVersion.mMinor, FirmwareHeaderMask);

    auto partA = folder.getChildFile ("Corvane_KS640_v1_20.fwa");
    // For a pair the model is taken from the file name: the same three bytes pass for KS640 and
    // are refused for HR310.
    juce::MemoryBlock someBytes ("xyz", 3);
    EXPECT_TRUE (FirmwareFiles::checkBeforeSending (partA, DeviceModel::KS640, someBytes).isEmpty());
    EXPECT_FALSE (FirmwareFiles::checkBeforeSending (partA, DeviceModel::HR310, someBytes).isEmpty());
}

TEST (FirmwareFiles, FilesThatCannotBeSentAreNeverChosen)
{
    HostileFolder hostile;
    // Fills the folder with awkward entries for each of these extensions. The files pipe.fwu and
    // zero.fwa read further down are not written by the test itself.
    hostile.populate ({ ".fwu", ".fwa", ".fwb" });
    const auto folder = hostile.getFolder();

    // A short file claiming a newer version, and one larger than any firmware.
    writeFwu (folder.getChildFile ("good.fwu"), 3, 3, 0);
    // One byte below the minimum and with the highest version, so it would win if size were not
    // considered.
    writeFwu (folder.getChildFile ("short.fwu"), 3, 99, 99, PelloFirmwareMinimumSize - 1);
    const auto huge = folder.getChildFile ("huge.fwu");
    writeFwu (huge, 3, 98, 0);
    // Lengthens the file to one byte above the limit without writing that much data. Its header
    // stays intact, so it still claims 98.0.
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (off_t) MaxFirmwareFileSize + 1), 0);

    writePair (folder, "Corvane_HR310_v2_05");
    writePair (folder, "Corvane_HR310_v9_00");
    // Part B exists but is empty, which must rule out the pair just as a missing one does. Version
    // 8.00 fails by its oversized part A below, which leaves 2.05.
    folder.getChildFile ("Corvane_HR310_v9_00.fwb").replaceWithData ("", 0);
    writePair (folder, "Corvane_HR310_v8_00");
    ASSERT_EQ (::truncate (folder.getChildFile ("Corvane_HR310_v8_00.fwa").getFullPathName().toRawUTF8(), (off_t) MaxFirmwareFileSize + 1), 0);

    struct Case
    {
        DeviceModel model;
        juce::int64 minimum;
        const char* chosen;
    };

    // The update checks pass their minimum, the firmware page none: both choose alike.
    const Case cases[] = {
        { DeviceModel::Pello, 0, "good.fwu" },
        { DeviceModel::Pello, PelloFirmwareMinimumSize, "good.fwu" },
        { DeviceModel::HR310, 0, "Corvane_HR310_v2_05.fwa" },
    };

    for (const auto& c : cases)
    {
        const auto choice = FirmwareFiles::choose (folder, c.model, c.minimum);
        ASSERT_TRUE (choice.has_value()) << c.chosen;
        EXPECT_EQ (choice->mFile.getFileName(), c.chosen);
    }

    // Reading checks the size for itself and does not rely on the file having come from choose.
    const auto refused = FirmwareFiles::readForSending (huge, DeviceModel::Pello);
    EXPECT_EQ (refused.mData, nullptr);
    EXPECT_TRUE (refused.mFailure.contains ("too large")) << refused.mFailure;

    EXPECT_EQ (FirmwareFiles::readForSending (folder.getChildFile ("pipe.fwu"), DeviceModel::Pello).mData, nullptr);
    EXPECT_EQ (FirmwareFiles::readForSending (folder.getChildFile ("zero.fwa"), DeviceModel::HR310).mData, nullptr);

    const auto sent = FirmwareFiles::readForSending (folder.getChildFile ("good.fwu"), DeviceModel::Pello);
    ASSERT_NE (sent.mData, nullptr);
    // good.fwu was written without a size, for which the helper uses 64 bytes; all of them must
    // arrive.
    EXPECT_EQ ((int) sent.mData->getSize(), 64);
}
