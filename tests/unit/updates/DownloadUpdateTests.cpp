/*
 * Runs the update download against a local HTTP server and a scratch base folder. A test serves a
 * product list, fetches it, lets the application, firmware or impulse check turn its entries into
 * items, and may then download those items and look at the files and outcomes. Checks add to the
 * same item list and work on the last fetched list, so a new round serves, clears, fetches and
 * checks in that order. Waits on the download thread poll against a deadline, so a hang becomes a
 * failed test.
 */
#include "support/DownloadFixture.h"

namespace
{
constexpr int DownloadTimeoutMs = 20000;

class DownloadUpdateTest : public DownloadFixture
{
protected:
    juce::File downloads() const { return baseFolder().getChildFile ("Binaries"); }
    juce::File impulses() const { return baseFolder().getChildFile ("Impulses"); }

    /** Runs a download on its thread and waits for its end. */
    void download()
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE (mDownload->startDownload());
        const auto deadline = juce::Time::getMillisecondCounter() + DownloadTimeoutMs;
        while (mDownload->isDownloading() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (5);

        ASSERT_FALSE (mDownload->isDownloading());
        // Progress ends at 1 even when items failed, so it says that the run is over and not that
        // it succeeded. The outcomes tell the two apart.
        EXPECT_EQ (mDownload->mProgress.load(), 1.0f);
    }

    // Keeps the order of the items, so comparing with an expected array checks order as well as
    // content.
    juce::StringArray itemNames() const
    {
        juce::StringArray names;
        for (const auto& item : mDownload->getItems())
            names.add (item.mTargetFile.getFileName());
        return names;
    }
};
} // namespace

TEST_F (DownloadUpdateTest, ApplicationCheckOffersOnlyANewerInstaller)
{
    // The query and the fragment belong to the address only; the target expected below is the bare
    // "TelvoSetup_2_0_14.exe".
    serveList (applicationEntry ("2.0.14", mServer.urlFor ("/setup/TelvoSetup_2_0_14.exe?from=list#top")));
    fetchList();
    mDownload->checkApplicationUpdate();

    ASSERT_EQ (mDownload->getItemCount(), 1);
    const auto item = mDownload->getItem (0);
    EXPECT_EQ (item.mKind, UpdateKind::Application);
    EXPECT_EQ (item.mTargetFile, downloads().getChildFile ("TelvoSetup_2_0_14.exe"));
    EXPECT_EQ (item.mName, "Telvo 2.0.14");
    EXPECT_EQ (item.mDescription, "Fixes");
    EXPECT_EQ (model().mServerAppVersion[2], 14);
    // An index outside the list, past the end or negative, gives an empty item, so callers need no
    // range check of their own.
    EXPECT_TRUE (mDownload->getItem (1).mUrl.isEmpty());
    EXPECT_EQ (mDownload->getItem (-1).mTargetFile, juce::File());

    // The version is stored even when it offers nothing.
    serveList (applicationEntry ("2.0.13", mServer.urlFor ("/TelvoSetup_2_0_13.exe")));
    mDownload->clearItems();
    fetchList();
    mDownload->checkApplicationUpdate();
    EXPECT_EQ (mDownload->getItemCount(), 0);
    EXPECT_EQ (model().mServerAppVersion[0], 2);
    EXPECT_EQ (model().mServerAppVersion[2], 13);
}

