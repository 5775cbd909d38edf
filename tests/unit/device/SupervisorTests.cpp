#include "device/Clock.h"
#include "device/ConnectionSupervisor.h"
#include "device/DeviceEnumerator.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/QuitFlag.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"

namespace
{
constexpr juce::int64 StartTime = 1000000;
constexpr int SupervisorIntervalMs = 200;
constexpr int EnumerationIntervalMs = 1000;

/** A backend that counts its enumerations. */
class CountingBackend : public SimulatedHidBackend
{
public:
    std::vector<HidDeviceInfo> enumerate() override
    {
        ++mEnumerations;
        return SimulatedHidBackend::enumerate();
    }

    std::atomic<int> mEnumerations { 0 };
};

/** Reader and writer stand-ins on the test's clock: once enabled, they open the selected
    device after mOpenDelayMs when it is plugged. */
class FakeThreads : public ConnectionSupervisor::DeviceThreads
{
public:
    FakeThreads (juce::int64& clock, CountingBackend& backend) : mClock (clock), mBackend (backend) {}

    bool areBothOpen() override
    {
        mStarted = true;
        return mOpen;
    }

    void disconnect() override
    {
        mCalls.push_back ("disconnect");
        mEnabled = false;
        mOpen = false;
    }

    void replace() override
    {
        mCalls.push_back ("replace");
        mReplaceTimes.push_back (mClock);
        mClosePending = mHandshakeMs != 0;
        mHandshakeEndsAt = mHandshakeMs < 0 ? std::numeric_limits<juce::int64>::max() : mClock + mHandshakeMs;
    }

    bool isHandshakePending() override { return mClosePending; }

    void enable() override
    {
        mCalls.push_back (mClosePending ? "enable before handshake" : "enable");
        mEnabled = true;
        mEnabledAt = mClock;
    }

    void close() override { mCalls.push_back ("close"); }

    /** Moves the clock on, with what the threads would do meanwhile. */
    void advance (int ms)
    {
        mClock += ms;

        if (mClosePending && mClock >= mHandshakeEndsAt)
            mClosePending = false;

        if (mEnabled && ! mOpen && mOpenDelayMs >= 0 && mClock - mEnabledAt >= mOpenDelayMs && isSelectedDevicePlugged())
        {
            // As the reader does on opening.
            mOpen = true;
            CentralModel::getInstance()->mLastReportTime = mClock;
        }
    }

    /** The link breaks as the reader sees it: closed, and a reconnect request. */
    void loseLink()
    {
        mOpen = false;
        mEnabled = false;
        if (auto* model = CentralModel::getInstance())
            model->mReconnectRequested = true;
    }

    bool isSelectedDevicePlugged()
    {
        auto* model = CentralModel::getInstance();
        if (model == nullptr || model->getSerial().isEmpty())
            return false;

        for (const auto& info : mBackend.SimulatedHidBackend::enumerate())
            if (info.mSerial == model->getSerial())
                return true;

        return false;
    }

