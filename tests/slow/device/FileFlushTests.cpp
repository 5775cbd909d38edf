// The file flusher in real time: each file synced before it replaces the old one, outcomes
// told in the order queued, on the message thread or on its own, a disk that holds a write past
// the end of the program, and disk hooks let go only once no sync is in them.
#include "data/AtomicFile.h"
#include "data/FileFlusher.h"
#include "support/CentralModelFixture.h"
#include "support/DiskSyncs.h"
#include "support/FileWrites.h"
#include "support/MessageLoopWaits.h"
#include <atomic>
#include <condition_variable>
#include <thread>

namespace
{
// Far below the deadline of any wait here: the flusher gives up on a held disk long before.
constexpr int GiveUpMs = 50;

using Outcome = AtomicFile::Outcome;

/** Queues the file and keeps its answer (message thread). */
void writeTo (FileFlusher& flusher, const juce::File& file, const juce::String& text, std::vector<Outcome>& answers)
{
    flusher.write (FileWrite::ofText (file, text), [&answers] (Outcome outcome)
                   { answers.push_back (outcome); });
}
} // namespace

TEST (FileFlusher, SyncsTheTemporaryFileBeforeTheRenameAndTheFolderAfter)
{
    TemporaryFolder folder;
    const auto target = folder.getFolder().getChildFile ("Telvo.cfg");
    ASSERT_TRUE (target.replaceWithText ("old"));

    // What the disk is asked, and what the folder holds at that moment.
    struct Seen
    {
        juce::File mPath, mTarget;
        juce::String mPathHolds, mTargetHolds;
        bool mOnMessageThread = false;
    };
    std::mutex lock;
    std::vector<Seen> seen;
    AtomicFile::setSyncForTests ([&] (const juce::File& path, const juce::File& stands)
                                 {
        std::lock_guard<std::mutex> guard (lock);
        seen.push_back ({ path, stands, path.existsAsFile() ? path.loadFileAsString() : juce::String(),
                          target.loadFileAsString(), juce::MessageManager::existsAndIsCurrentThread() });
        return true; });

    FileFlusher flusher;
    std::vector<Outcome> answers;
    writeTo (flusher, target, "new", answers);
    ASSERT_TRUE (runMessagesUntil ([&answers]
                                   { return ! answers.empty(); }));
    EXPECT_TRUE (flusher.finish (MessageWaitDeadlineMs));
    AtomicFile::setSyncForTests (nullptr);

    EXPECT_EQ (answers, std::vector<Outcome> { Outcome::Written });
    EXPECT_EQ (target.loadFileAsString(), "new");
    ASSERT_EQ (seen.size(), 2u);

    // First the temporary file beside the target, whole, while the target still holds the old
    // contents: the rename has not happened yet.
    EXPECT_EQ (seen[0].mTarget, target);
    EXPECT_NE (seen[0].mPath, target);
    EXPECT_EQ (seen[0].mPath.getParentDirectory(), folder.getFolder());
    EXPECT_EQ (seen[0].mPathHolds, "new");
    EXPECT_EQ (seen[0].mTargetHolds, "old");

    // Then the folder, once the target holds the new contents and the temporary file is gone.
    EXPECT_EQ (seen[1].mPath, folder.getFolder());
    EXPECT_EQ (seen[1].mTargetHolds, "new");
    EXPECT_FALSE (seen[0].mPath.exists());

    EXPECT_FALSE (seen[0].mOnMessageThread || seen[1].mOnMessageThread);
    EXPECT_EQ (folder.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (FileFlusher, TellsEachOutcomeAndAFailedSyncAsNotConfirmed)
{
    TemporaryFolder folder;
    const auto base = folder.getFolder();
    const auto in = [&base] (const char* name)
    { return base.getChildFile (name); };
    ASSERT_TRUE (in ("folder refuses").createDirectory());
    ASSERT_TRUE (in ("a folder.prs").createDirectory());
    ASSERT_TRUE (in ("file refuses.prs").replaceWithText ("old"));

    struct Case
    {
        juce::File mTarget;
        Outcome mOutcome;
        juce::String mHolds; // what the target holds afterwards
    };
    const Case cases[] = {
        { in ("fine.prs"), Outcome::Written, "fine.prs" },
        // The disk refuses the file's sync, or its folder's: it is in place all the same.
        { in ("file refuses.prs"), Outcome::NotConfirmed, "file refuses.prs" },
        { in ("folder refuses/inside.prs"), Outcome::NotConfirmed, "folder refuses/inside.prs" },
        // Not written: the old stays, and no temporary file is left behind.
        { in ("missing folder/never.prs"), Outcome::NotWritten, {} },
        { in ("a folder.prs"), Outcome::NotWritten, {} },
    };

    DiskSyncs syncs;
    syncs.open();
    syncs.fail (in ("file refuses.prs"));
    syncs.fail (in ("folder refuses"));

    FileFlusher flusher;
    std::vector<Outcome> answers;
    for (const auto& c : cases)
        writeTo (flusher, c.mTarget, c.mTarget.getRelativePathFrom (base), answers);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return answers.size() == std::size (cases); }));
    EXPECT_TRUE (flusher.finish (MessageWaitDeadlineMs));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.mTarget.getFullPathName());
        EXPECT_EQ (answers[i], c.mOutcome);
        if (c.mHolds.isNotEmpty())
            EXPECT_EQ (c.mTarget.loadFileAsString(), c.mHolds);
        else
            EXPECT_FALSE (c.mTarget.existsAsFile());
    }
    EXPECT_FALSE (syncs.wasOnMessageThread());
    EXPECT_EQ (base.findChildFiles (juce::File::findFiles, true, ".*").size(), 0);
}

