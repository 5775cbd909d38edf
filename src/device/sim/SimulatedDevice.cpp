#include "SimulatedDevice.h"
#include <utility>

namespace
{
// How long a restarting device stays off the bus.
constexpr int RestartAbsenceMs = 300;

// Reports an open handle holds before the oldest go, as a handle nobody reads (the
// writer's) would otherwise grow without end.
constexpr size_t MaxQueuedReports = 4096;
} // namespace

std::atomic<int> SimulatedDevice::sNextPathNumber { 1 };

SimulatedDevice::SimulatedDevice (SimulatedDeviceState initialState)
    : mState (std::move (initialState)),
      mAnswers (mState, makeAnswerActions()),
      mPath ("sim:" + juce::String (sNextPathNumber++)),
      mTransferReceiver (mState.mModel),
      mStatusSender ([this]
                     { sendStatus(); })
{
}

std::shared_ptr<SimulatedDevice> SimulatedDevice::create (DeviceModel model, int index)
{
    return std::make_shared<SimulatedDevice> (SimulatedDeviceState::makeDefault (model, index));
}

SimulatedDeviceState SimulatedDevice::getState() const
{
    std::lock_guard<std::recursive_mutex> lock (mStateLock);
    return mState;
}

HidDeviceInfo SimulatedDevice::getInfo() const
{
    std::lock_guard<std::recursive_mutex> lock (mStateLock);
    HidDeviceInfo info;
    info.mPath = mPath;
    info.mVendorId = mState.mVendorId;
    info.mProductId = mState.mProductId;
    info.mManufacturer = mState.mManufacturer;
    info.mProduct = mState.mProduct;
    info.mSerial = mState.mSerial;
    info.mName = mState.mName;
    return info;
}

void SimulatedDevice::unplug()
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mPlugged = false;
    ++mGeneration;
    mQueues.clear();
    mQueueChanged.notify_all();
}

void SimulatedDevice::replug()
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mPlugged = true;
}

bool SimulatedDevice::isPlugged() const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mPlugged;
}

void SimulatedDevice::setSilent (bool silent)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mSilent = silent;
}

void SimulatedDevice::setLatencyMs (int latencyMs)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mLatencyMs = juce::jmax (0, latencyMs);
}

void SimulatedDevice::setFailingWrites (bool failing)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mFailingWrites = failing;
}

void SimulatedDevice::setAcceptDelayMs (int delayMs)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mAcceptDelayMs = juce::jmax (0, delayMs);
}

void SimulatedDevice::stallNextWrite (int delayMs)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mNextWriteStallMs = juce::jmax (0, delayMs);
}

void SimulatedDevice::injectReport (const HidReport& report)
{
    deliverToConnections (report, std::chrono::steady_clock::now());
}

std::vector<HidReport> SimulatedDevice::getHostLog() const
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    return mHostLog;
}

void SimulatedDevice::clearHostLog()
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mHostLog.clear();
    mAnswerCount = 0;
}

int SimulatedDevice::openConnection()
{
    int connection = 0;
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        if (! mPlugged)
            return 0;

        connection = mNextConnection++;
        mQueues[connection];
        mConnectionGeneration[connection] = mGeneration;
    }

    // The device reports its status while anybody listens.
    mStatusSender.start();
    return connection;
}

void SimulatedDevice::closeConnection (int connection)
{
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        mQueues.erase (connection);
        mConnectionGeneration.erase (connection);
        mQueueChanged.notify_all();
    }

    // Counted again under the sender's own lock, so a connection opened meanwhile keeps it.
    mStatusSender.stopUnless ([this]
                              {
                                  std::lock_guard<std::mutex> lock (mQueueLock);
                                  return ! mConnectionGeneration.empty(); });
}

HidReadResult SimulatedDevice::readReport (int connection, juce::uint8* buffer, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    std::unique_lock<std::mutex> lock (mQueueLock);

    for (;;)
    {
        const auto generation = mConnectionGeneration.find (connection);
        if (! mPlugged || generation == mConnectionGeneration.end() || generation->second != mGeneration)
            return HidReadResult::Gone;

        auto& queue = mQueues[connection];
        const auto now = std::chrono::steady_clock::now();

        if (! queue.empty() && queue.front().mDeliverAt <= now)
        {
            std::copy (queue.front().mReport.begin(), queue.front().mReport.end(), buffer);
            queue.pop_front();
            return HidReadResult::Report;
        }

        if (now >= deadline)
            return HidReadResult::Timeout;

        auto wakeAt = deadline;
        if (! queue.empty())
            wakeAt = std::min (wakeAt, queue.front().mDeliverAt);

        mQueueChanged.wait_until (lock, wakeAt);
    }
}

