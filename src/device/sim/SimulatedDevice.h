#pragma once

#include "SimulatedAnswers.h"
#include "SimulatedDeviceState.h"
#include "SimulatedStatusSender.h"
#include "SimulatedTransferReceiver.h"
#include "device/hid/HidBackend.h"
#include "device/protocol/DeviceProtocol.h"
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

/** A device of one model that answers the protocol from the device side.

    Host reports arrive through write() and are logged, then handled; what the device sends
    goes into the input queue of every open handle, delivered after the set latency. Test
    hooks: unplug and replug, silence, latency, a failing write, injected raw reports, the log
    of every host report, and a link paced to one report per frame each way.
*/
class SimulatedDevice
{
public:
    explicit SimulatedDevice (SimulatedDeviceState initialState);
    virtual ~SimulatedDevice();

    static std::shared_ptr<SimulatedDevice> create (DeviceModel model, int index = 0);

    /** Reads or changes the device's state under its lock. */
    template <typename Function>
    auto withState (Function&& function)
    {
        std::lock_guard<std::recursive_mutex> lock (mStateLock);
        return function (mState);
    }

    SimulatedDeviceState getState() const;
    HidDeviceInfo getInfo() const;
    juce::String getPath() const { return mPath; }

    // Test hooks
    void unplug();
    void replug();
    bool isPlugged() const;
    void setSilent (bool silent); // sends nothing while set
    void setLatencyMs (int latencyMs); // delay before each report reaches the host
    void setFailingWrites (bool failing);
    /** Each host write blocks this long before the device takes the report, as a device
        that is slow to accept. */
    void setAcceptDelayMs (int delayMs);
    /** The next host write blocks this long once, as a link that stalls. */
    void stallNextWrite (int delayMs);
    /** While set, the link carries one report per 1 ms frame each way, as a full-speed
        interrupt endpoint: a host write completes at the end of the frame under way, or of the
        frame after the previous write's when that is later, and the reports queued for a
        handle reach it at least a frame apart, so an answer of several reports arrives over
        several frames. Off by default, as for the tests and `--simulate`. */
    void setFramePacing (bool paced);
    void injectReport (const HidReport& report);
    std::vector<HidReport> getHostLog() const;
    /** Clears the host log and the count of answers. */
    void clearHostLog();
    /** Reports the device sent since the host log was cleared, its periodic status left out. */
    int getAnswerCount() const { return mAnswerCount; }
    /** A control turned on the device itself (row in device form): the device reports it. */
    void changeParameterOnDevice (int row, int value);
    /** The device restarts: open connections end, and it enumerates again. */
    void restart();
    /** The device restarts after delayMs, stays gone for a moment while change (when given)
        is applied to its state, then enumerates again. */
    void restartLater (int delayMs, std::function<void (SimulatedDeviceState&)> change);

    // Test hooks for the host's transfers
    /** Delay of each transfer acknowledgement; 0 answers from inside the host's write. */
    void setAcknowledgeDelayMs (int delayMs);
    /** While set, transfer reports are taken but never acknowledged. */
    void setDroppingAcknowledgements (bool dropping);
    /** After this many further transfer reports the device abandons the transfer (TransferReset);
        -1 never. */
    void setAbandoningTransferAfter (int transferReports);
    /** Every transfer received whole, in order. */
    std::vector<ReceivedTransfer> getReceivedTransfers() const;

    // The handle side, used by SimulatedHidBackend
    int openConnection();
    void closeConnection (int connection);
    HidReadResult readReport (int connection, juce::uint8* buffer, int timeoutMs);
    bool writeReport (int connection, const juce::uint8* buffer);

protected:
    /** Acts on one report from the host. Called with the state lock held. */
    virtual void handleHostReport (const HidReport& report);

    /** Queues a report for the host, after the latency plus extraDelayMs. */
    void sendToHost (const HidReport& report, int extraDelayMs = 0);

    mutable std::recursive_mutex mStateLock;
    SimulatedDeviceState mState;
    /** What the device sends back; called with the state lock held. */
    SimulatedAnswers mAnswers;

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    struct PendingReport
    {
        TimePoint mDeliverAt;
        HidReport mReport;
    };

    /** What one open handle has still to read. */
    struct HostQueue
    {
        std::deque<PendingReport> mReports;
        TimePoint mLastArrival; // of the report read last, for the frame pacing
    };

    /** When the oldest report of queue reaches its handle; with the lock held. */
    TimePoint arrivalOfFront (const HostQueue& queue) const;
    /** Waits for the frame of the next host write; false when the connection went meanwhile. */
    bool waitForWriteFrame (std::unique_lock<std::mutex>& lock, int connection);
    bool isConnectionLive (int connection) const;
    void deliverToConnections (const HidReport& report, TimePoint deliverAt);
    void queueForHost (const HidReport& report, int extraDelayMs);
    SimulatedAnswers::Actions makeAnswerActions();
    void sendStatus();

    // Reception of host reports (SimulatedDeviceReception.cpp), with the state lock held
    void receiveParameter (const HidReport& report);
    void receiveParameterBlock (const HidReport& report);
    void receivePresetName (const HidReport& report);
    void receiveCommand (const HidReport& report);
    void receiveTransferReport (const HidReport& report);
    void storeReceivedTransfer (const ReceivedTransfer& transfer);

    static std::atomic<int> sNextPathNumber;
    const juce::String mPath;

    mutable std::mutex mQueueLock;
    std::condition_variable mQueueChanged;
    std::map<int, HostQueue> mQueues; // per open connection
    int mNextConnection = 1;
    int mGeneration = 0;
    std::map<int, int> mConnectionGeneration;
    bool mPlugged = true;
    bool mSilent = false;
    bool mFailingWrites = false;
    int mAcceptDelayMs = 0;
    int mNextWriteStallMs = 0;
    int mLatencyMs = 0;
    bool mFramePacing = false;
    const TimePoint mFrameEpoch = std::chrono::steady_clock::now();
    TimePoint mLastWriteDone; // the frame boundary at which the last paced write completed
    std::vector<HidReport> mHostLog;
    std::atomic<int> mAnswerCount { 0 };
    int mAckDelayMs = 0;
    bool mDroppingAcks = false;
    int mAbandonAfterReports = -1;
    int mTransferReportCount = 0;
    std::vector<ReceivedTransfer> mReceivedTransfers;

    SimulatedTransferReceiver mTransferReceiver; // under the state lock

    // Last, so that it stops before anything it uses goes.
    SimulatedStatusSender mStatusSender;
    std::vector<std::thread> mRestartThreads; // joined when the device is destroyed
};
