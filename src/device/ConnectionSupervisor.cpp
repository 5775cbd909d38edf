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
ConnectionSupervisor::Sleep gTestSleep;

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

ConnectionSupervisor::ConnectionSupervisor (CentralModel& model, DeviceThreads& threads, Sleep sleep)
    : mModel (model), mThreads (threads), mSleep (std::move (sleep))
{
}

void ConnectionSupervisor::handleTimer (CentralModel& model, int timerId)
{
    std::shared_ptr<DeviceThreads> threads;
    Sleep sleep;
    {
        std::lock_guard<std::mutex> lock (gTestLock);
        threads = gTestThreads;
        sleep = gTestSleep;
    }

    if (threads == nullptr)
    {
        static ProgramDeviceThreads programThreads;
        ConnectionSupervisor (model, programThreads, [] (int ms)
                              { juce::Thread::sleep (ms); })
            .timerCallback (timerId);
        return;
    }

    ConnectionSupervisor (model, *threads, sleep).timerCallback (timerId);
}

void ConnectionSupervisor::timerCallback (int timerId)
{
    if (gQuitRequested)
    {
        mModel.stopTimer (SupervisorTimerId);
        mModel.stopTimer (EnumerationTimerId);
        mThreads.close();
        return;
    }

    if (timerId == SupervisorTimerId)
        superviseConnection();
    else if (timerId == EnumerationTimerId)
        searchDevices();
}

void ConnectionSupervisor::superviseConnection()
{
    if (mModel.mReconnectRequested)
    {
        reconnect();
        return;
    }

    const auto now = Clock::nowMs();

    if (mThreads.areBothOpen())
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
        {
            selectFirstDevice();
        }

        raiseRequest();
    }
}

void ConnectionSupervisor::searchDevices()
{
    if (mModel.mReconnectRequested)
        return;

    auto* list = DeviceEnumerator::getInstance();

    if (mThreads.areBothOpen())
    {
        // Connected but the table is empty (a pass ran while the device was away): fill it.
        if (mModel.mDeviceCount == 0)
            list->startPass();

        return;
    }

    if (Clock::nowMs() - mModel.mLastOkTime <= SearchAfterMs)
        return;

    mModel.mDataReceived = false;
    list->startPass();
    list->waitForPass();

    if (mModel.mDeviceCount > 0)
    {
        selectFirstDevice();
        raiseRequest();
    }
}

void ConnectionSupervisor::reconnect()
{
    mModel.mDataReceived = false;

    {
        std::lock_guard<std::mutex> lock (gRequestLock);
        mModel.mReconnectRequested = false;
        mThreads.disconnect();
        mThreads.replace();
    }

    // New threads start with their close flags clear, so this normally passes at once.
    waitWhile ([this]
               { return mThreads.isHandshakePending(); },
               HandshakeWaitMs);

    mThreads.enable();
    waitWhile ([this]
               { return ! mThreads.areBothOpen(); },
               OpenWaitMs);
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

void ConnectionSupervisor::waitWhile (const std::function<bool()>& condition, juce::int64 limitMs)
{
    const auto start = Clock::nowMs();

    // The main component shows "Waiting for connection..." while no data counts as received.
    while (condition() && Clock::nowMs() - start <= limitMs)
    {
        mModel.mDataReceived = false;
        mSleep (WaitStepMs);
    }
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

void ConnectionSupervisor::setDeviceThreadsForTests (std::shared_ptr<DeviceThreads> threads, Sleep sleep)
{
    std::lock_guard<std::mutex> lock (gTestLock);
    gTestThreads = std::move (threads);
    gTestSleep = std::move (sleep);
}

void ConnectionSupervisor::resetForTests()
{
    setDeviceThreadsForTests (nullptr, {});
}
