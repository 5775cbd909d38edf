/*
 * Tests the link between the reader and its HID device: which device gets opened, how long silence
 * is tolerated, and what happens when the device is lost or a stop is requested. ScriptedBackend
 * replaces the real HID layer and hands out ScriptedHandle objects that play back a list of read
 * outcomes. Timeouts advance the fixture's clock mNow instead of waiting, so ten seconds of
 * silence pass quickly. Most tests call a single read method on the test thread; the last one runs
 * the real reader thread through its start, open and exit. A script has to be set before the
 * device is opened.
 */
#include "device/ParameterStores.h"
#include "device/QuitFlag.h"
#include "support/ReaderFixture.h"
#include <deque>

namespace
{
/** One scripted outcome of a read. */
struct ReadStep
{
    // The default makes an empty ReadStep one read that times out.
    HidReadResult mResult = HidReadResult::Timeout;
    HidReport mReport {};
    std::function<void()> mBefore; // runs as the read starts
};

/** A handle whose reads follow a script; a timeout moves the test clock on by the time the
    read would have waited, and an exhausted script times out for ever. */
class ScriptedHandle : public HidHandle
{
public:
    // The clock and the longest-read counter are held by reference, so the fixture and the backend
    // that own them must outlive the handle.
    ScriptedHandle (std::deque<ReadStep> script, std::atomic<juce::int64>& clock, std::atomic<int>& longestRead)
        : mScript (std::move (script)), mClock (clock), mLongestRead (longestRead)
    {
    }

    HidReadResult read (juce::uint8* buffer, int timeoutMs) override
    {
        // Kept over all reads, so a test can prove that the reader splits a long wait into short
        // reads and can notice a stop request in between.
        mLongestRead = juce::jmax (mLongestRead.load(), timeoutMs);

        ReadStep step;
        if (! mScript.empty())
        {
            step = mScript.front();
            mScript.pop_front();
        }
        else
        {
            juce::Thread::sleep (1); // a thread reading for ever does not spin
        }

        // Runs before the outcome is delivered, so a flag raised here looks to the reader as if it
        // had changed during the wait.
        if (step.mBefore)
            step.mBefore();

        // The whole report is copied, so the buffer must have room for a full HidReport. Neither a
        // report nor a lost device moves the clock.
        if (step.mResult == HidReadResult::Report)
            std::copy (step.mReport.begin(), step.mReport.end(), buffer);
        else if (step.mResult == HidReadResult::Timeout)
            mClock += timeoutMs;

        return step.mResult;
    }

    bool write (const juce::uint8*) override { return true; }
    void close() override { mClosed = true; }

    bool mClosed = false;

private:
    std::deque<ReadStep> mScript;
    std::atomic<juce::int64>& mClock;
    std::atomic<int>& mLongestRead;
};

/** Lists the given devices; opening one hands out a ScriptedHandle with the next script. */
class ScriptedBackend : public HidBackend
{
public:
    ScriptedBackend (std::vector<HidDeviceInfo> devices, std::atomic<juce::int64>& clock)
        : mDevices (std::move (devices)), mClock (clock)
    {
    }

    std::vector<HidDeviceInfo> enumerate() override { return mDevices; }

    std::unique_ptr<HidHandle> open (const juce::String& path) override
    {
        mOpenedPaths.add (path);
        // The handle gets a copy of the script, so opening again replays it from the first step.
        // Later changes to mScript do not reach handles already open.
        return std::make_unique<ScriptedHandle> (mScript, mClock, mLongestRead);
    }