    juce::int64& mClock;
    CountingBackend& mBackend;
    bool mStarted = false, mOpen = false, mEnabled = false, mClosePending = false;
    int mOpenDelayMs = 20; // -1: never opens
    int mHandshakeMs = 0; // -1: never clears
    juce::int64 mEnabledAt = 0, mHandshakeEndsAt = 0;
    std::vector<std::string> mCalls;
    std::vector<juce::int64> mReplaceTimes;
};

class SupervisorTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        Clock::setSourcesForTests ([this]
                                   { return mNow; },
                                   {});
        HidBackend::install (mBackend);
        ConnectionSupervisor::setDeviceThreadsForTests (mThreads, [this] (int ms)
                                                        { mThreads->advance (ms); });
    }

    void TearDown() override
    {
        ConnectionSupervisor::resetForTests();
        DeviceEnumerator::deleteInstance();
        HidBackend::install (nullptr);
        CentralModelFixture::TearDown();
    }

    std::shared_ptr<SimulatedDevice> plug (DeviceModel deviceModel, int index = 0)
    {
        auto device = SimulatedDevice::create (deviceModel, index);
        mBackend->addDevice (device);
        return device;
    }

    void select (const std::shared_ptr<SimulatedDevice>& device)
    {
        const auto info = device->getInfo();
        model().setSerial (info.mSerial);
        model().setDeviceName (info.mName);
        model().mDeviceModel = device->getState().mModel;
    }

    void tick (int timerId) { model().timerCallback (timerId); }

    /** Runs both timers for the given time, as the message loop would: a tick that blocks
        delays the ticks due meanwhile, which then fire once. */
    void run (int durationMs)
    {
        const auto end = mNow + durationMs;

        for (;;)
        {
            const auto due = std::min (mNextSupervisorTick, mNextEnumerationTick);
            if (due > end)
            {
                mThreads->advance ((int) std::max<juce::int64> (0, end - mNow));
                return;
            }

            if (due > mNow)
                mThreads->advance ((int) (due - mNow));

            const bool supervisor = mNextSupervisorTick <= mNextEnumerationTick;
            tick (supervisor ? ConnectionSupervisor::SupervisorTimerId : ConnectionSupervisor::EnumerationTimerId);

            auto& next = supervisor ? mNextSupervisorTick : mNextEnumerationTick;
            next = std::max (next + (supervisor ? SupervisorIntervalMs : EnumerationIntervalMs), mNow);
        }
    }

    bool isConnectedTo (const std::shared_ptr<SimulatedDevice>& device)
    {
        return mThreads->mOpen && model().getSerial() == device->getInfo().mSerial;
    }

    juce::int64 mNow = StartTime;
    juce::int64 mNextSupervisorTick = StartTime + SupervisorIntervalMs;
    juce::int64 mNextEnumerationTick = StartTime + EnumerationIntervalMs;
    std::shared_ptr<CountingBackend> mBackend = std::make_shared<CountingBackend>();
    std::shared_ptr<FakeThreads> mThreads = std::make_shared<FakeThreads> (mNow, *mBackend);
};

const DeviceModel AllModels[] = { DeviceModel::HR310, DeviceModel::KS640, DeviceModel::Pello, DeviceModel::Orlo };
const DeviceMode AllModes[] = { DeviceMode::Unknown, DeviceMode::Update, DeviceMode::Normal };
} // namespace

TEST_F (SupervisorTest, StartConnectsToTheFirstDevice)
{
    auto first = plug (DeviceModel::KS640);
    auto second = plug (DeviceModel::Pello, 1);
    model();

    // The first supervisor tick starts the threads, disabled; nothing else yet.
    tick (ConnectionSupervisor::SupervisorTimerId);
    EXPECT_TRUE (mThreads->mStarted);
    EXPECT_FALSE (mThreads->mEnabled);
    EXPECT_FALSE (model().mReconnectRequested);

    // The first enumeration tick runs at once, selects the first device and asks to connect.
    tick (ConnectionSupervisor::EnumerationTimerId);
    EXPECT_EQ (model().mDeviceCount.load(), 2);
    EXPECT_EQ (model().getSerial(), first->getInfo().mSerial);
    EXPECT_EQ (model().getDeviceName(), first->getInfo().mName);
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::KS640);
    EXPECT_TRUE (model().mReconnectRequested);

    // The next supervisor tick replaces the threads, enables them and waits for them to open.
    model().mDataReceived = true;
    const auto before = mNow;
    tick (ConnectionSupervisor::SupervisorTimerId);
    const std::vector<std::string> expected = { "disconnect", "replace", "enable" };
    EXPECT_EQ (mThreads->mCalls, expected);
    EXPECT_TRUE (mThreads->mOpen);
    EXPECT_EQ (mNow - before, mThreads->mOpenDelayMs);
    EXPECT_FALSE (model().mReconnectRequested);
    EXPECT_FALSE (model().mDataReceived);

    tick (ConnectionSupervisor::SupervisorTimerId);
    EXPECT_EQ (model().mLastOkTime.load(), mNow);
}

