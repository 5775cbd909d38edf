// The file flusher in real time: batches answered in their order, on the message thread or on
// its own, and a disk that holds a flush past the end of the program.
#include "data/AtomicFile.h"
#include "data/FileFlusher.h"
#include "support/CentralModelFixture.h"
#include "support/DiskSyncs.h"
#include "support/MessageLoopWaits.h"
#include <atomic>

namespace
{
// Far below the deadline of any wait here: the flusher gives up on a held disk long before.
constexpr int GiveUpMs = 50;

juce::File written (const juce::File& folder, const juce::String& name)
{
    const auto file = folder.getChildFile (name);
    EXPECT_TRUE (AtomicFile::writeText (file, name));
    return file;
}
} // namespace

TEST (FileFlusher, AnswersEachBatchWithTheFilesTheDiskRefusedInTheOrderGiven)
{
    TemporaryFolder folder;
    const auto first = written (folder.getFolder(), "first"), second = written (folder.getFolder(), "second");
    DiskSyncs syncs;
    syncs.fail (second);

    FileFlusher flusher;
    std::vector<juce::Array<juce::File>> answers;
    std::atomic<bool> onItsThread { false };
    std::atomic<bool> answeredThere { false };
    flusher.flush ({ first }, [&answers] (const juce::Array<juce::File>& failed)
                   { answers.push_back (failed); });
    flusher.flush ({ first, second }, [&answers] (const juce::Array<juce::File>& failed)
                   { answers.push_back (failed); });
    flusher.flush (
        { second }, [&] (const juce::Array<juce::File>& failed)
        {
            onItsThread = ! juce::MessageManager::existsAndIsCurrentThread();
            answeredThere = failed == juce::Array<juce::File> { second }; },
        FileFlusher::AnswerOn::FlushThread);

    // Held at the first folder: nothing is answered, and the message thread runs on.
    EXPECT_TRUE (syncs.messagesFlowWhileHeld());
    EXPECT_TRUE (answers.empty());

    syncs.open();
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return answers.size() == 2 && answeredThere; }));
    EXPECT_EQ (answers[0], juce::Array<juce::File>());
    EXPECT_EQ (answers[1], juce::Array<juce::File> { second });
    EXPECT_TRUE (onItsThread);
    EXPECT_FALSE (syncs.wasOnMessageThread());
    EXPECT_TRUE (flusher.finish (MessageWaitDeadlineMs));
}

TEST (FileFlusher, OnceFinishHasGivenUpOnAHeldDiskNoAnswerComesOnItsThread)
{
    TemporaryFolder folder;
    const auto file = written (folder.getFolder(), "held");
    DiskSyncs syncs;

    FileFlusher flusher;
    std::atomic<int> answers { 0 };
    flusher.flush (
        { file }, [&answers] (const juce::Array<juce::File>&)
        { ++answers; },
        FileFlusher::AnswerOn::FlushThread);
    ASSERT_TRUE (runMessagesUntil ([&syncs]
                                   { return syncs.isHolding(); }));

    EXPECT_FALSE (flusher.finish (GiveUpMs));

    // The disk lets the flush go: the thread ends without a word to whoever has gone.
    syncs.open();
    EXPECT_TRUE (flusher.finish (MessageWaitDeadlineMs));
    EXPECT_EQ (answers, 0);
}

/** The end of the program with the disk held or refusing Telvo.cfg: it ends within its bound
    and tells what became of the settings. */
class ConfigAtTheEnd : public CentralModelFixture
{
};

TEST_F (ConfigAtTheEnd, ADiskThatHoldsTheLastFlushIsLeftWithItAndTold)
{
    DiskSyncs syncs;
    model().mUpdateAlert = false;
    ASSERT_TRUE (runMessagesUntil ([&syncs]
                                   { return syncs.isHolding(); }));

    const auto notice = CentralModel::destroyInstance();
    EXPECT_TRUE (notice.contains ("the disk had not confirmed it")) << notice;
    EXPECT_TRUE (syncs.isHolding());

    // Written and renamed all the same: the last save is there once the disk lets it go.
    syncs.open();
    const auto xml = juce::parseXML (baseFolder().getChildFile ("Telvo.cfg"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("UpdateAlert")->getIntAttribute ("value"), 0);
}

TEST_F (ConfigAtTheEnd, ALastFlushTheDiskRefusesIsTold)
{
    model();
    DiskSyncs syncs;
    syncs.open();
    syncs.fail (baseFolder().getChildFile ("Telvo.cfg"));

    const auto notice = CentralModel::destroyInstance();
    EXPECT_TRUE (notice.contains ("Telvo.cfg could not be written")) << notice;
    EXPECT_FALSE (syncs.wasOnMessageThread());
}
