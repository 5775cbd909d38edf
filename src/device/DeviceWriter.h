#pragma once

#include "data/DeviceModel.h"
#include "protocol/DeviceProtocol.h"
#include <array>
#include <atomic>
#include <juce_core/juce_core.h>
#include <limits>
#include <memory>
#include <mutex>

/** Values a parameter-block record holds. */
constexpr int WriterBlockValueCount = 128;

/** An entry of the pending-parameter table with nothing to send. (Not -1: a Pello value of
    -1 is a real value.) */
constexpr int NoPendingValue = std::numeric_limits<int>::min();

/** The writer's state and its queue operations.

    Every other part of the program talks to the device through these calls: they fill
    mailboxes, raise a flag, wake the writer and return at once; the writer thread
    (DeviceWriterThread) turns them into output reports on its next scan. A mailbox keeps only the latest unsent request of its
    kind. Flags shared with other threads are atomics; the mailbox contents are guarded by one
    lock that is never held during a write.
*/
class DeviceWriter : public juce::Thread
{
public:
    ~DeviceWriter() override;

    //==============================================================================
    // Queue operations: all return at once and do nothing while mCloseRequested is set.

    /** Sends a parameter of the edit buffer (device form) unless it equals the stored value. */
    void queueParameter (int index, int value);

    /** Queues a command (first byte its code, at most 63 bytes), replacing an unsent one with
        the same code. */
    void queueCommand (const juce::uint8* bytes, int length);
    void queueCommand (std::initializer_list<int> bytes);

    /** A command of that code waits in its mailbox (not yet taken by a scan). */
    bool isCommandQueued (int code) const;

    void queuePresetReset (int slot);
    void queueImpulseErase (int slot, int bank);

    /** The request mailbox: copy and move keep the third argument of the previous request. */
    void requestPresetCopy (int from, int to);
    void requestPresetMove (int from, int to);
    void requestImpulseMove (int from, int to, int bank);

    /** A parameter block: values 0..60 form the first part, 61..69 the second (the caller
        supplies at least 70 values; the Pello/Orlo sends the first 25). */
    void queueParameterBlock (int target, const int* values);
    /** Both KS-640 channel blocks, 49 values each. */
    void queueKS640Blocks (int target, const int* channelA, const int* channelB);

    void queuePresetName (int slot, const juce::String& name);
    void queueSerialNumber (const juce::String& serial);

    /** Hands a transfer to the writer. Refused (false) while closing, while a transfer report
        waits for its acknowledgement, or when size does not fit the data; the writer shares
        the buffer until the transfer is over. */
    bool startTransfer (TransferKind kind,
                        int size,
                        int arg,
                        const juce::String& name,
                        int slot,
                        std::shared_ptr<const juce::MemoryBlock> data);

    //==============================================================================
    // The reader's side of the handshakes.

    /** Asks for one acknowledgement report on the next scan; requests between two scans
        collapse into one. */
    void requestAcknowledge();
    /** The device took the last transfer report: counts only while one waits for it, and then
        wakes the writer for the next step. */
    void transferAcknowledged();
    /** A Pello/Orlo transfer is over. */
    void transferFinished();
    /** The device abandoned the transfer (mTransferAbandoned); clearBusy on a Pello/Orlo. */
    void transferReset (bool clearBusy);

    /** Ends the connection at the end of the current scan, waking a writer that waits for work. */
    void requestClose();

    void setDeviceOpen (bool open) { mDeviceOpen = open; }
    void setProgress (float progress) { mProgress = progress; }

    /** Something queued is not yet written: a step that the device does not answer waits for
        this before its successor may fill the same mailboxes. */
    bool hasQueuedReports() const;

    /** The device is in its manager mode on this connection (the writer notes it itself when
        it sends EnterManagerMode): however the connection ends, LeaveManagerMode is its last
        report, unless it was sent already. */
    void holdManagerMode() { mInManagerMode = true; }

    juce::String getSerial() const;
    juce::String getName() const;

    //==============================================================================
    std::atomic<bool> mTransferBusy { false };
    /** The device said it abandoned the transfer handed over last; cleared by startTransfer. */
    std::atomic<bool> mTransferAbandoned { false };
    std::atomic<bool> mParametersPending { false };
    std::atomic<bool> mCommandsPending { false };
    std::atomic<int> mPendingParameters[256]; // NoPendingValue: nothing to send
    std::atomic<bool> mPresetNamePending { false };
    std::atomic<bool> mBlockPending { false };
    std::atomic<bool> mSecondBlockPending { false };
    std::atomic<int> mParameterCount { 25 };
    std::atomic<bool> mSerialPending { false };
    std::atomic<bool> mRequestPending { false };
    std::atomic<bool> mTransferStart { false };
    std::atomic<bool> mHeaderPending { false };
    std::atomic<bool> mAwaitingAck { false };
    std::atomic<bool> mAckReceived { false };
    std::atomic<bool> mExitRequested { false };
    std::atomic<bool> mCloseRequested { false };
    std::atomic<bool> mEnabled { false };
    std::atomic<bool> mDeviceOpen { false };
    std::atomic<float> mProgress { 0.0f };

protected:
    /** Set by EnterManagerMode or holdManagerMode, cleared once LeaveManagerMode is written. */
    std::atomic<bool> mInManagerMode { false };

    DeviceWriter();

    struct CommandSlot
    {
        int mLength = 0; // 0: empty
        std::array<juce::uint8, MaxCommandLength> mBytes {};
    };

    struct BlockRecord
    {
        int mTarget = 0;
        std::array<int, WriterBlockValueCount> mValues {};
    };

    /** A handed-over transfer, as startTransfer stored it. */
    struct TransferRequest
    {
        TransferKind mKind = TransferKind::HRImpulse;
        int mSize = 0;
        int mArg = 0;
        int mSlot = 0;
        juce::String mName;
        std::shared_ptr<const juce::MemoryBlock> mData;
    };

    /** Empties every mailbox and handshake flag, as on each opening of the device. */
    void resetMailboxes();

    /** The model the queue operations and the scans use: the central model's. */
    static DeviceModel currentModel();

    void setDeviceStrings (const juce::String& serial, const juce::String& name);

    // Mailbox contents, guarded by mMailboxLock. The scans copy them out before writing.
    mutable std::mutex mMailboxLock;
    std::array<CommandSlot, CommandCodeCount> mCommandSlots;
    int mPresetNameSlot = 0;
    std::array<int, 16> mPresetNameChars {};
    std::array<BlockRecord, 2> mBlocks;
    int mBlockGeneration = 0; // counts queued blocks, so a scan never splits two of them
    std::array<int, 8> mSerialChars {};
    int mRequestCode = 0;
    std::array<int, 3> mRequestArgs {};
    TransferRequest mTransferRequest;

private:
    void fillRequest (int code, int from, int to, const int* bank);

    juce::String mSerial, mName; // under mMailboxLock

    JUCE_DECLARE_NON_COPYABLE (DeviceWriter)
};

// The thread itself, reached through DeviceWriterThread::getInstance.
#include "DeviceWriterThread.h"
