#pragma once

#include "DeviceWriter.h"
#include "device/hid/HidBackend.h"
#include <functional>
#include <map>
#include <memory>

/** The writer thread ("USB Thread"): opens the selected device once the reader has it open,
    resets its state, sends the model's first command, then sends its queue whenever it is
    woken and sends what was queued. */
class DeviceWriterThread : public DeviceWriter
{
public:
    DeviceWriterThread();
    ~DeviceWriterThread() override;

    /** The writer, created and started when none exists or its thread is not running. With
        restart the current writer is told to leave (it is deleted once its thread has ended)
        and a new one is created and started. Null once gQuitRequested is set. */
    static DeviceWriterThread* getInstance (bool restart);

    /** Tells every writer to leave, waits up to timeoutMs for their threads and deletes the
        ones that ended. Used by the shut-down and by tests. */
    static void releaseAll (int timeoutMs);

    /** Calls use with the current writer under the registry's lock, creating nothing. For the
        reader thread, which must not keep a pointer to a writer. */
    static void useCurrent (const std::function<void (DeviceWriter&)>& use);

    void run() override;

    /** Opens the device whose serial is CentralModel's. */
    bool openDevice();
    void closeDevice();

    /** Sends what is queued, for the open device's model. */
    void sendPelloReports();
    void sendHR310Reports();
    void sendKS640Reports();

private:
    bool shouldStop() const;
    void prepareOpenedDevice (DeviceModel model);
    void runScan (DeviceModel model);

    /** Sends the queue's entries in order, with the acknowledgements and the running
        transfer's steps between them. */
    void sendReports (DeviceModel model);
    /** The first entry of the queue that may start: a transfer waits for the one under way,
        and what was queued after it goes first meanwhile. */
    std::optional<QueuedEntry> takeNextEntry();
    bool mayStart (const QueuedEntry& entry) const;
    /** False when a write failed. */
    bool sendEntry (DeviceModel model, const QueuedEntry& entry);
    bool sendParameters (DeviceModel model, const std::vector<std::pair<int, int>>& parameters);
    void sendAcknowledge (DeviceModel model);

    bool startQueuedTransfer (DeviceModel model);
    /** The running transfer's next report, when its acknowledgement has come. */
    bool stepTransfer (DeviceModel model);
    bool sendPelloTransferStep();
    bool sendHRTransferStep();
    bool writeTransferEnd();
    void endTransfer (TransferOutcome outcome);
    /** Writes a transfer report the device acknowledges, and starts the wait for it. */
    bool writeAwaitingAck (const HidReport& report);
    /** The acknowledgement awaited has not come within TransferAnswerLimitMs. */
    bool isAnswerOverdue() const;
    /** Another transfer waits for its turn. */
    bool isTransferQueued() const;
    /** The last report of a connection whose device is still in its manager mode. */
    void leaveManagerModeAtClose();

    /** Anything queued or acknowledged that the next scan sends. */
    bool hasQueuedWork() const;
    /** Sleeps until a queue operation, an acknowledgement or a request to close or leave
        signals, or until the acknowledgement awaited is overdue. */
    void waitForWork();

    /** Writes one report, after the pause the device needs since the last one; a failed
        write ends the connection. */
    bool writeReport (const HidReport& report);
    /** The next report waits until the device is ready for it again: at least this long after
        the start of the report just written. */
    void keepQuietFor (int milliseconds);
    void pauseForDevice();
    bool checkWrite (bool written);
    bool isLeaving() const;
    void sleepMs (int milliseconds);
    /** Waits the time out, or until done holds when the writer is woken. */
    void waitUnless (int milliseconds, const std::function<bool()>& done);

    std::unique_ptr<HidHandle> mWriteHandle;
    DeviceModel mOpenModel = DeviceModel::None;

    double mQuietUntilMs = 0.0; // real time before which the device gets no report
    double mLastWriteStartMs = 0.0;

    // The running transfer, owned by the writer thread.
    TransferRequest mTransfer;
    juce::uint64 mTransferPosition = 0;
    bool mHeaderPending = false; // a Pello/Orlo header is due once the name is acknowledged
    double mAckAwaitedSinceMs = 0.0; // real time the report awaiting its acknowledgement went out
    int mHeaderSequence = 0;
    int mChunkIndex = 0;
    int mChunkCount = 0;

    JUCE_DECLARE_NON_COPYABLE (DeviceWriterThread)
};