TEST_F (DownloadUpdateTest, FirmwareCheckFollowsTheConnectedModel)
{
    const auto hrA = mServer.urlFor ("/fw/Corvane_HR310_v2_05.fwa");
    const auto hrB = mServer.urlFor ("/fw/Corvane_HR310_v2_05.fwb");
    const auto ksA = mServer.urlFor ("/fw/Corvane_KS640_v1_20.fwa");
    const auto ksB = mServer.urlFor ("/fw/Corvane_KS640_v1_20.fwb");
    serveList ("<firmware>" + firmwareEntry ("Pello", 3, 0, { mServer.urlFor ("/fw/Pello_3_00.fwu") })
               + firmwareEntry ("Orlo", 2, 9, { mServer.urlFor ("/fw/Orlo_2_09.fwu") }) + firmwareEntry ("HR310", 2, 5, { hrA, hrB })
               + firmwareEntry ("KS640", 1, 20, { ksA, ksB }) + "</firmware>");

    // Files already downloaded: the HR-310 keeps its own, the KS-640 fetches both parts anew
    // (its old ones stay until the new ones have arrived).
    ASSERT_TRUE (downloads().getChildFile ("Corvane_HR310_v2_05.fwa").replaceWithText ("kept"));
    ASSERT_TRUE (downloads().getChildFile ("Corvane_KS640_v1_20.fwa").replaceWithText ("old"));
    ASSERT_TRUE (downloads().getChildFile ("Corvane_KS640_v1_20.fwb").replaceWithText ("old"));

    // One connected device with its firmware version, the file names the check should offer, and
    // the version the list holds for that model. The listed version is expected in the model even
    // when mTargets is empty.
    struct Case
    {
        DeviceModel mModel;
        int mMajor, mMinor;
        juce::StringArray mTargets;
        int mListMajor, mListMinor;
    };

    // Version parts compare as numbers. Orlo 2.10 is newer than the listed 2.9 and is offered
    // nothing, though as text "2.10" would sort before "2.9". For 2.8 the same entry is an update.
    const Case cases[] {
        { DeviceModel::Pello, 2, 10, { "Pello_3_00.fwu" }, 3, 0 },
        { DeviceModel::Orlo, 2, 10, {}, 2, 9 },
        { DeviceModel::Orlo, 2, 8, { "Orlo_2_09.fwu" }, 2, 9 },
        { DeviceModel::HR310, 2, 4, { "Corvane_HR310_v2_05.fwa", "Corvane_HR310_v2_05.fwb" }, 2, 5 },
        { DeviceModel::HR310, 2, 5, {}, 2, 5 },
        { DeviceModel::KS640, 1, 14, { "Corvane_KS640_v1_20.fwa", "Corvane_KS640_v1_20.fwb" }, 1, 20 },
    };

    for (const auto& c : cases)
    {
        connectDevice (c.mModel, c.mMajor, c.mMinor);
        mDownload->clearItems();
        fetchList();
        mDownload->checkFirmwareUpdate();

        // The HR-310 at 2.4 is offered both parts although its ".fwa" is already on disk, so a
        // present file does not take an item off the list.
        EXPECT_EQ (itemNames(), c.mTargets) << (int) c.mModel << " at " << c.mMajor << "." << c.mMinor;
        EXPECT_EQ (model().mServerFirmwareVersion[0], c.mListMajor);
        EXPECT_EQ (model().mServerFirmwareVersion[1], c.mListMinor);

        for (const auto& item : mDownload->getItems())
        {
            EXPECT_EQ (item.mKind, UpdateKind::Firmware);
            EXPECT_EQ (item.mTargetFile.getParentDirectory(), downloads());
            EXPECT_EQ (item.mDescription, "Better sound");
            // One listed size cannot describe two files: only a lone ".fwu" is held to it.
            EXPECT_EQ (item.mSize, c.mTargets.size() == 1 ? 4096 : -1);
        }
    }

    // Only checks have run so far, no download, so files in the folder must be exactly as they
    // were written above.
    EXPECT_EQ (downloads().getChildFile ("Corvane_HR310_v2_05.fwa").loadFileAsString(), "kept");
    EXPECT_EQ (downloads().getChildFile ("Corvane_KS640_v1_20.fwa").loadFileAsString(), "old");
    // The items still held are those of the last case, the KS-640, whose two parts are marked to
    // replace the files on disk. Moving that case would change what this loop looks at.
    for (const auto& item : mDownload->getItems())
        EXPECT_TRUE (item.mFetchAnew);

    // With no device connected there is no model to look up, so the same list offers nothing.
    connectDevice (DeviceModel::None, 0, 0);
    mDownload->clearItems();
    fetchList();
    mDownload->checkFirmwareUpdate();
    EXPECT_EQ (mDownload->getItemCount(), 0);
}