TEST (FileFlusher, AnswersInTheOrderQueuedOnceTheFolderIsSynced)
{
    TemporaryFolder folder;
    const auto first = folder.getFolder().getChildFile ("first"), second = folder.getFolder().getChildFile ("second");
    DiskSyncs syncs;

    FileFlusher flusher;
    std::vector<juce::String> answers;
    std::atomic<bool> onItsThread { false };
    std::atomic<bool> answeredThere { false };
    flusher.write (FileWrite::ofText (first, "1"), [&answers] (Outcome)
                   { answers.push_back ("first"); });
    flusher.write (FileWrite::ofText (second, "2"), [&answers] (Outcome)
                   { answers.push_back ("second"); });
    flusher.afterQueued ([&answers]
                         { answers.push_back ("after both"); });
    flusher.write (
        FileWrite::ofText (first, "3"), [&] (Outcome outcome)
        {
            onItsThread = ! juce::MessageManager::existsAndIsCurrentThread();
            answeredThere = outcome == Outcome::Written; },
        FileFlusher::AnswerOn::FlushThread);

    // Held at the folder: nothing is answered, and the message thread runs on.
    EXPECT_TRUE (syncs.messagesFlowWhileHeld());
    EXPECT_TRUE (answers.empty());

    syncs.open();
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return answers.size() == 3 && answeredThere; }));
    EXPECT_EQ (answers, (std::vector<juce::String> { "first", "second", "after both" }));
    EXPECT_TRUE (onItsThread);
    EXPECT_EQ (first.loadFileAsString(), "3");
    EXPECT_EQ (second.loadFileAsString(), "2");
    EXPECT_FALSE (syncs.wasOnMessageThread());
    EXPECT_TRUE (flusher.finish (MessageWaitDeadlineMs));
}

TEST (FileFlusher, OnceFinishHasGivenUpOnAHeldDiskNoAnswerComesOnItsThread)
{
    TemporaryFolder folder;
    DiskSyncs syncs;

    FileFlusher flusher;
    std::atomic<int> answers { 0 };
    flusher.write (
        FileWrite::ofText (folder.getFolder().getChildFile ("held"), "held"), [&answers] (Outcome)
        { ++answers; },
        FileFlusher::AnswerOn::FlushThread);
    ASSERT_TRUE (runMessagesUntil ([&syncs]
                                   { return syncs.isHolding(); }));

    EXPECT_FALSE (flusher.finish (GiveUpMs));

    // The disk lets the write go: the thread ends without a word to whoever has gone.
    syncs.open();
    EXPECT_TRUE (flusher.finish (MessageWaitDeadlineMs));
    EXPECT_EQ (answers, 0);
}

