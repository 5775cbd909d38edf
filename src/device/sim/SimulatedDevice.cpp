/*
 * Plays a USB device inside the program: a host opens connections, writes reports and reads
 * answers as it would on a real handle. A written report is logged and handled under the state
 * lock; the answers come back through the action callbacks into one timed queue per connection,
 * where reads wait for them. The state lock covers the device state and the answers, the queue
 * lock covers connections, queues, log and fault settings. The queue lock may be taken while the
 * state lock is held, so code holding the queue lock must not ask for the state lock.
 */
#include "SimulatedDevice.h"
#include <utility>

namespace
{
// How long a restarting device stays off the bus.
constexpr int RestartAbsenceMs = 300;

// Reports an open handle holds before the oldest go, as a handle nobody reads (the
// writer's) would otherwise grow without end.
constexpr size_t MaxQueuedReports = 4096;

// A full-speed USB frame: an interrupt endpoint carries one report per frame each way.
constexpr std::chrono::milliseconds FrameLength { 1 };
} // namespace

std::atomic<int> SimulatedDevice::sNextPathNumber { 1 };

// Members initialise in declaration order, so mState has to stay declared ahead of
// mTransferReceiver, which reads its model, and of mAnswers, which works on it by reference.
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

// Raising the generation ends the open connections for good: one opened at generation 4 stays dead
// at 5, even after a replug. The notification wakes blocked reads, which then return Gone.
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

// Silence drops answers and status reports only; host writes are still logged and handled, and
// injected reports still arrive.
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

// Applies to one write, on top of the accept delay; a second call before that write replaces the
// first.
void SimulatedDevice::stallNextWrite (int delayMs)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mNextWriteStallMs = juce::jmax (0, delayMs);
}

void SimulatedDevice::setFramePacing (bool paced)
{
    std::lock_guard<std::mutex> lock (mQueueLock);
    mFramePacing = paced;
    mQueueChanged.notify_all(); // a waiting read's wake-up time changes
}

// Bypasses latency, silence and the answer count, but is still lost while the device is unplugged.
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
        // The bare subscript creates the empty queue. Without it, reports arriving before the
        // first read would find no queue for this connection and be lost to it.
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
                                  // Counts generations rather than queues, because unplugging
                                  // clears the queues while the host still holds its handles.
                                  std::lock_guard<std::mutex> lock (mQueueLock);
                                  return ! mConnectionGeneration.empty(); });
}

// Waits for the front report to arrive, the deadline to pass or the connection to end. A timeout
// of zero or less polls: a report already due is still returned, because the deadline is tested
// after the queue.
HidReadResult SimulatedDevice::readReport (int connection, juce::uint8* buffer, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    std::unique_lock<std::mutex> lock (mQueueLock);

    for (;;)
    {
        // Repeated on each pass, since the wait releases the lock and the queue may be erased
        // meanwhile. It must precede the lookup below, which would create a queue for a dead
        // connection.
        if (! isConnectionLive (connection))
            return HidReadResult::Gone;

        auto& queue = mQueues[connection];
        const auto now = std::chrono::steady_clock::now();
        auto wakeAt = deadline;

        if (! queue.mReports.empty())
        {
            const auto arrival = arrivalOfFront (queue);
            if (arrival <= now)
            {
                const auto& report = queue.mReports.front().mReport;
                std::copy (report.begin(), report.end(), buffer);
                queue.mReports.pop_front();
                queue.mLastArrival = arrival;
                return HidReadResult::Report;
            }
            // With a 50 ms timeout, a report due in 20 ms wakes the read at 20; one due in 80
            // leaves it to time out at 50, and the report stays queued.
            wakeAt = std::min (wakeAt, arrival);
        }

        if (now >= deadline)
            return HidReadResult::Timeout;

        mQueueChanged.wait_until (lock, wakeAt);
    }
}

