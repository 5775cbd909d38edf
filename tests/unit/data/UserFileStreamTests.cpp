/*
 * Checks how user files are opened, read and listed when the folder holds pipes, links,
 * sub-folders and oversized files as well as ordinary ones. The hostile tests fill a HostileFolder
 * per extension and then go through UserFileStream, listFolder or CabinetFile::readHeader by file
 * name. Outcomes are compared with a refusal value, an exact list of names, or the bytes JUCE
 * loads from the same file. One test uses a plain ten-byte file instead, to pin down seeking and
 * short reads.
 */
#include "data/CabinetFile.h"
#include "data/FirmwareFiles.h"
#include "data/FolderListing.h"
#include "data/UserFileStream.h"
#include "support/FirmwareTestFiles.h"
#include "support/HostileFolder.h"

namespace
{
using Refusal = UserFileStream::Refusal;
// Has to stay above the size of garbage.spk and below HostileFolder::SparseSize, or the None and
// TooLarge rows no longer hold.
constexpr juce::int64 Bound = 1024 * 1024;
} // namespace

TEST (UserFileStream, OpensOnlyRegularFilesWithinTheirBound)
{
    HostileFolder hostile;
    hostile.populate ({ ".spk" });
    const auto folder = hostile.getFolder();
    // Taken before anything is opened, so that the comparison at the end shows that neither
    // opening nor reading changed the folder.
    const auto before = hostile.snapshot();

    struct Case
    {
        const char* name;
        Refusal refusal;
    };

    // A pipe opened for reading would block until a writer came: it must never be opened.
    const Case cases[] = {
        { "garbage.spk", Refusal::None },
        { "empty.spk", Refusal::None },
        { "pipe.spk", Refusal::NotAFile },
        { "pipelink.spk", Refusal::NotAFile },
        { "zero.spk", Refusal::NotAFile },
        { "dangling.spk", Refusal::NotAFile },
        { "loopA.spk", Refusal::NotAFile },
        { "folder.spk", Refusal::NotAFile },
        { "missing.spk", Refusal::NotAFile },
        { "sparse.spk", Refusal::TooLarge },
    };

    for (const auto& c : cases)
    {
        // Starts at a value no row expects, so an open that leaves the refusal unset fails the
        // comparison, on success as well.
        auto refusal = Refusal::Unreadable;
        const auto stream = UserFileStream::open (folder.getChildFile (c.name), Bound, &refusal);
        EXPECT_EQ (refusal, c.refusal) << c.name;
        EXPECT_EQ (stream != nullptr, c.refusal == Refusal::None) << c.name;
        EXPECT_EQ (UserFileStream::readWhole (folder.getChildFile (c.name), Bound).mRefusal, c.refusal) << c.name;
    }

    // A header reads its header, whatever the bound lets the file be.
    const auto head = UserFileStream::readStart (folder.getChildFile ("sparse.spk"), 27, HostileFolder::SparseSize);
    ASSERT_TRUE (head.isOk());
    EXPECT_EQ (head.mData.getSize(), 27u);
    // The size is that of the whole file, not of the 27 bytes taken. The bound passed equals that
    // size, so a file exactly at its bound is accepted.
    EXPECT_EQ (head.mFileSize, HostileFolder::SparseSize);

    const auto whole = UserFileStream::readWhole (folder.getChildFile ("garbage.spk"), Bound);
    juce::MemoryBlock expected;
    ASSERT_TRUE (folder.getChildFile ("garbage.spk").loadFileAsData (expected));
    EXPECT_EQ (whole.mData, expected);
    // A file over the bound is refused outright, not cut to its first 299 bytes.
    EXPECT_EQ (UserFileStream::readWhole (folder.getChildFile ("garbage.spk"), 299).mRefusal, Refusal::TooLarge);

    EXPECT_EQ (hostile.snapshot(), before);
}

TEST (UserFileStream, StreamSeeksAndStopsAtItsLength)
{
    TemporaryFolder temporary;
    const auto file = temporary.getFolder().getChildFile ("a.usp");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));

    auto stream = UserFileStream::open (file, Bound);
    ASSERT_NE (stream, nullptr);
    char buffer[16] {};
    EXPECT_TRUE (stream->setPosition (7));
    // Ten bytes less position 7 leaves three, so asking for 16 returns 3 and the stream is then
    // exhausted.
    EXPECT_EQ (stream->read (buffer, 16), 3);
    EXPECT_EQ (juce::String (buffer, 3), "789");
    EXPECT_TRUE (stream->isExhausted());
    // Position 11 is past the ten-byte length and is refused. Going back to 0 lets readString
    // start from a known place.
    EXPECT_FALSE (stream->setPosition (11));
    EXPECT_TRUE (stream->setPosition (0));
    EXPECT_EQ (stream->readString(), "0123456789");
}

TEST (FolderListing, ListsRegularFilesAndCountsNamesItCannotShow)
{
    HostileFolder hostile;
    hostile.populate ({ ".spk", ".WAV" });
    const auto folder = hostile.getFolder();
    ASSERT_TRUE (folder.getChildFile ("Upper.SPK").replaceWithText ("x"));
    ASSERT_TRUE (folder.getChildFile ("garbage.spk").createSymbolicLink (folder.getChildFile ("linked.spk"), false));

    auto names = [] (const juce::Array<juce::File>& files)
    {
        juce::StringArray result;
        for (const auto& file : files)
            result.add (file.getFileName());
        return result.joinIntoString (",");
    };

    const auto any = listFolder (folder, { ".spk", ".wav" });
    // Files come grouped in the order the extensions were asked for, and by name within a group,
    // capitals first. The link is listed because it leads to a regular file.
    EXPECT_EQ (names (any.mFiles), "Upper.SPK,empty.spk,garbage.spk,linked.spk,sparse.spk,empty.WAV,garbage.WAV,sparse.WAV");
    EXPECT_EQ (any.mUnlistedNames, 4) << "a name that is not UTF-8 and one with a line break, per extension";

    // The folder only has ".WAV" in capitals, so an exact ".wav" matches nothing, and the names
    // that cannot be shown drop out of the count too.
    const auto exact = listFolder (folder, { ".wav" }, ExtensionCase::Exact);
    EXPECT_TRUE (exact.mFiles.isEmpty());
    EXPECT_EQ (exact.mUnlistedNames, 0);

    EXPECT_TRUE (listFolder (folder.getChildFile ("missing"), { ".spk" }).mFiles.isEmpty());
    EXPECT_TRUE (listFolder (folder.getChildFile ("pipe.spk"), { ".spk" }).mFiles.isEmpty());
}

TEST (FolderListing, CabinetHeadersOnlyFromReadableFiles)
{
    HostileFolder hostile;
    hostile.populate ({ ".spk" });
    const auto folder = hostile.getFolder();

    // empty.spk can be opened, as the first test shows, but has no bytes to make a header from.
    for (auto name : { "empty.spk", "pipe.spk", "zero.spk", "dangling.spk", "folder.spk", "sparse.spk" })
        EXPECT_FALSE (CabinetFile::readHeader (folder.getChildFile (name)).has_value()) << name;

    const auto header = CabinetFile::readHeader (folder.getChildFile ("garbage.spk"));
    ASSERT_TRUE (header.has_value());
    juce::MemoryBlock expected;
    folder.getChildFile ("garbage.spk").loadFileAsData (expected);
    // The header is the first HeaderSize bytes as they stand: even garbage yields one, since the
    // content is not judged here.
    EXPECT_EQ (juce::MemoryBlock (header->data(), header->size()), juce::MemoryBlock (expected.getData(), CabinetFile::HeaderSize));
}