TEST_F (DownloadUpdateTest, ImpulseCheckOffersMissingImpulsesInListOrder)
{
    ASSERT_TRUE (impulses().getChildFile ("Cab02.spk").replaceWithText ("present"));
    // Of four entries two remain: "Cab02" is already on disk and one entry has no name. "Cab03" is
    // listed before "Cab01", so a check that sorted by name would fail.
    serveList (impulseEntry ("Cab03", mServer.urlFor ("/imp/Cab03.spk"), 300) + impulseEntry ("Cab02", mServer.urlFor ("/imp/Cab02.spk"), 200)
               + impulseEntry ("", mServer.urlFor ("/imp/Nameless.spk"), 100) + impulseEntry ("Cab01", mServer.urlFor ("/imp/Cab01.spk"), 100));

    fetchList();
    mDownload->checkImpulseUpdates();

    EXPECT_EQ (itemNames(), juce::StringArray ({ "Cab03.spk", "Cab01.spk" }));
    const auto item = mDownload->getItem (0);
    EXPECT_EQ (item.mKind, UpdateKind::Impulse);
    EXPECT_EQ (item.mTargetFile, impulses().getChildFile ("Cab03.spk"));
    EXPECT_EQ (item.mUrl.toString (true), mServer.urlFor ("/imp/Cab03.spk"));
    EXPECT_EQ (item.mSize, 300);
    EXPECT_EQ (item.mChecksum[0], 12);
    EXPECT_EQ (item.mChecksum[1], 34);
}

TEST_F (DownloadUpdateTest, NamesFromTheListStayInsideTheirFolders)
{
    const juce::StringArray names { "../x", "/x", "~", "", "a%2Fb", "..", ".", ".hidden", "x\\y", "C:x", "Cab 01" };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());

        // The name is joined to the address as it stands, so its dots, slashes and percent codes
        // reach the check unescaped. The same name also serves as the impulse name, which tries
        // both ways into a file path.
        serveList (applicationEntry ("3.0.0", mServer.getAddress() + "/dl/" + name) + impulseEntry (name, mServer.urlFor ("/imp/x.spk"), 10));
        mDownload->clearItems();
        fetchList();
        mDownload->checkApplicationUpdate();
        mDownload->checkImpulseUpdates();

        // A refused name leaves no item and passes through here unchecked. What counts is that any
        // item that is offered lies directly in the folder of its kind.
        for (const auto& item : mDownload->getItems())
        {
            const auto folder = item.mKind == UpdateKind::Impulse ? impulses() : downloads();
            EXPECT_EQ (item.mTargetFile.getParentDirectory(), folder) << item.mTargetFile.getFullPathName();
            EXPECT_TRUE (item.mTargetFile.isAChildOf (folder));
        }
    }

    // The plain names are taken as they are; everything else above is refused.
    serveList (applicationEntry ("3.0.0", mServer.urlFor ("/dl/Cab%2001")) + impulseEntry ("Cab 01", mServer.urlFor ("/imp/x.spk"), 10));
    mDownload->clearItems();
    fetchList();
    mDownload->checkApplicationUpdate();
    mDownload->checkImpulseUpdates();
    // The application comes first because its check ran first. Its name is decoded from "Cab%2001"
    // and kept as it is, while the impulse name gains ".spk".
    EXPECT_EQ (itemNames(), juce::StringArray ({ "Cab 01", "Cab 01.spk" }));

    // Only http and https lead anywhere.
    for (const auto* address : { "file:///etc/passwd", "ftp://127.0.0.1/x.exe", "http:///x.exe", "javascript:x.exe" })
    {
        // Both entries carry the same address, so a count of 0 shows that the application check
        // and the impulse check each refuse it.
        serveList (applicationEntry ("3.0.0", address) + impulseEntry ("Cab09", address, 10));
        mDownload->clearItems();
        fetchList();
        mDownload->checkApplicationUpdate();
        mDownload->checkImpulseUpdates();
        EXPECT_EQ (mDownload->getItemCount(), 0) << address;
    }
}