    // Public so that tests can rename or remove devices; enumerate returns a copy, so a change
    // counts from the next enumeration on.
    std::vector<HidDeviceInfo> mDevices;
    std::deque<ReadStep> mScript;
    juce::StringArray mOpenedPaths;
    std::atomic<int> mLongestRead { 0 };

private:
    std::atomic<juce::int64>& mClock;
};

HidDeviceInfo corvane (const juce::String& path, const juce::String& serial, const juce::String& name = {})
{
    HidDeviceInfo info;
    info.mPath = path;
    info.mVendorId = CorvaneVendorId;
    info.mProductId = CorvaneProductId;
    info.mManufacturer = "Ambrel";
    info.mProduct = "Corvane HR-310";
    info.mSerial = serial;
    info.mName = name;
    return info;
}

ReadStep report (const HidReport& bytes) { return { HidReadResult::Report, bytes, {} }; }
ReadStep gone() { return { HidReadResult::Gone, {}, {} }; }
} // namespace

class ReaderLink : public ReaderFixture
{
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();

        // Each decoy fails on one point: hid:1 has no serial, hid:2 another serial, hid:3 another
        // vendor and hid:4 another product. The match, hid:5, comes last, so a check that is too
        // loose opens a decoy first.
        auto other = corvane ("hid:2", "OTHER001");
        auto foreign = corvane ("hid:3", "12345678");
        foreign.mVendorId = 0x046d;
        auto wrongProduct = corvane ("hid:4", "12345678");
        wrongProduct.mProductId = 0x5711;

        mBackend = std::make_shared<ScriptedBackend> (std::vector<HidDeviceInfo> { corvane ("hid:1", ""), other, foreign, wrongProduct, corvane ("hid:5", "12345678") }, mNow);
        HidBackend::install (mBackend);
    }

    void TearDown() override
    {
        // The backend goes before the base fixture is torn down, because its handles write to the
        // fixture's clock.
        HidBackend::install (nullptr);
        ReaderFixture::TearDown();
    }

    /** Selects and opens a device of the model in the mode, with the given reads to come. */
    void open (DeviceModel deviceModel, DeviceMode mode, std::deque<ReadStep> script = {})
    {
        // The device is selected first and the mode set afterwards, so the mode of the test case
        // is the one that holds.
        selectDevice (deviceModel);
        model().mDeviceMode = mode;
        mBackend->mScript = std::move (script);
        // A failed ASSERT leaves only this helper, not the calling test, and the flags below then
        // keep their old values.
        ASSERT_TRUE (mReader.openDevice());
        // Lost and silent devices leave these flags changed, so tests that loop over cases need
        // them put back each time.
        mReader.mEnabled = true;
        mReader.mCloseRequested = false;
        mReader.mExitRequested = false;
    }

    bool readOne()
    {
        switch (model().mDeviceModel.load())
        {
            case DeviceModel::HR310:
                return mReader.readHR310Report();
            case DeviceModel::KS640:
                return mReader.readKS640Report();
            // Pello and Orlo share one read method, so both end up here.
            default:
                return mReader.readPelloReport();
        }
    }

    std::shared_ptr<ScriptedBackend> mBackend;
};

TEST_F (ReaderLink, OpensOnlyTheSelectedDevice)
{
    selectDevice (DeviceModel::HR310, "12345678");
    ASSERT_TRUE (mReader.openDevice());
    EXPECT_EQ (mBackend->mOpenedPaths, juce::StringArray ("hid:5"));
    EXPECT_EQ (mReader.getSerial(), "12345678");
    // The name of a device falls back to its serial only while the backend reports an empty one,
    // as the renamed entry below shows.
    EXPECT_EQ (mReader.getName(), "12345678"); // no indexed name: the serial stands in

    mBackend->mDevices.back().mName = "Stage left";
    ASSERT_TRUE (mReader.openDevice());
    EXPECT_EQ (mReader.getName(), "Stage left");

    // A serial nobody has, and a device whose serial is empty, never match.
    selectDevice (DeviceModel::HR310, "MISSING1");
    EXPECT_FALSE (mReader.openDevice());
    // Removes hid:5. The foreign vendor and the wrong product still carry the requested serial,
    // and neither may be taken in its place.
    mBackend->mDevices.pop_back();
    selectDevice (DeviceModel::HR310, "12345678");
    EXPECT_FALSE (mReader.openDevice());
    // Both openings came from the successful calls above; a failed search must not open anything,
    // not even to look at the device.
    EXPECT_EQ (mBackend->mOpenedPaths.size(), 2);
}