TEST_F (SupervisorTest, RetryWindowBoundaries)
{
    auto device = plug (DeviceModel::HR310);

    struct Case
    {
        juce::int64 sinceLastOk;
        bool retries;
    };

    const Case cases[] = { { 2000, false }, { 2001, true }, { 3000, true }, { 4000, true }, { 4001, false } };

    for (auto deviceModel : AllModels)
    {
        for (auto mode : AllModes)
        {
            for (const auto& c : cases)
            {
                select (device);
                model().mDeviceModel = deviceModel;
                model().mDeviceMode = mode;
                model().mReconnectRequested = false;
                model().mDataReceived = true;
                model().mLastOkTime = mNow - c.sinceLastOk;

                tick (ConnectionSupervisor::SupervisorTimerId);

                EXPECT_EQ (model().mReconnectRequested.load(), c.retries) << c.sinceLastOk << " ms, model " << (int) deviceModel << ", mode " << (int) mode;
                EXPECT_EQ (model().mDataReceived.load(), ! c.retries);
                // A retry keeps the selected device.
                EXPECT_EQ (model().getSerial(), device->getInfo().mSerial);
                EXPECT_EQ (model().mDeviceModel.load(), deviceModel);
            }
        }
    }
}

TEST_F (SupervisorTest, SearchBoundaries)
{
    auto device = plug (DeviceModel::Orlo);
    const std::vector<DeviceEntry> stale = { { DeviceModel::Pello, "STALE", "Stale" } };

    struct Case
    {
        juce::int64 sinceLastOk;
        bool searches;
    };

    for (auto deviceModel : AllModels)
    {
        for (auto mode : AllModes)
        {
            for (auto c : { Case { 4000, false }, Case { 4001, true } })
            {
                model().resetDeviceState();
                model().setDevices (stale);
                model().mDeviceModel = deviceModel;
                model().mDeviceMode = mode;
                model().mReconnectRequested = false;
                model().mLastOkTime = mNow - c.sinceLastOk;

                tick (ConnectionSupervisor::EnumerationTimerId);

                EXPECT_EQ (model().getDevices() != stale, c.searches) << c.sinceLastOk;
                EXPECT_EQ (model().mReconnectRequested.load(), c.searches) << c.sinceLastOk;
                EXPECT_EQ (model().getSerial(), c.searches ? device->getInfo().mSerial : juce::String());
                EXPECT_EQ (model().mDeviceModel.load(), c.searches ? DeviceModel::Orlo : deviceModel);
            }
        }
    }
}

TEST_F (SupervisorTest, SilenceBoundaries)
{
    for (auto deviceModel : AllModels)
    {
        for (auto mode : AllModes)
        {
            const bool watched = isHRFamily (deviceModel) && mode != DeviceMode::Update;

            for (juce::int64 silence : { 5000, 5001, 60000 })
            {
                mThreads->mOpen = true;
                model().mDeviceModel = deviceModel;
                model().mDeviceMode = mode;
                model().mReconnectRequested = false;
                model().mLastOkTime = mNow - 10000;
                model().mLastReportTime = mNow - silence;

                tick (ConnectionSupervisor::SupervisorTimerId);

                EXPECT_EQ (model().mReconnectRequested.load(), watched && silence > 5000)
                    << silence << " ms, model " << (int) deviceModel << ", mode " << (int) mode;
                EXPECT_EQ (model().mLastOkTime.load(), mNow);
            }
        }
    }
}

TEST_F (SupervisorTest, OpenWaitEndsAfterTwoSeconds)
{
    auto device = plug (DeviceModel::Pello);

    struct Case
    {
        int openDelayMs;
        bool open;
        juce::int64 blockedMs;
    };

    for (auto c : { Case { 2000, true, 2000 }, Case { 2002, false, 2001 }, Case { -1, false, 2001 } })
    {
        select (device);
        mThreads->mOpenDelayMs = c.openDelayMs;
        model().mReconnectRequested = true;

        const auto before = mNow;
        tick (ConnectionSupervisor::SupervisorTimerId);

        EXPECT_EQ (mThreads->mOpen, c.open) << c.openDelayMs;
        EXPECT_EQ (mNow - before, c.blockedMs) << c.openDelayMs;
        EXPECT_FALSE (model().mReconnectRequested);

        mThreads->disconnect();
    }
}

