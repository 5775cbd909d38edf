/*
 * Runs impulse downloads against a local HTTP server that answers slowly, so the tests can look at
 * a download while it is still under way. Each test sets the pace, offers three files through the
 * fixture helper, then starts the download and polls its progress from the test thread. They check
 * that progress rises in known steps, that other requests are turned away in the meantime, and
 * that destroying the download midway leaves nothing behind.
 */
#include "support/DownloadFixture.h"

namespace
{
constexpr int StepBytes = 32768; // one copy step of a download
constexpr int StepsPerFile = 4;
constexpr int WaitMs = 20000;

class DownloadUpdateSlowTest : public DownloadFixture
{
protected:
    juce::File impulses() const { return baseFolder().getChildFile ("Impulses"); }

    /** Offers Cab01..Cab03, each four copy steps long, the server sending them slowly. */
    void offerThreeSlowImpulses()
    {
        juce::String list;
        for (int i = 1; i <= 3; ++i)
        {
            const auto path = "/imp/Cab0" + juce::String (i) + ".spk";
            // The index is one below the file number: mBodies[1] holds what Cab02.spk must
            // contain.
            mBodies.push_back (bodyOf (StepBytes * StepsPerFile, i));
            mServer.serve (path, mBodies.back(), LocalHttpServer::Mode::Slow);
            list += impulseEntry ("Cab0" + juce::String (i), mServer.urlFor (path), StepBytes * StepsPerFile);
        }

        serveList (list);
        fetchList();
        mDownload->checkImpulseUpdates();
        ASSERT_EQ (mDownload->getItemCount(), 3);
    }

    // Checks the condition before the deadline, so one that already holds succeeds without
    // sleeping.
    bool waitFor (std::function<bool()> condition)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + WaitMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }

    std::vector<juce::MemoryBlock> mBodies;
};
} // namespace

TEST_F (DownloadUpdateSlowTest, ProgressRunsPerItemAndReachesOneWithEveryFileInPlace)
{
    mServer.setSlowPace (8192, 15);
    offerThreeSlowImpulses();
    // Written after the offer, so Cab01 is still among the three items when the download starts
    // and has to be skipped there, keeping its content.
    ASSERT_TRUE (impulses().getChildFile ("Cab01.spk").replaceWithText ("mine"));

    // Item i of 3, after step k of 4, shows (k / 4 + i) / 3; the very last step stays just
    // below 1 until its file is in place.
    auto isExpectedValue = [] (float value)
    {
        if (value == 0.0f || value == 1.0f)
            return true;
        // Starts at 1 because the skipped item 0 shows no steps. Item 1 after step 1 gives (0.25 +
        // 1) / 3 = 0.4167; item 2 after step 4 gives 1, which must show as 0.99 or more but below
        // 1.
        for (int item = 1; item < 3; ++item)
        {
            for (int step = 1; step <= StepsPerFile; ++step)
            {
                const auto expected = ((float) step / StepsPerFile + (float) item) / 3.0f;
                if (expected >= 1.0f ? (value >= 0.99f && value < 1.0f) : std::abs (value - expected) < 1.0e-4f)
                    return true;
            }
        }
        return false;
    };

    ASSERT_TRUE (mDownload->startDownload());

    std::vector<float> seen;
    bool sawSecondItem = false, sawThirdItem = false;
    while (mDownload->isDownloading())
    {
        const auto value = mDownload->mProgress.load();
        const auto requested = mServer.getRequestedPaths();

        if (seen.empty() || seen.back() != value)
        {
            seen.push_back (value);
            EXPECT_TRUE (isExpectedValue (value)) << value;

            // Read after the value: a request not yet seen had not been answered when it was taken.
            if (! requested.contains ("/imp/Cab02.spk"))
                EXPECT_EQ (value, 0.0f);
            // Cab02 complete gives (1 + 1) / 3, the highest value possible before Cab03 is
            // requested.
            if (! requested.contains ("/imp/Cab03.spk"))
                EXPECT_LE (value, 2.0f / 3.0f + 1.0e-4f);
            if (value == 1.0f)
            {
                EXPECT_TRUE (holds (impulses().getChildFile ("Cab02.spk"), mBodies[1]));
                EXPECT_TRUE (holds (impulses().getChildFile ("Cab03.spk"), mBodies[2]));
            }
        }

        // The second item shows 0.4167 to 0.6667 and the third starts at 0.75, so the bounds
        // cannot confuse them.
        sawSecondItem |= value > 1.0f / 3.0f && value <= 2.0f / 3.0f + 1.0e-4f;
        sawThirdItem |= value > 2.0f / 3.0f + 1.0e-4f && value < 1.0f;
        juce::Thread::sleep (1);
    }

    EXPECT_TRUE (std::is_sorted (seen.begin(), seen.end()));
    EXPECT_TRUE (sawSecondItem);
    EXPECT_TRUE (sawThirdItem);
    // Read again here, since the loop can end before it samples the final 1.
    EXPECT_EQ (mDownload->mProgress.load(), 1.0f);
    EXPECT_EQ (impulses().getChildFile ("Cab01.spk").loadFileAsString(), "mine");
    EXPECT_TRUE (holds (impulses().getChildFile ("Cab02.spk"), mBodies[1]));
    EXPECT_TRUE (holds (impulses().getChildFile ("Cab03.spk"), mBodies[2]));
}