TEST_F (ReaderLink, ASilentDeviceIsReconnectedOnlyWhereTheModeExpectsReports)
{
    struct TimeoutCase
    {
        DeviceModel mModel;
        DeviceMode mMode;
        int mTimeoutMs;
        bool mReconnect;
        bool mClose;
    };

    const TimeoutCase cases[] {
        { DeviceModel::Pello, DeviceMode::Normal, 10000, true, true },
        { DeviceModel::Orlo, DeviceMode::Normal, 10000, true, true },
        { DeviceModel::Pello, DeviceMode::Update, 10000, false, false }, // the loader may be silent
        { DeviceModel::Orlo, DeviceMode::Unknown, 10000, false, false },
        { DeviceModel::HR310, DeviceMode::Update, 5000, false, true }, // reopens its own handle only
        { DeviceModel::KS640, DeviceMode::Update, 5000, false, true },
        { DeviceModel::HR310, DeviceMode::Normal, 5000, true, true },
        { DeviceModel::KS640, DeviceMode::Unknown, 5000, true, true },
    };

    for (const auto& timeout : cases)
    {
        SCOPED_TRACE (juce::String ((int) timeout.mModel) + " in mode " + juce::String ((int) timeout.mMode));
        open (timeout.mModel, timeout.mMode);
        auto& central = model();
        // Opening does not clear this request, so one left by the previous case would hide a
        // missing or an unwanted reconnect.
        central.mReconnectRequested = false;
        mBackend->mLongestRead = 0;
        const auto start = mNow.load();

        const bool keepReading = readOne();

        // The limit is measured on the test clock: with reads of 100 ms, 10000 ms take 100
        // timeouts and 5000 ms take 50.
        EXPECT_EQ (mNow - start, timeout.mTimeoutMs);
        EXPECT_LE (mBackend->mLongestRead, 100);
        EXPECT_EQ (central.mReconnectRequested.load(), timeout.mReconnect);
        EXPECT_EQ (mReader.mCloseRequested.load(), timeout.mClose);
        // A reconnect also disables the reader. In the HR family's update mode it stays enabled
        // after the close, so that its own loop can open the handle again.
        EXPECT_EQ (mReader.mEnabled.load(), ! timeout.mReconnect);
        EXPECT_EQ (keepReading, ! timeout.mClose);
        // Silence never ends the reader thread; that is left to a lost device.
        EXPECT_FALSE (mReader.mExitRequested);
        EXPECT_FALSE (central.mDataReceived);
    }
}

TEST_F (ReaderLink, ALostDeviceEndsTheReaderAndAsksForAReconnectInEveryMode)
{
    for (auto deviceModel : { DeviceModel::Pello, DeviceModel::HR310, DeviceModel::KS640 })
    {
        for (auto mode : { DeviceMode::Normal, DeviceMode::Update })
        {
            SCOPED_TRACE ((int) deviceModel);
            // The timeout comes first to show that one silent read is harmless and that the loss
            // is noticed in a later read of the same call.
            open (deviceModel, mode, { ReadStep {}, gone() });
            auto& central = model();
            central.mReconnectRequested = false;

            EXPECT_FALSE (readOne());
            EXPECT_TRUE (central.mReconnectRequested);
            // Here the update mode makes no difference: even where silence would be tolerated, a
            // lost device ends the thread.
            EXPECT_TRUE (mReader.mExitRequested);
            EXPECT_TRUE (mReader.mCloseRequested);
            EXPECT_FALSE (mReader.mEnabled);
        }
    }
}