TEST_F (SupervisorTest, EnablesOnlyAfterTheHandshakeAndNeverWaitsForever)
{
    auto device = plug (DeviceModel::HR310);
    select (device);

    mThreads->mHandshakeMs = 7;
    model().mReconnectRequested = true;
    auto before = mNow;
    tick (ConnectionSupervisor::SupervisorTimerId);
    EXPECT_EQ (mThreads->mCalls.back(), "enable");
    EXPECT_EQ (mNow - before, 7 + mThreads->mOpenDelayMs);

    // A thread that never clears its close flag still gives the message thread back.
    mThreads->mHandshakeMs = -1;
    mThreads->mOpenDelayMs = -1;
    model().mReconnectRequested = true;
    before = mNow;
    tick (ConnectionSupervisor::SupervisorTimerId);
    EXPECT_EQ (mNow - before, 2 * 2001);
}

TEST_F (SupervisorTest, NoDeviceMeansEnumerationEverySecondAndNoRequest)
{
    model();
    run (10000);

    EXPECT_EQ (mBackend->mEnumerations.load(), 10);
    EXPECT_FALSE (model().mReconnectRequested);
    EXPECT_TRUE (mThreads->mReplaceTimes.empty());
    EXPECT_TRUE (model().getSerial().isEmpty());
}

TEST_F (SupervisorTest, EmptyTableLeavesTheSelection)
{
    auto device = plug (DeviceModel::KS640);
    select (device);
    device->unplug();
    model().mLastOkTime = mNow - 4500;

    tick (ConnectionSupervisor::EnumerationTimerId);

    EXPECT_EQ (model().mDeviceCount.load(), 0);
    EXPECT_FALSE (model().mReconnectRequested);
    EXPECT_EQ (model().getSerial(), device->getInfo().mSerial);
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::KS640);
}

TEST_F (SupervisorTest, RetryWithoutSelectionTakesTheFirstDevice)
{
    auto first = plug (DeviceModel::Orlo);
    plug (DeviceModel::HR310, 1);
    DeviceEnumerator::runFreshPass();
    model().mLastOkTime = mNow - 3000;

    tick (ConnectionSupervisor::SupervisorTimerId);

    EXPECT_EQ (model().getSerial(), first->getInfo().mSerial);
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::Orlo);
    EXPECT_TRUE (model().mReconnectRequested);
}

TEST_F (SupervisorTest, NothingIsSearchedWhileARequestIsPending)
{
    plug (DeviceModel::Pello);
    model().mReconnectRequested = true;
    model().mLastOkTime = mNow - 10000;

    tick (ConnectionSupervisor::EnumerationTimerId);

    EXPECT_EQ (mBackend->mEnumerations.load(), 0);
    EXPECT_TRUE (model().getSerial().isEmpty());
}

TEST_F (SupervisorTest, ConnectedWithAnEmptyTableFillsItWithoutReselecting)
{
    auto device = plug (DeviceModel::HR310);
    auto other = plug (DeviceModel::Pello, 1);
    select (other);
    mThreads->mOpen = true;

    tick (ConnectionSupervisor::EnumerationTimerId);
    DeviceEnumerator::getInstance()->waitForPass();

    EXPECT_EQ (model().mDeviceCount.load(), 2);
    EXPECT_EQ (model().getSerial(), other->getInfo().mSerial);
    EXPECT_FALSE (model().mReconnectRequested);

    // With a table, a standing connection needs no enumeration.
    tick (ConnectionSupervisor::EnumerationTimerId);
    DeviceEnumerator::getInstance()->waitForPass();
    EXPECT_EQ (mBackend->mEnumerations.load(), 1);
}

