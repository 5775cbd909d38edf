#include "ConnectionSupervisor.h"
#include "CentralModel.h"
#include "Clock.h"
#include "DeviceEnumerator.h"
#include "DeviceReader.h"
#include "DeviceWriter.h"
#include "QuitFlag.h"
#include <mutex>

namespace
{
// Held while a reconnect clears the request and replaces the threads, and while a device
// thread raises the request, so a thread is either replaced after its request or its request
// is dropped.
std::mutex gRequestLock;

std::mutex gTestLock;
std::shared_ptr<ConnectionSupervisor::DeviceThreads> gTestThreads;

/** The program's reader and writer, each reached through its accessor. */
class ProgramDeviceThreads : public ConnectionSupervisor::DeviceThreads
{
public:
    bool areBothOpen() override
    {
        auto* reader = DeviceReaderThread::getInstance (false);
        auto* writer = DeviceWriterThread::getInstance (false);
        return reader != nullptr && writer != nullptr && reader->mDeviceOpen && writer->mDeviceOpen;
    }

    void disconnect() override
    {
        if (auto* reader = DeviceReaderThread::getInstance (false))
        {
            reader->mEnabled = false;
            reader->setDeviceOpen (false);
            reader->mCloseRequested = true;
        }

        if (auto* writer = DeviceWriterThread::getInstance (false))
        {
            writer->mEnabled = false;
            writer->setDeviceOpen (false);
            writer->requestClose();
        }
    }

    void replace() override
    {
        DeviceReaderThread::getInstance (true);
        DeviceWriterThread::getInstance (true);
    }

    bool isHandshakePending() override
    {
        auto* reader = DeviceReaderThread::getInstance (false);
        auto* writer = DeviceWriterThread::getInstance (false);
        return (reader != nullptr && reader->mCloseRequested) || (writer != nullptr && writer->mCloseRequested);
    }

    void enable() override
    {
        if (auto* reader = DeviceReaderThread::getInstance (false))
            reader->mEnabled = true;

        if (auto* writer = DeviceWriterThread::getInstance (false))
            writer->mEnabled = true;
    }

    void close() override
    {
        // Once quitting the accessors hand out nothing; the threads see the quit flag anyway.
        if (auto* reader = DeviceReaderThread::getInstance (false))
            reader->mCloseRequested = true;

        if (auto* writer = DeviceWriterThread::getInstance (false))
            writer->requestClose();
    }
};

template <typename DeviceThread>
bool isLeaving (const DeviceThread& thread)
{
    return thread.mExitRequested || thread.threadShouldExit();
}

template <typename DeviceThread>
void requestReconnectFor (const DeviceThread& thread)
{
    std::lock_guard<std::mutex> lock (gRequestLock);

    if (isLeaving (thread))
        return;

    if (auto* model = CentralModel::getInstance())
        model->mReconnectRequested = true;
}
} // namespace

ConnectionSupervisor::ConnectionSupervisor (CentralModel& model) : mModel (model)
{
}

ConnectionSupervisor::DeviceThreads& ConnectionSupervisor::getProgramDeviceThreads()
{
    static ProgramDeviceThreads programThreads;
    return programThreads;
}

ConnectionSupervisor::DeviceThreads& ConnectionSupervisor::getThreads() const
{
    std::lock_guard<std::mutex> lock (gTestLock);
    return gTestThreads != nullptr ? *gTestThreads : getProgramDeviceThreads();
}

void ConnectionSupervisor::timerCallback (int timerId)
{
    if (gQuitRequested)
    {
        mModel.stopTimer (SupervisorTimerId);
        mModel.stopTimer (EnumerationTimerId);
        mModel.stopTimer (StepTimerId);
        getThreads().close();
        return;
    }

    if (timerId == StepTimerId)
    {
        moveOn();
        return;
    }

    if (timerId != SupervisorTimerId && timerId != EnumerationTimerId)
        return;

    // While a step or a pass is under way the link is left alone, as during a wait; a tick
    // that falls due meanwhile comes once the step is over, as after a wait.
    if (isBusy())
        mMissedTicks[(size_t) timerId] = true;
    else
        tick (timerId);
}

void ConnectionSupervisor::tick (int timerId)
{
    if (timerId == SupervisorTimerId)
        superviseConnection();
    else
        searchDevices();
}