SimulatedDevice::TimePoint SimulatedDevice::arrivalOfFront (const HostQueue& queue) const
{
    // Paced, a report arrives a frame after the one before it at the earliest: counted from
    // when that one arrived, not from when it was read, as the host buffers what arrives.
    const auto ready = queue.mReports.front().mDeliverAt;
    // Three reports all ready at 10 ms arrive at 10, 11 and 12 when the queue was idle before; a
    // read loop starting at 20 gets all three without waiting.
    return mFramePacing ? std::max (ready, queue.mLastArrival + FrameLength) : ready;
}

// The caller must hold the queue lock.
bool SimulatedDevice::isConnectionLive (int connection) const
{
    const auto generation = mConnectionGeneration.find (connection);
    return mPlugged && generation != mConnectionGeneration.end() && generation->second == mGeneration;
}

bool SimulatedDevice::waitForWriteFrame (std::unique_lock<std::mutex>& lock, int connection)
{
    // The write goes out in the frame under way at the earliest and completes at that frame's
    // end, one frame after the previous write's at the earliest.
    const auto now = std::chrono::steady_clock::now();
    // The division truncates to whole frames: 3.4 ms after the epoch gives 3, so the frame ends at
    // 4. If the previous write was done at 4, this one is done at 5.
    const auto frameEnd = mFrameEpoch + ((now - mFrameEpoch) / FrameLength + 1) * FrameLength;
    const auto doneAt = std::max (frameEnd, mLastWriteDone + FrameLength);
    // Booked before the wait, which releases the lock, so that a write on another thread takes the
    // following frame.
    mLastWriteDone = doneAt;

    mQueueChanged.wait_until (lock, doneAt, [&]
                              { return ! isConnectionLive (connection); });
    return isConnectionLive (connection);
}

bool SimulatedDevice::writeReport (int connection, const juce::uint8* buffer)
{
    HidReport report;
    std::copy (buffer, buffer + HidBufferSize, report.begin());

    int blockMs = 0;
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        // With an accept delay of 5 and a stall of 200, this write blocks for 205 ms and the next
        // for 5.
        blockMs = mAcceptDelayMs + std::exchange (mNextWriteStallMs, 0);
    }
    // The host's write blocks as it would on a slow device; no lock is held meanwhile.
    if (blockMs > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (blockMs));

    {
        std::unique_lock<std::mutex> lock (mQueueLock);
        // Tested after the sleep, so a device unplugged during the block fails the write, which is
        // then neither logged nor handled.
        if (mFailingWrites || ! isConnectionLive (connection))
            return false;
        if (mFramePacing && ! waitForWriteFrame (lock, connection))
            return false;

        mHostLog.push_back (report);
    }

    // The queue lock is released by now, as queueing an answer takes it again and it is not
    // recursive.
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
    // Runs on its own thread, as sleeping here would keep the state lock for the whole delay. With
    // a delay of 200 ms the device leaves at about 200 and returns at about 500.
    mRestartThreads.emplace_back ([this, delayMs, change = std::move (change)]
                                  {
                                      std::this_thread::sleep_for (std::chrono::milliseconds (delayMs));
                                      // Goes first, so that no old connection is live while the
                                      // state changes.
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
    // The threads use this object, so destruction waits for pending restarts, including their
    // delay and absence.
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
        // A restart that carries a change goes to the thread even without a delay, because the
        // change is applied while the device is gone.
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
    // Queued directly, so status reports do not add to the answer count.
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
        auto& reports = queue.mReports;
        auto position = reports.end();
        // Equal times keep their order of sending: with reports due at 10 and 30, a new one for 10
        // goes after the first, and one for 20 between them.
        while (position != reports.begin() && std::prev (position)->mDeliverAt > deliverAt)
            --position;
        reports.insert (position, PendingReport { deliverAt, report });

        if (reports.size() > MaxQueuedReports)
            reports.pop_front();
    }

    mQueueChanged.notify_all();
}