TEST_F (SupervisorTest, UnplugRetriesThenSearchesThenReconnectsOnReplug)
{
    auto device = plug (DeviceModel::HR310);
    model();
    run (1500);
    ASSERT_TRUE (isConnectedTo (device));
    model().mLastReportTime = mNow + 100000; // keeps the silence watchdog out of this test

    run (1000);
    const auto lastOk = model().mLastOkTime.load();
    const auto replacementsBefore = mThreads->mReplaceTimes.size();

    device->unplug();
    mThreads->loseLink();
    const auto enumerationsAtLoss = mBackend->mEnumerations.load();
    run (10000);

    // The reader's request, then retries of the same device while 2 to 4 s have passed.
    const std::vector<juce::int64> replacements (mThreads->mReplaceTimes.begin() + (long) replacementsBefore,
                                                 mThreads->mReplaceTimes.end());
    ASSERT_GE (replacements.size(), 2u);
    for (auto time : replacements)
        EXPECT_LE (time - lastOk, 4000 + SupervisorIntervalMs);

    // Past 4 s the enumeration runs every second, finds nothing and keeps the selection.
    EXPECT_GE (mBackend->mEnumerations.load() - enumerationsAtLoss, 3);
    EXPECT_EQ (model().getSerial(), device->getInfo().mSerial);
    EXPECT_EQ (model().mLastOkTime.load(), lastOk);
    EXPECT_FALSE (mThreads->mOpen);

    device->replug();
    run (1500);
    EXPECT_TRUE (isConnectedTo (device));
    EXPECT_GT (model().mLastOkTime.load(), lastOk);
}

TEST_F (SupervisorTest, LostSecondDeviceFallsBackToTheFirst)
{
    auto first = plug (DeviceModel::Pello);
    auto second = plug (DeviceModel::KS640, 1);
    model();
    run (1500);
    ASSERT_TRUE (isConnectedTo (first));

    // The user picks the second device from the menu.
    model().resetDeviceState();
    select (second);
    model().mReconnectRequested = true;
    run (1000);
    ASSERT_TRUE (isConnectedTo (second));
    model().mLastReportTime = mNow + 100000;

    second->unplug();
    mThreads->loseLink();
    run (7000);

    EXPECT_TRUE (isConnectedTo (first));
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::Pello);
}

TEST_F (SupervisorTest, QuitStopsTheTimerAndClosesTheThreads)
{
    auto& central = model();
    central.startTimer (ConnectionSupervisor::SupervisorTimerId, 100000);
    central.startTimer (ConnectionSupervisor::EnumerationTimerId, 100000);
    central.mReconnectRequested = true;
    gQuitRequested = true;

    central.timerCallback (ConnectionSupervisor::EnumerationTimerId);

    EXPECT_FALSE (central.isTimerRunning (ConnectionSupervisor::SupervisorTimerId));
    EXPECT_EQ (mThreads->mCalls, std::vector<std::string> { "close" });
}

namespace
{
/** The writer that a reader's acknowledgements and commands reach, if any. */
DeviceWriter* writerReachedBy (const DeviceReader& reader)
{
    DeviceWriter* reached = nullptr;
    ConnectionSupervisor::useWriterFor (reader, [&reached] (DeviceWriter& writer)
                                        { reached = &writer; });
    return reached;
}
} // namespace

TEST_F (SupervisorTest, ReplacedThreadsCannotReachTheNewConnection)
{
    auto& central = model();
    DeviceReaderThread reader;
    DeviceWriterThread writer;

    ConnectionSupervisor::requestReconnect (reader);
    EXPECT_TRUE (central.mReconnectRequested);
    central.mReconnectRequested = false;
    ConnectionSupervisor::requestReconnect (writer);
    EXPECT_TRUE (central.mReconnectRequested);
    central.mReconnectRequested = false;
    auto* current = DeviceWriterThread::getInstance (false);
    EXPECT_EQ (writerReachedBy (reader), current);

    // Told to leave: a late "device gone" or failed write asks for nothing, and the reader no
    // longer reaches the current writer.
    reader.mExitRequested = true;
    writer.mExitRequested = true;
    ConnectionSupervisor::requestReconnect (reader);
    ConnectionSupervisor::requestReconnect (writer);
    EXPECT_FALSE (central.mReconnectRequested);
    EXPECT_EQ (writerReachedBy (reader), nullptr);

    DeviceWriterThread::releaseAll (2000);
}