void ConnectionSupervisor::superviseConnection()
{
    if (mModel.mReconnectRequested)
    {
        startReconnect();
        return;
    }

    const auto now = Clock::nowMs();

    if (getThreads().areBothOpen())
    {
        mModel.mLastOkTime = now;

        // Long HR-310/KS-640 operations refresh the report time on every tick of their page.
        if (isHRFamily (mModel.mDeviceModel) && mModel.mDeviceMode != DeviceMode::Update
            && now - mModel.mLastReportTime > SilenceLimitMs)
            raiseRequest();

        return;
    }

    const auto sinceLastOk = now - mModel.mLastOkTime;
    if (sinceLastOk > RetryAfterMs && sinceLastOk <= SearchAfterMs)
    {
        mModel.mDataReceived = false;

        if (mModel.getSerial().isEmpty())
            selectFirstDevice();

        raiseRequest();
    }
}

void ConnectionSupervisor::searchDevices()
{
    if (mModel.mReconnectRequested)
        return;

    auto* list = DeviceEnumerator::getInstance();

    if (getThreads().areBothOpen())
    {
        // Connected but the table is empty (a pass ran while the device was away): fill it.
        // Nothing waits for this pass.
        if (mModel.mDeviceCount == 0)
            list->startPass();

        return;
    }

    if (Clock::nowMs() - mModel.mLastOkTime <= SearchAfterMs)
        return;

    mModel.mDataReceived = false;
    list->startPass();
    mSearching = true;
    moveOn();
}

void ConnectionSupervisor::takeSearchResult()
{
    mSearching = false;

    // A choice made while the pass ran (a request) stands: only the step it waits for was
    // left for the pass to end.
    if (mModel.mReconnectRequested || mModel.mDeviceCount <= 0)
        return;

    selectFirstDevice();
    raiseRequest();
}

void ConnectionSupervisor::startReconnect()
{
    mModel.mDataReceived = false;

    {
        std::lock_guard<std::mutex> lock (gRequestLock);
        mModel.mReconnectRequested = false;
        getThreads().disconnect();
        getThreads().replace();
    }

    // New threads start with their close flags clear, so this step normally passes at once.
    mStep = Step::Handshake;
    mStepStart = Clock::nowMs();
    moveOn();
}

void ConnectionSupervisor::moveOn()
{
    moveReconnectOn();

    if (mSearching && ! DeviceEnumerator::getInstance()->isPassRunning())
        takeSearchResult();

    if (isBusy())
    {
        if (! mModel.isTimerRunning (StepTimerId))
            mModel.startTimer (StepTimerId, StepIntervalMs);
        return;
    }

    mModel.stopTimer (StepTimerId);
    for (int timerId : { SupervisorTimerId, EnumerationTimerId })
        if (! isBusy() && std::exchange (mMissedTicks[(size_t) timerId], false))
            tick (timerId);
}

void ConnectionSupervisor::moveReconnectOn()
{
    auto& threads = getThreads();

    // The main component shows "Waiting for connection..." while no data counts as received.
    if (mStep == Step::Handshake)
    {
        if (threads.isHandshakePending() && Clock::nowMs() - mStepStart <= HandshakeWaitMs)
        {
            mModel.mDataReceived = false;
            return;
        }

        threads.enable();
        mStep = Step::Open;
        mStepStart = Clock::nowMs();
    }

    if (mStep == Step::Open)
    {
        // A device that did not open in time is left to the threads, which keep trying.
        if (! threads.areBothOpen() && Clock::nowMs() - mStepStart <= OpenWaitMs)
        {
            mModel.mDataReceived = false;
            return;
        }

        mStep = Step::None;
    }
}

void ConnectionSupervisor::raiseRequest()
{
    mModel.mReconnectRequested = true;
}

void ConnectionSupervisor::selectFirstDevice()
{
    const auto devices = mModel.getDevices();
    if (devices.empty())
        mModel.resetDeviceState();
    else
        mModel.resetAndSelect (devices.front());
}

void ConnectionSupervisor::requestReconnect (const DeviceReader& reader)
{
    requestReconnectFor (reader);
}

void ConnectionSupervisor::requestReconnect (const DeviceWriter& writer)
{
    requestReconnectFor (writer);
}

void ConnectionSupervisor::useWriterFor (const DeviceReader& reader, const std::function<void (DeviceWriter&)>& use)
{
    std::lock_guard<std::mutex> lock (gRequestLock);
    if (! isLeaving (reader))
        DeviceWriterThread::useCurrent (use);
}

void ConnectionSupervisor::setDeviceThreadsForTests (std::shared_ptr<DeviceThreads> threads)
{
    std::lock_guard<std::mutex> lock (gTestLock);
    gTestThreads = std::move (threads);
}

void ConnectionSupervisor::resetForTests()
{
    setDeviceThreadsForTests (nullptr);
}
