#include "device/Clock.h"
#include "device/ConnectionSupervisor.h"
#include "device/DeviceEnumerator.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/QuitFlag.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include "support/FreshPass.h"

namespace
{
constexpr juce::int64 StartTime = 1000000;
constexpr int SupervisorIntervalMs = 200;
constexpr int EnumerationIntervalMs = 1000;
constexpr int StepIntervalMs = 10;
// A real enumeration pass ends long before this on any machine.
constexpr int PassEndWaitMs = 30000;
// Far beyond every limit of a step: a supervisor still busy then is stuck.
constexpr juce::int64 StuckAfterMs = 60000;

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
        ConnectionSupervisor::setDeviceThreadsForTests (mThreads);
    }

    void TearDown() override
    {
        ConnectionSupervisor::resetForTests();
        DeviceEnumerator::releaseAll (PassEndWaitMs);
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

    bool isBusy() { return model().getSupervisor().isBusy(); }
    bool isStepTimerRunning() { return model().isTimerRunning (ConnectionSupervisor::StepTimerId); }

    /** One tick, which never takes time on the test's clock. A pass it started runs on a real
        thread: it is let end before the clock moves on, so a later step finds it ended. */
    void tick (int timerId)
    {
        const auto before = mNow;
        model().timerCallback (timerId);
        EXPECT_EQ (mNow, before) << "a tick of timer " << timerId << " waited";
        EXPECT_TRUE (DeviceEnumerator::getInstance()->waitForThreadToExit (PassEndWaitMs));

        // The step timer runs exactly while a step or a pass is under way.
        EXPECT_EQ (isStepTimerRunning(), isBusy());
        if (isStepTimerRunning() && mNextStepTick <= mNow)
            mNextStepTick = mNow + StepIntervalMs;
    }

    /** Runs the step timer, with the threads' doings between its ticks, until the step or
        pass under way is over; the time it took on the test's clock. */
    juce::int64 finishSteps()
    {
        const auto start = mNow;
        while (isBusy() && mNow - start < StuckAfterMs)
        {
            mThreads->advance ((int) (mNextStepTick - mNow));
            mNextStepTick += StepIntervalMs;
            tick (ConnectionSupervisor::StepTimerId);
        }
        EXPECT_FALSE (isBusy());
        return mNow - start;
    }

    /** Runs the timers for the given time, as the message loop would. */
    void run (int durationMs)
    {
        const auto end = mNow + durationMs;

        for (;;)
        {
            const auto stepDue = isStepTimerRunning() ? mNextStepTick : std::numeric_limits<juce::int64>::max();
            const auto due = std::min ({ mNextSupervisorTick, mNextEnumerationTick, stepDue });
            if (due > end)
            {
                mThreads->advance ((int) std::max<juce::int64> (0, end - mNow));
                return;
            }

            if (due > mNow)
                mThreads->advance ((int) (due - mNow));

            if (due == stepDue)
            {
                mNextStepTick += StepIntervalMs;
                tick (ConnectionSupervisor::StepTimerId);
                continue;
            }

            const bool supervisor = mNextSupervisorTick <= mNextEnumerationTick;
            tick (supervisor ? ConnectionSupervisor::SupervisorTimerId : ConnectionSupervisor::EnumerationTimerId);

            auto& next = supervisor ? mNextSupervisorTick : mNextEnumerationTick;
            next += supervisor ? SupervisorIntervalMs : EnumerationIntervalMs;
        }
    }

    bool isConnectedTo (const std::shared_ptr<SimulatedDevice>& device)
    {
        return mThreads->mOpen && model().getSerial() == device->getInfo().mSerial;
    }

    juce::int64 mNow = StartTime;
    juce::int64 mNextSupervisorTick = StartTime + SupervisorIntervalMs;
    juce::int64 mNextEnumerationTick = StartTime + EnumerationIntervalMs;
    juce::int64 mNextStepTick = StartTime;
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
    EXPECT_FALSE (isBusy());

    // The first enumeration tick starts a pass at once; the step after its end selects the
    // first device and asks to connect.
    tick (ConnectionSupervisor::EnumerationTimerId);
    EXPECT_TRUE (isBusy());
    EXPECT_TRUE (model().getSerial().isEmpty());
    EXPECT_EQ (finishSteps(), StepIntervalMs);
    EXPECT_EQ (model().mDeviceCount.load(), 2);
    EXPECT_EQ (model().getSerial(), first->getInfo().mSerial);
    EXPECT_EQ (model().getDeviceName(), first->getInfo().mName);
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::KS640);
    EXPECT_TRUE (model().mReconnectRequested);

    // The next supervisor tick replaces the threads and enables them (their handshake passes
    // at once); the steps then wait for both to open.
    model().mDataReceived = true;
    tick (ConnectionSupervisor::SupervisorTimerId);
    const std::vector<std::string> expected = { "disconnect", "replace", "enable" };
    EXPECT_EQ (mThreads->mCalls, expected);
    EXPECT_FALSE (model().mReconnectRequested);
    EXPECT_FALSE (model().mDataReceived);
    EXPECT_FALSE (mThreads->mOpen);
    EXPECT_EQ (finishSteps(), mThreads->mOpenDelayMs);
    EXPECT_TRUE (mThreads->mOpen);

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
                finishSteps();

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

    // The steps look every 10 ms: the wait ends at the first look that finds the device open,
    // or at the first look past its 2,000 ms.
    struct Case
    {
        int openDelayMs;
        bool open;
        juce::int64 waitedMs;
    };

    for (auto c : { Case { 2000, true, 2000 }, Case { 2011, false, 2010 }, Case { -1, false, 2010 } })
    {
        select (device);
        mThreads->mOpenDelayMs = c.openDelayMs;
        model().mReconnectRequested = true;

        tick (ConnectionSupervisor::SupervisorTimerId);
        EXPECT_EQ (finishSteps(), c.waitedMs) << c.openDelayMs;

        EXPECT_EQ (mThreads->mOpen, c.open) << c.openDelayMs;
        EXPECT_FALSE (model().mReconnectRequested);

        mThreads->disconnect();
    }
}