TEST_F (DownloadUpdateSlowTest, ChecksWaitWhileADownloadRuns)
{
    mServer.setSlowPace (1024, 20);
    offerThreeSlowImpulses();
    // A copy taken before the download, to compare with the list after the refused calls.
    const auto offered = mDownload->getItems();

    ASSERT_TRUE (mDownload->startDownload());
    // Progress above 0 means a copy step has finished, so the calls below meet a running download.
    ASSERT_TRUE (waitFor ([this]
                          { return mDownload->mProgress.load() > 0.0f; }));
    EXPECT_FALSE (mDownload->startDownload());

    const auto progress = mDownload->mProgress.load();
    mDownload->clearItems();
    EXPECT_FALSE (mDownload->startListFetch (model().mUpdateServer));
    mDownload->checkImpulseUpdates();
    mDownload->checkApplicationUpdate();

    EXPECT_EQ (mDownload->getItemCount(), 3);
    EXPECT_EQ (mDownload->getItem (2).mTargetFile, offered[2].mTargetFile);
    // Not an equality: the download goes on during these calls, but none of them may reset its
    // progress.
    EXPECT_GE (mDownload->mProgress.load(), progress);

    // Only the first check fetched the list.
    const auto requested = mServer.getRequestedPaths();
    EXPECT_EQ (std::count (requested.begin(), requested.end(), juce::String ("/products.xml")), 1);
}

TEST_F (DownloadUpdateSlowTest, DestroyingDuringASlowDownloadEndsPromptlyWithoutAPartialFile)
{
    // A copy step takes seconds: the thread is inside a blocking read when destroyed.
    mServer.setSlowPace (256, 20);
    offerThreeSlowImpulses();

    ASSERT_TRUE (mDownload->startDownload());
    // Telvo.cfg is there from the start, so a second file means the download has begun writing.
    ASSERT_TRUE (waitFor ([this]
                          { return filesUnderBase().size() > 1; })); // the partial file

    const auto started = juce::Time::getMillisecondCounter();
    mDownload.reset();
    const auto tookMs = juce::Time::getMillisecondCounter() - started;

    // Shorter than one copy step at this pace, so destruction cannot simply wait for the step to
    // finish.
    EXPECT_LT (tookMs, 1000u);
    EXPECT_EQ (filesUnderBase(), juce::StringArray ({ "Telvo.cfg" }));
}