TEST_F (DownloadUpdateTest, DownloadFetchesMissingTargetsWhole)
{
    const auto second = bodyOf (100000, 2);
    const auto third = bodyOf (5, 3);
    mServer.serve ("/imp/Cab01.spk", bodyOf (10, 1));
    mServer.serve ("/imp/Cab02.spk", second);
    mServer.serve ("/imp/Cab03.spk", third);
    serveList (impulseEntry ("Cab01", mServer.urlFor ("/imp/Cab01.spk"), 10) + impulseEntry ("Cab02", mServer.urlFor ("/imp/Cab02.spk"), 100000)
               + impulseEntry ("Cab03", mServer.urlFor ("/imp/Cab03.spk"), 5));
    fetchList();
    mDownload->checkImpulseUpdates();
    ASSERT_EQ (mDownload->getItemCount(), 3);

    // The first target appears before the download starts: it is left alone.
    ASSERT_TRUE (impulses().getChildFile ("Cab01.spk").replaceWithText ("mine"));
    download();

    EXPECT_EQ (impulses().getChildFile ("Cab01.spk").loadFileAsString(), "mine");
    EXPECT_TRUE (holds (impulses().getChildFile ("Cab02.spk"), second));
    EXPECT_TRUE (holds (impulses().getChildFile ("Cab03.spk"), third));
    // An unchanged file could also mean that it was fetched and thrown away. The server's record
    // shows that it was not even asked for.
    EXPECT_FALSE (mServer.getRequestedPaths().contains ("/imp/Cab01.spk"));
    // Lists the whole base folder, so a partial or temporary file left beside the targets would
    // show up here.
    EXPECT_EQ (filesUnderBase(), juce::StringArray ({ "Impulses/Cab01.spk", "Impulses/Cab02.spk", "Impulses/Cab03.spk", "Telvo.cfg" }));
}

TEST_F (DownloadUpdateTest, AFailedDownloadLeavesNoTarget)
{
    const auto good = bodyOf (40000, 9);
    mServer.serve ("/imp/Missing.spk", bodyOf (1000, 1), LocalHttpServer::Mode::NotFound);
    mServer.serve ("/imp/Cut.spk", bodyOf (70000, 2), LocalHttpServer::Mode::Truncated);
    // This body has the 1000 bytes the list announces, yet the item is expected to fail: a file
    // needs a declared length, while the product list is accepted without one.
    mServer.serve ("/imp/NoLength.spk", bodyOf (1000, 3), LocalHttpServer::Mode::NoLength);
    // The server sends this answer whole, with a matching length. Only the size in the list, 1000
    // against 999 received, gives it away.
    mServer.serve ("/imp/Short.spk", bodyOf (999, 4));
    mServer.serve ("/imp/Good.spk", good);
    serveList (impulseEntry ("Missing", mServer.urlFor ("/imp/Missing.spk"), 1000) + impulseEntry ("Cut", mServer.urlFor ("/imp/Cut.spk"), 70000)
               + impulseEntry ("NoLength", mServer.urlFor ("/imp/NoLength.spk"), 1000)
               + impulseEntry ("Short", mServer.urlFor ("/imp/Short.spk"), 1000) // the list announced more than came
               + impulseEntry ("Refused", "http://127.0.0.1:" + juce::String (LocalHttpServer::findRefusedPort()) + "/x.spk", 10)
               + impulseEntry ("Good", mServer.urlFor ("/imp/Good.spk"), 40000));
    fetchList();
    mDownload->checkImpulseUpdates();
    ASSERT_EQ (mDownload->getItemCount(), 6);

    EXPECT_EQ (mDownload->getOutcome (0), DownloadUpdate::Outcome::NotRun);
    download();

    EXPECT_TRUE (holds (impulses().getChildFile ("Good.spk"), good));
    EXPECT_EQ (filesUnderBase(), juce::StringArray ({ "Impulses/Good.spk", "Telvo.cfg" }));

    // Each item says what became of it, so the prompt can tell a failure from a success.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (mDownload->getOutcome (i), DownloadUpdate::Outcome::Failed) << i;
    EXPECT_EQ (mDownload->getOutcome (5), DownloadUpdate::Outcome::Fetched);
    // Six items have the indexes 0 to 5, so 6 is past the end and reads as NotRun instead of
    // failing.
    EXPECT_EQ (mDownload->getOutcome (6), DownloadUpdate::Outcome::NotRun);

    // Present since: taken as it is on the next download, and forgotten with the items.
    download();
    EXPECT_EQ (mDownload->getOutcome (5), DownloadUpdate::Outcome::AlreadyPresent);
    mDownload->clearItems();
    EXPECT_EQ (mDownload->getOutcome (5), DownloadUpdate::Outcome::NotRun);
}