TEST_F (ReaderLink, AReportIsNotedAndHandledWhenItArrives)
{
    auto& central = model();
    const auto status = deviceReport (5, { 1, 2, 3, 4 });

    for (auto deviceModel : { DeviceModel::Pello, DeviceModel::HR310 })
    {
        SCOPED_TRACE ((int) deviceModel);
        open (deviceModel, DeviceMode::Normal, { ReadStep {}, ReadStep {}, report (status), report (status) });
        mReader.mFirstReportTime = 0;
        central.mLastReportTime = 1;
        mNow = 20000;
        mWriter.takeAcknowledge();

        EXPECT_TRUE (readOne());
        EXPECT_TRUE (central.mDataReceived);
        // Two timeouts of 100 ms pass before the report, so it arrives at 20000 + 2 * 100 = 20200.
        EXPECT_EQ (mReader.mFirstReportTime, 20200);
        // Just the HR family keeps the time of the last report. For a Pello the 1 set above must
        // survive.
        EXPECT_EQ (central.mLastReportTime, isHRFamily (deviceModel) ? 20200 : 1);
        EXPECT_EQ (getStatusValue (3), 4);
        EXPECT_TRUE (mWriter.takeAcknowledge());

        mNow = 21000;
        EXPECT_TRUE (readOne());
        // The time of the first report is taken while it is still 0 and then kept, although the
        // second report comes at 21000.
        EXPECT_EQ (mReader.mFirstReportTime, 20200);
        EXPECT_EQ (central.mLastReportTime, isHRFamily (deviceModel) ? 21000 : 1);
    }
}

TEST_F (ReaderLink, ACloseOrQuitDuringTheWaitStopsWithoutHandlingAnything)
{
    auto& central = model();

    // The close flag rises during the first read. The report behind it must stay unread, so status
    // value 0 keeps its -1.
    open (DeviceModel::Pello, DeviceMode::Normal, { ReadStep { HidReadResult::Timeout, {}, [this]
                                                               { mReader.mCloseRequested = true; } },
                                                    report (deviceReport (5, { 9 })) });
    central.mReconnectRequested = false;
    EXPECT_FALSE (mReader.readPelloReport());
    EXPECT_FALSE (central.mReconnectRequested);
    EXPECT_FALSE (central.mDataReceived);
    EXPECT_EQ (getStatusValue (0), -1);

    open (DeviceModel::HR310, DeviceMode::Normal, { ReadStep { HidReadResult::Timeout, {}, []
                                                               { gQuitRequested = true; } } });
    EXPECT_FALSE (mReader.readHR310Report());
    EXPECT_FALSE (central.mReconnectRequested);
    // The flag is global and outlives this test, so it is lowered again before the fixture is torn
    // down.
    gQuitRequested = false;
}

TEST_F (ReaderLink, AnOpenedConnectionReportsOpen)
{
    selectDevice (DeviceModel::HR310);
    auto& central = model();
    central.mDeviceMode = DeviceMode::Normal;
    mReader.mCloseRequested = true;

    // With mEnabled still off the thread only idles. Enabling it before the close flag is cleared
    // would mix up the two steps checked here.
    mReader.startThread();

    // The idle loop clears the close flag on its own: the start handshake of the supervisor.
    for (int i = 0; i < 2000 && mReader.mCloseRequested; ++i)
        juce::Thread::sleep (1);
    EXPECT_FALSE (mReader.mCloseRequested);
    EXPECT_FALSE (mReader.mDeviceOpen);

    mReader.mEnabled = true;
    for (int i = 0; i < 2000 && ! mReader.mDeviceOpen; ++i)
        juce::Thread::sleep (1);

    EXPECT_TRUE (mReader.mDeviceOpen);
    // The parameter count follows the selected model, and opening sets the mode back to Update
    // until the device reports otherwise.
    EXPECT_EQ (mReader.mParameterCount, 70);
    EXPECT_EQ (central.mDeviceMode, DeviceMode::Update);
    // A lower bound, because the empty script keeps timing out in the reader thread and moves the
    // clock on meanwhile.
    EXPECT_GE (central.mLastReportTime, 5000);

    mReader.mExitRequested = true;
    // The thread must have ended before the test does, as it reads through a handle that refers to
    // the backend and to the fixture's clock.
    EXPECT_TRUE (mReader.waitForThreadToExit (2000));
    EXPECT_FALSE (mReader.mDeviceOpen);
}
