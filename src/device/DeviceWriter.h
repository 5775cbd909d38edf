#pragma once

#include "WriterQueue.h"
#include "WriterReceipt.h"
#include "data/DeviceModel.h"
#include "protocol/DeviceProtocol.h"
#include <array>
#include <atomic>
#include <juce_core/juce_core.h>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

/** Values a parameter-block record holds. */
constexpr int WriterBlockValueCount = 128;

/** The writer's state and its queue operations.

    Every other part of the program talks to the device through these calls: they add an entry
    to one queue, wake the writer and return at once; the writer thread (DeviceWriterThread)
    sends the entries in the order they were queued. Only parameter values merge: one queued
    right after another of the same number replaces it, at the end. The device's
    acknowledgements are not queued: the writer sends them before its next entry. A transfer
    starts in its turn and runs on its acknowledgements while later entries go out between its
    chunks; a second transfer waits for the end of the first, and what was queued after it goes
    on meanwhile. A transfer report the device does not acknowledge within
    TransferAnswerLimitMs gives the transfer up. Flags shared with other threads are atomics;
    the queue is guarded by one lock that is never held during a write.
*/
class DeviceWriter : public juce::Thread
{
public:
    ~DeviceWriter() override;

    //==============================================================================
    // Queue operations: all return at once and do nothing while mCloseRequested is set.

    /** Sends a parameter of the edit buffer (device form) unless it equals the stored value. */
    void queueParameter (int index, int value);

    /** Queues a command: first byte its code, at most 63 bytes. */
    void queueCommand (const juce::uint8* bytes, int length);
    void queueCommand (std::initializer_list<int> bytes);

    /** A command of that code waits in the queue. */
    bool isCommandQueued (int code) const;

    void queuePresetReset (int slot);
    void queueImpulseErase (int slot, int bank);

    /** Requests: copy and move keep the third argument of the previous request. */
    void requestPresetCopy (int from, int to);
    void requestPresetMove (int from, int to);
    void requestImpulseMove (int from, int to, int bank);

    /** A parameter block: values 0..60 form the first part, 61..69 the second (the caller
        supplies at least 70 values; the Pello/Orlo sends the first 25 in one part). */
    void queueParameterBlock (int target, const int* values);
    /** Both KS-640 channel blocks, 49 values each. */
    void queueKS640Blocks (int target, const int* channelA, const int* channelB);

    void queuePresetName (int slot, const juce::String& name);
    void queueSerialNumber (const juce::String& serial);

    /** Queues a transfer. Refused (false) while closing, or when size does not fit the data;
        the writer shares the buffer until the transfer is over. */
    bool startTransfer (TransferKind kind,
                        int size,
                        int arg,
                        const juce::String& name,
                        int slot,
                        std::shared_ptr<const juce::MemoryBlock> data);
    /** Queues a preview: it takes the place of a preview that has not started yet, which is
        then never sent. */
    bool startPreviewTransfer (TransferKind kind,
                               int size,
                               int arg,
                               const juce::String& name,
                               int slot,
                               std::shared_ptr<const juce::MemoryBlock> data);

    //==============================================================================
    // What has gone out.

    /** Something queued has not been written yet (acknowledgements and the chunks of a
        transfer under way aside): a step that the device does not answer waits for this
        before the next one. */
    bool hasQueuedReports() const;
    /** A transfer waits in the queue or is under way; on a Pello/Orlo also until the device
        said it finished (for at most TransferAnswerLimitMs after the end report). */
    bool isTransferUnderWay() const;
    /** The queue's position now, to be handed to makeReceipt after queueing. */
    juce::uint64 getQueuePosition() const;
    /** What was queued since from (a getQueuePosition result): whether all of it went out, and
        what became of its transfers. */
    WriterReceipt makeReceipt (juce::uint64 from) const;
    /** The latest unsent value of a pending-parameter number, if any. */
    std::optional<int> getPendingParameter (int number) const;