TEST (FileFlusher, ADiskHookIsLetGoOnlyOnceNoSyncIsInIt)
{
    TemporaryFolder folder;

    // What the hook uses lives only as long as the test says: it must be out of the hook by
    // then (the address sanitizer sees a use after free otherwise).
    struct Gate
    {
        std::mutex mLock;
        std::condition_variable mChanged;
        bool mInside = false, mReleased = false;
    };
    auto gate = std::make_unique<Gate>();
    AtomicFile::setSyncForTests ([held = gate.get()] (const juce::File&, const juce::File&)
                                 {
        std::unique_lock<std::mutex> lock (held->mLock);
        held->mInside = true;
        held->mChanged.notify_all();
        held->mChanged.wait_for (lock, std::chrono::milliseconds (MessageWaitDeadlineMs), [held]
                                 { return held->mReleased; });
        held->mInside = false;
        return true; });

    FileFlusher flusher;
    flusher.write (FileWrite::ofText (folder.getFolder().getChildFile ("file"), "file"), nullptr);
    {
        std::unique_lock<std::mutex> lock (gate->mLock);
        ASSERT_TRUE (gate->mChanged.wait_for (lock, std::chrono::milliseconds (MessageWaitDeadlineMs), [&gate]
                                              { return gate->mInside; }));
    }

    // The test ends while the flusher is in the hook: removing it waits for the sync to leave.
    std::atomic<bool> removing { false }, insideWhenRemoved { true };
    std::thread ending ([&]
                        {
        removing = true;
        AtomicFile::setSyncForTests (nullptr);
        std::lock_guard<std::mutex> lock (gate->mLock);
        insideWhenRemoved = gate->mInside; });
    while (! removing)
        std::this_thread::yield();
    {
        std::lock_guard<std::mutex> lock (gate->mLock);
        gate->mReleased = true;
    }
    gate->mChanged.notify_all();
    ending.join();
    EXPECT_FALSE (insideWhenRemoved);

    // Gone: the flusher's next syncs are the disk's own.
    gate = nullptr;
    EXPECT_TRUE (flusher.finish (MessageWaitDeadlineMs));
    EXPECT_TRUE (writeNow (FileWrite::ofText (folder.getFolder().getChildFile ("after"), "after")));
}

/** The end of the program with the disk held or refusing Telvo.cfg: it ends within its bound
    and tells what became of the settings. */
class ConfigAtTheEnd : public CentralModelFixture
{
};

TEST_F (ConfigAtTheEnd, ADiskThatHoldsTheLastWriteIsLeftWithItAndTold)
{
    DiskSyncs syncs;
    model().mUpdateAlert = false;
    ASSERT_TRUE (runMessagesUntil ([&syncs]
                                   { return syncs.isHolding(); }));

    const auto notice = CentralModel::destroyInstance();
    EXPECT_TRUE (notice.contains ("the disk had not confirmed it")) << notice;
    EXPECT_TRUE (syncs.isHolding());

    // Written all the same once the disk lets it go.
    syncs.open();
    const auto config = baseFolder().getChildFile ("Telvo.cfg");
    EXPECT_TRUE (runMessagesUntil ([&config]
                                   {
        const auto xml = juce::parseXML (config);
        return xml != nullptr && xml->getChildByName ("UpdateAlert")->getIntAttribute ("value") == 0; }));
}

TEST_F (ConfigAtTheEnd, ALastWriteTheDiskDoesNotTakeIsTold)
{
    const auto config = baseFolder().getChildFile ("Telvo.cfg");
    struct Case
    {
        const char* mWhat;
        const char* mTold;
    };
    const Case cases[] = {
        { "sync refused", "but the disk did not confirm it" },
        { "not written", "Telvo.cfg could not be written" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        CentralModel::resetForTests();
        model();
        ASSERT_TRUE (filesWritten (model()));

        DiskSyncs syncs;
        syncs.open();
        if (juce::String (c.mWhat) == "sync refused")
        {
            syncs.fail (config);
        }
        else
        {
            // A folder where Telvo.cfg should be: the rename cannot replace it.
            ASSERT_TRUE (config.deleteFile());
            ASSERT_TRUE (config.createDirectory());
        }

        const auto notice = CentralModel::destroyInstance();
        EXPECT_TRUE (notice.contains (c.mTold)) << notice;
        EXPECT_FALSE (syncs.wasOnMessageThread());
        config.deleteRecursively();
    }
}