bool SimulatedDevice::writeReport (int connection, const juce::uint8* buffer)
{
    HidReport report;
    std::copy (buffer, buffer + HidBufferSize, report.begin());

    int blockMs = 0;
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        blockMs = mAcceptDelayMs + std::exchange (mNextWriteStallMs, 0);
    }
    // The host's write blocks as it would on a slow device; no lock is held meanwhile.
    if (blockMs > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (blockMs));

    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        const auto generation = mConnectionGeneration.find (connection);
        if (! mPlugged || mFailingWrites || generation == mConnectionGeneration.end() || generation->second != mGeneration)
            return false;

        mHostLog.push_back (report);
    }

    std::lock_guard<std::recursive_mutex> stateLock (mStateLock);
    handleHostReport (report);
    return true;
}

void SimulatedDevice::changeParameterOnDevice (int row, int value)
{
    std::lock_guard<std::recursive_mutex> lock (mStateLock);
    mAnswers.changeParameterOnDevice (row, value);
}

void SimulatedDevice::restart()
{
    unplug();
    replug();
}

void SimulatedDevice::restartLater (int delayMs, std::function<void (SimulatedDeviceState&)> change)
{
    // Called with the state lock held: an earlier restart may be waiting for it, so it is
    // joined only when the device goes.
    std::lock_guard<std::mutex> queueLock (mQueueLock);
    mRestartThreads.emplace_back ([this, delayMs, change = std::move (change)]
                                  {
                                      std::this_thread::sleep_for (std::chrono::milliseconds (delayMs));
                                      unplug();
                                      if (change)
                                      {
                                          std::lock_guard<std::recursive_mutex> stateLock (mStateLock);
                                          change (mState);
                                      }
                                      // Gone long enough for the host to notice, as a real restart.
                                      std::this_thread::sleep_for (std::chrono::milliseconds (RestartAbsenceMs));
                                      replug(); });
}

SimulatedDevice::~SimulatedDevice()
{
    for (auto& thread : mRestartThreads)
        thread.join();
}

SimulatedAnswers::Actions SimulatedDevice::makeAnswerActions()
{
    SimulatedAnswers::Actions actions;
    actions.mSend = [this] (const HidReport& report, int delayMs)
    { sendToHost (report, delayMs); };
    actions.mRestart = [this] (int delayMs, std::function<void (SimulatedDeviceState&)> change)
    {
        if (delayMs <= 0 && ! change)
            restart();
        else
            restartLater (delayMs, std::move (change));
    };
    return actions;
}

void SimulatedDevice::sendStatus()
{
    std::optional<HidReport> report;
    {
        std::lock_guard<std::recursive_mutex> lock (mStateLock);
        report = mAnswers.nextStatusReport();
    }
    if (report.has_value())
        queueForHost (*report, 0);
}

void SimulatedDevice::sendToHost (const HidReport& report, int extraDelayMs)
{
    ++mAnswerCount;
    queueForHost (report, extraDelayMs);
}

void SimulatedDevice::queueForHost (const HidReport& report, int extraDelayMs)
{
    int latency = 0;
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        if (mSilent)
            return;
        latency = mLatencyMs;
    }

    deliverToConnections (report, std::chrono::steady_clock::now() + std::chrono::milliseconds (latency + extraDelayMs));
}

void SimulatedDevice::deliverToConnections (const HidReport& report, TimePoint deliverAt)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    if (! mPlugged)
        return;

    for (auto& [connection, queue] : mQueues)
    {
        // Keep each queue in delivery order, whatever the delays.
        auto position = queue.end();
        while (position != queue.begin() && std::prev (position)->mDeliverAt > deliverAt)
            --position;
        queue.insert (position, PendingReport { deliverAt, report });

        if (queue.size() > MaxQueuedReports)
            queue.pop_front();
    }

    mQueueChanged.notify_all();
}
