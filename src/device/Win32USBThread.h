#pragma once

#include "USBThread.h"
#include "device/hid/HidBackend.h"
#include <functional>
#include <memory>

/** The writer thread ("USB Thread"): opens the selected device once the reader has it open,
    resets its state, sends the model's first command, then scans its mailboxes every
    millisecond and sends what was queued. */
class Win32USBThread : public USBThread
{
public:
    Win32USBThread();
    ~Win32USBThread() override;

    /** The writer, created and started when none exists or its thread is not running. With
        restart the current writer is told to leave (it is deleted once its thread has ended)
        and a new one is created and started. Null once gQuitRequested is set. */
    static Win32USBThread* getInstance (bool restart);

    /** Tells every writer to leave, waits up to timeoutMs for their threads and deletes the
        ones that ended. Used by the shut-down and by tests. */
    static void releaseAll (int timeoutMs);

    /** Calls use with the current writer under the registry's lock, creating nothing. For the
        reader thread, which must not keep a pointer to a writer. */
    static void useCurrent (const std::function<void (USBThread&)>& use);

    void run() override;

    /** Opens the device whose serial is MainTraitement's. */
    bool openDevice();
    void closeDevice();

    /** One scan of the mailboxes for the open device's model. */
    void sendPelloReports();
    void sendHR310Reports();
    void sendKS640Reports();

private:
    bool shouldStop() const;
    void prepareOpenedDevice (DeviceModel model);
    void runScan (DeviceModel model);

    void sendReports (DeviceModel model);
    bool sendCommands();
    void sendParameters (DeviceModel model);
    void sendParameterBlock (DeviceModel model);
    void sendPresetName();
    void sendSerial();
    void sendRequest (DeviceModel model);
    void sendPelloTransferStep();
    void sendHRTransferStep();
    void finishHRTransfer();
    void pauseAfterTransferEnd();

    /** Writes one report; a failed write ends the connection. */
    bool writeReport (const HidReport& report);
    bool checkWrite (bool written);
    void sleepMs (int milliseconds);

    std::unique_ptr<HidHandle> mWriteHandle;
    DeviceModel mOpenModel = DeviceModel::None;

    // The running transfer, owned by the writer thread.
    TransferRequest mTransfer;
    int mHeaderSequence = 0;
    int mChunkIndex = 0;
    int mChunkCount = 0;

    JUCE_DECLARE_NON_COPYABLE (Win32USBThread)
};