TEST_F (SupervisorTest, EnablesOnlyAfterTheHandshakeAndNeverWaitsForever)
{
    auto device = plug (DeviceModel::HR310);
    select (device);

    // The handshake passes between two looks: the threads are enabled at the next one.
    mThreads->mHandshakeMs = 7;
    model().mReconnectRequested = true;
    tick (ConnectionSupervisor::SupervisorTimerId);
    EXPECT_FALSE (mThreads->mEnabled);
    EXPECT_EQ (finishSteps(), StepIntervalMs + mThreads->mOpenDelayMs);
    EXPECT_EQ (mThreads->mCalls.back(), "enable");
    EXPECT_TRUE (mThreads->mOpen);

    // Threads that never clear their close flag nor open: each step gives up after its limit,
    // and the supervisor is free again.
    mThreads->mHandshakeMs = -1;
    mThreads->mOpenDelayMs = -1;
    model().mReconnectRequested = true;
    tick (ConnectionSupervisor::SupervisorTimerId);
    EXPECT_EQ (finishSteps(), 2 * 2010);
    EXPECT_EQ (mThreads->mCalls.back(), "enable before handshake");
}

TEST_F (SupervisorTest, WhileAStepWaitsTheTimersLeaveTheLinkAlone)
{
    auto device = plug (DeviceModel::Pello);
    plug (DeviceModel::HR310, 1);
    select (device);
    mThreads->mOpenDelayMs = 1500;
    model().mReconnectRequested = true;
    tick (ConnectionSupervisor::SupervisorTimerId);
    const auto replacements = mThreads->mReplaceTimes.size();

    // No connection for long, then a request raised meanwhile: neither a search nor a
    // reconnect cuts the open step short.
    mThreads->advance (500);
    model().mLastOkTime = mNow - 10000;
    model().mDataReceived = true;
    tick (ConnectionSupervisor::EnumerationTimerId);
    model().mReconnectRequested = true;
    tick (ConnectionSupervisor::SupervisorTimerId);
    EXPECT_EQ (mThreads->mReplaceTimes.size(), replacements);
    EXPECT_EQ (mBackend->mEnumerations.load(), 0);

    // The open step goes on until the threads have opened; each look clears what counts as
    // received while the device is not open. Once it is over, the ticks that fell due meanwhile
    // come once, as after a wait: the request is handled at once.
    mNextStepTick = mNow + StepIntervalMs;
    while (mThreads->mReplaceTimes.size() == replacements && mNow < StartTime + StuckAfterMs)
    {
        mThreads->advance ((int) (mNextStepTick - mNow));
        mNextStepTick += StepIntervalMs;
        tick (ConnectionSupervisor::StepTimerId);
        EXPECT_FALSE (model().mDataReceived);
    }
    ASSERT_EQ (mThreads->mReplaceTimes.size(), replacements + 1);
    EXPECT_GE (mThreads->mReplaceTimes.back() - mThreads->mReplaceTimes[replacements - 1], mThreads->mOpenDelayMs);
    EXPECT_EQ (model().getSerial(), device->getInfo().mSerial);
}