TEST_F (DownloadUpdateTest, AnInstallerIsAlwaysFetchedAnew)
{
    // A file of the installer's name left in the download folder is never what gets started,
    // but it stays until a new one has arrived whole.
    const auto installer = bodyOf (5000, 4);
    // The first answer breaks off early, so the run has a failed replacement to survive before the
    // whole installer is served at the same address.
    mServer.serve ("/TelvoSetup.exe", installer, LocalHttpServer::Mode::Truncated);
    serveList (applicationEntry ("2.0.14", mServer.urlFor ("/TelvoSetup.exe")));
    const auto target = downloads().getChildFile ("TelvoSetup.exe");
    ASSERT_TRUE (target.replaceWithText ("stale"));

    fetchList();
    mDownload->checkApplicationUpdate();
    ASSERT_EQ (mDownload->getItemCount(), 1);
    // The check alone must not touch the old file; it may be replaced only once a download has
    // succeeded.
    EXPECT_EQ (target.loadFileAsString(), "stale");

    download();
    EXPECT_EQ (mDownload->getOutcome (0), DownloadUpdate::Outcome::Failed);
    EXPECT_EQ (target.loadFileAsString(), "stale");

    // Serving the path again replaces the truncated answer. The item is kept, so a failed download
    // can be repeated without a new fetch or check.
    mServer.serve ("/TelvoSetup.exe", installer);
    download();
    EXPECT_EQ (mDownload->getOutcome (0), DownloadUpdate::Outcome::Fetched);
    EXPECT_TRUE (holds (target, installer));
}

TEST_F (DownloadUpdateTest, AListThatIsNotAWholeProductListOffersNothing)
{
    const auto entry = applicationEntry ("3.0.0", mServer.urlFor ("/TelvoSetup.exe"));
    const auto list = "<ambrel>" + entry + "</ambrel>";
    // A comment after the root element is valid XML, so the padded list would still parse. Its
    // text alone is 1,048,576 characters, which leaves size as the reason for refusing it.
    const juce::String padding ("<!-- " + juce::String::repeatedString ("x", 1024 * 1024) + " -->");

    // Each answer holds an entry that would be offered from a good list, so an empty result comes
    // from the answer as a whole. The root name must match in case, a document type is refused,
    // and the size limit holds with or without a declared length.
    const std::pair<juce::String, LocalHttpServer::Mode> answers[] {
        { list, LocalHttpServer::Mode::NotFound },
        { list, LocalHttpServer::Mode::Truncated },
        { "<Ambrel>" + entry + "</Ambrel>", LocalHttpServer::Mode::Ok },
        { "<!DOCTYPE ambrel [<!ENTITY v \"3\">]><ambrel>" + entry + "</ambrel>", LocalHttpServer::Mode::Ok },
        { list + padding, LocalHttpServer::Mode::Ok },
        { list + padding, LocalHttpServer::Mode::NoLength },
    };

    for (const auto& [text, mode] : answers)
    {
        mServer.serve ("/products.xml", text, mode);
        mDownload->clearItems();
        fetchList();
        mDownload->checkApplicationUpdate();
        EXPECT_EQ (mDownload->getItemCount(), 0) << text.substring (0, 60) << " mode " << (int) mode;
    }

    // The same list, whole and without a declared length, is read.
    mServer.serve ("/products.xml", list, LocalHttpServer::Mode::NoLength);
    mDownload->clearItems();
    fetchList();
    mDownload->checkApplicationUpdate();
    EXPECT_EQ (mDownload->getItemCount(), 1);
}