    //==============================================================================
    // The reader's side of the handshakes.

    /** Asks for one acknowledgement report before the next entry; requests before it is
        sent collapse into one. */
    void requestAcknowledge();
    /** The device took the last transfer report: counts only while one waits for it, and then
        wakes the writer for the next step. */
    void transferAcknowledged();
    /** A Pello/Orlo transfer is over on the device. */
    void transferFinished();
    /** The device abandoned the transfer under way. */
    void transferReset();

    /** Ends the connection once the entry being written is out, waking a writer that waits. */
    void requestClose();

    void setDeviceOpen (bool open) { mDeviceOpen = open; }
    void setProgress (float progress) { mProgress = progress; }

    /** The device is in its manager mode on this connection (the writer notes it itself when
        it sends EnterManagerMode): however the connection ends, LeaveManagerMode is its last
        report, unless it was sent already. */
    void holdManagerMode() { mInManagerMode = true; }

    juce::String getSerial() const;
    juce::String getName() const;

    /** How long a transfer report waits for the device's acknowledgement before the transfer
        is given up (TransferOutcome::Unanswered) and the queue goes on. */
    static constexpr int TransferAnswerLimitMs = 2000;

    //==============================================================================
    std::atomic<int> mParameterCount { 25 };
    std::atomic<bool> mExitRequested { false };
    std::atomic<bool> mCloseRequested { false };
    std::atomic<bool> mEnabled { false };
    std::atomic<bool> mDeviceOpen { false };
    std::atomic<float> mProgress { 0.0f };

protected:
    DeviceWriter();

    /** Empties the queue and every handshake flag, as on each opening of the device: what was
        queued before is never sent. */
    void resetQueue();
    /** The connection is over: receipts of what it did not write now say so. */
    void closeProgress();

    /** Queues an entry under the lock and wakes the writer, unless closing. */
    void enqueue (QueuedEntry entry);
    bool queueTransfer (TransferRequest transfer);

    /** Real milliseconds: the device's pace and its answers' limits, whatever clock a test
        installed. */
    static double realTimeMs();

    void setDeviceStrings (const juce::String& serial, const juce::String& name);

    /** Set by EnterManagerMode or holdManagerMode, cleared once LeaveManagerMode is written. */
    std::atomic<bool> mInManagerMode { false };
    /** An acknowledgement is due before the next entry. */
    std::atomic<bool> mAcknowledgePending { false };

    // The transfer under way: the writer thread runs it, the reader moves its handshake.
    /** A transfer has started and is not over yet (set by the writer). */
    std::atomic<bool> mTransferRunning { false };
    /** The last transfer report waits for the device's acknowledgement. */
    std::atomic<bool> mAwaitingAck { false };
    /** The acknowledgement came: the next transfer report is due. */
    std::atomic<bool> mAckReceived { false };
    /** The device abandoned the transfer under way (set by the reader). */
    std::atomic<bool> mTransferDropped { false };
    /** Real time of a Pello/Orlo end report whose TransferFinished has not come; 0 for none. */
    std::atomic<double> mFinishAwaitedSinceMs { 0.0 };
    /** An entry taken from the queue is being written. */
    std::atomic<bool> mEntryInFlight { false };

    // The queue, guarded by mQueueLock. The writer takes entries out before writing them.
    mutable std::mutex mQueueLock;
    WriterQueue mQueue;
    std::array<int, 3> mLastRequestArgs {};
    /** This connection's: a new one for each opening. */
    std::shared_ptr<WriterProgress> mWriterProgress = std::make_shared<WriterProgress>();

private:
    void fillRequest (int code, int from, int to, const int* bank);

    juce::String mSerial, mName; // under mQueueLock

    JUCE_DECLARE_NON_COPYABLE (DeviceWriter)
};

// The thread itself, reached through DeviceWriterThread::getInstance.
#include "DeviceWriterThread.h"