TEST_F (SupervisorTest, AChoiceMadeDuringTheSearchStands)
{
    auto first = plug (DeviceModel::Pello);
    auto second = plug (DeviceModel::KS640, 1);
    model().mLastOkTime = mNow - 4500;

    // The user picks the second device while the search pass runs.
    tick (ConnectionSupervisor::EnumerationTimerId);
    ASSERT_TRUE (isBusy());
    model().resetAndSelect ({ DeviceModel::KS640, second->getInfo().mSerial, second->getInfo().mName });
    model().mReconnectRequested = true;

    finishSteps();
    EXPECT_EQ (model().getSerial(), second->getInfo().mSerial);
    EXPECT_TRUE (model().mReconnectRequested);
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
    finishSteps();

    EXPECT_EQ (model().mDeviceCount.load(), 0);
    EXPECT_FALSE (model().mReconnectRequested);
    EXPECT_EQ (model().getSerial(), device->getInfo().mSerial);
    EXPECT_EQ (model().mDeviceModel.load(), DeviceModel::KS640);
}

TEST_F (SupervisorTest, RetryWithoutSelectionTakesTheFirstDevice)
{
    auto first = plug (DeviceModel::Orlo);
    plug (DeviceModel::HR310, 1);
    runFreshPassToItsEnd();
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

    // The pass is started, and nothing waits for it.
    tick (ConnectionSupervisor::EnumerationTimerId);
    EXPECT_FALSE (isBusy());

    EXPECT_EQ (model().mDeviceCount.load(), 2);
    EXPECT_EQ (model().getSerial(), other->getInfo().mSerial);
    EXPECT_FALSE (model().mReconnectRequested);

    // With a table, a standing connection needs no enumeration.
    tick (ConnectionSupervisor::EnumerationTimerId);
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

TEST_F (SupervisorTest, QuitStopsTheTimersAndClosesTheThreads)
{
    // Quitting while the open step waits.
    auto device = plug (DeviceModel::Pello);
    select (device);
    mThreads->mOpenDelayMs = -1;
    auto& central = model();
    central.startTimer (ConnectionSupervisor::SupervisorTimerId, 100000);
    central.startTimer (ConnectionSupervisor::EnumerationTimerId, 100000);
    central.mReconnectRequested = true;
    tick (ConnectionSupervisor::SupervisorTimerId);
    ASSERT_TRUE (isStepTimerRunning());
    central.mReconnectRequested = true;
    gQuitRequested = true;

    central.timerCallback (ConnectionSupervisor::EnumerationTimerId);

    EXPECT_FALSE (central.isTimerRunning (ConnectionSupervisor::SupervisorTimerId));
    EXPECT_FALSE (central.isTimerRunning (ConnectionSupervisor::EnumerationTimerId));
    EXPECT_FALSE (central.isTimerRunning (ConnectionSupervisor::StepTimerId));
    const std::vector<std::string> expected = { "disconnect", "replace", "enable", "close" };
    EXPECT_EQ (mThreads->mCalls, expected);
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