TEST_F (DownloadUpdateTest, AnUnreachableServerOffersNothing)
{
    model().mUpdateServer = "http://127.0.0.1:" + juce::String (LocalHttpServer::findRefusedPort());
    // Connects a device so that the firmware check has a model to look for. Without one it would
    // offer nothing even from a good list.
    connectDevice (DeviceModel::Pello, 1, 0);

    fetchList();
    mDownload->checkApplicationUpdate();
    mDownload->checkFirmwareUpdate();
    mDownload->checkImpulseUpdates();

    EXPECT_EQ (mDownload->getItemCount(), 0);
    // No list arrived, so the stored server version must stay at 0 and not take on a made-up
    // value.
    EXPECT_EQ (model().mServerAppVersion[0], 0);
}

TEST_F (DownloadUpdateTest, AListFromASilentOrTricklingServerIsGivenUpOrStoppedAtOnce)
{
    // Far longer than the trickle could bring before the fetch's deadline.
    const auto longList = "<ambrel>" + juce::String::repeatedString ("<x/>", 200000) + "</ambrel>";
    mServer.setSlowPace (10, 50);

    for (const auto mode : { LocalHttpServer::Mode::Silent, LocalHttpServer::Mode::Slow })
    {
        SCOPED_TRACE ((int) mode);
        mServer.serve ("/products.xml", longList, mode);

        // Left alone, the fetch gives up by itself: the server never finishes.
        fetchList();
        mDownload->checkApplicationUpdate();
        EXPECT_EQ (mDownload->getItemCount(), 0);
        // An empty result looks the same after giving up and after being stopped. This flag is
        // what tells the two apart.
        EXPECT_FALSE (mDownload->wasListFetchStopped());

        // Asked to stop, it ends on its stop flag, well before its own deadline.
        const int requestsBefore = mServer.getRequestedPaths().size();
        ASSERT_TRUE (mDownload->startListFetch (model().mUpdateServer));
        const auto deadline = juce::Time::getMillisecondCounter() + DownloadTimeoutMs;
        while (mServer.getRequestedPaths().size() == requestsBefore && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (5);
        // Sent only after the request has arrived, so the flag meets a thread that is waiting on
        // the server and not one that has yet to connect.
        mDownload->signalThreadShouldExit();
        while (mDownload->isBusy() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (5);
        EXPECT_FALSE (mDownload->isBusy());
        EXPECT_TRUE (mDownload->wasListFetchStopped());
        // isBusy can turn false before the thread has ended, so this waits for the thread itself
        // before the next mode starts another fetch.
        mDownload->waitForThreadToExit (DownloadTimeoutMs);
    }
}

TEST_F (DownloadUpdateTest, ADownloadStoppedWhileTheServerIsSilentLeavesNothing)
{
    // Ended by its flag while it waits for an answer: only the download thread touches its
    // connection (a use-after-free under the sanitizers otherwise).
    mServer.serve ("/imp/Room.spk", bodyOf (100, 1), LocalHttpServer::Mode::Silent);
    serveList (impulseEntry ("Room", mServer.urlFor ("/imp/Room.spk"), 100));
    fetchList();
    mDownload->checkImpulseUpdates();
    ASSERT_EQ (mDownload->getItemCount(), 1);

    ASSERT_TRUE (mDownload->startDownload());
    const auto deadline = juce::Time::getMillisecondCounter() + DownloadTimeoutMs;
    // Destroying the object before the request went out would pass without testing the wait for an
    // answer, so the server has to have seen the path first.
    while (! mServer.getRequestedPaths().contains ("/imp/Room.spk") && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    // Destroys the object while its request is unanswered, so the destructor has to stop the
    // thread. The folder is read afterwards, when nothing can write to it any more.
    mDownload.reset();

    EXPECT_EQ (filesUnderBase(), juce::StringArray ({ "Telvo.cfg" }));
}
