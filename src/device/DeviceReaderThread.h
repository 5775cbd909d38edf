#pragma once

#include "DeviceReader.h"
#include "device/hid/HidBackend.h"
#include "device/protocol/DeviceProtocol.h"
#include <functional>
#include <memory>

class CentralModel;
class DeviceWriter;

/** The reader thread ("USB Thread R"): opens the selected device, reads its input reports one
    at a time and applies each to the central model, the parameter stores and the writer's
    handshake flags. It opens the device first; the writer waits for it. */
class DeviceReaderThread : public DeviceReader
{
public:
    DeviceReaderThread();
    ~DeviceReaderThread() override;

    /** The reader, created and started when none exists or its thread has ended. With restart
        the current reader is told to leave (it is deleted once its thread has ended) and a new
        one is created and started. Null once gQuitRequested is set. */
    static DeviceReaderThread* getInstance (bool restart);

    /** Tells every reader to leave, waits up to timeoutMs for their threads and deletes the
        ones that ended. Used by the shut-down and by tests. */
    static void releaseAll (int timeoutMs);

    /** Whether the current reader has its device open, asked under the registry's lock; creates
        nothing. For the writer thread, which must not keep a pointer to a reader. */
    static bool isCurrentDeviceOpen();

    /** How many readers have been created; a new reader may reuse a deleted one's address. */
    static juce::int64 getCreatedCount();

    void run() override;

    /** Opens the device whose serial is CentralModel's, closing any other candidate. */
    bool openDevice();
    void closeDevice();

    /** One read and its handling; false when the connection is to end. Called by run, and
        directly by tests that drive a handle of their own. */
    bool readPelloReport();
    bool readHR310Report();
    bool readKS640Report();

    /** Applies one received report to the central model that the read checked once: while
        the program shuts down, fetching it again would give null. Every byte is outside input:
        values used as an index, slot or count are checked, and an unknown type is ignored. */
    void handlePelloReport (CentralModel& main, const HidReport& report);
    void handleHR310Report (CentralModel& main, const HidReport& report);
    void handleKS640Report (CentralModel& main, const HidReport& report);

    /** The writer that gets this reader's acknowledgements, handshake changes and commands;
        null (the default) means the program's writer. */
    void useWriter (DeviceWriter* writer) { mWriterOverride = writer; }

private:
    enum class ReadOutcome
    {
        Report,
        Timeout,
        Gone,
        Stopped
    };

    bool shouldStopReading() const;
    void runIdlePass();
    void startConnection (CentralModel& main);
    bool readReport();
    ReadOutcome readWithin (juce::uint8* buffer, int timeoutMs);
    bool readAndHandle (int timeoutMs, void (DeviceReaderThread::*handler) (CentralModel&, const HidReport&));
    bool handleTimeout (CentralModel& main);
    void noteReportArrived (CentralModel& main);

    // Report handling shared by the models
    void handleHRFamilyReport (CentralModel& main, DeviceModel model, const HidReport& report);
    /** The reports every model treats alike. */
    void handleSharedReport (CentralModel& main, DeviceModel model, InReport type, const HidReport& report);
    void handleCommonReply (int code);
    void handlePresetName (CentralModel& main, DeviceModel model, const HidReport& report);
    void handleDeviceInfo (CentralModel& main, DeviceModel model, const HidReport& report);
    void handlePelloListEntry (CentralModel& main, const HidReport& report);
    void handleHRListEntry (CentralModel& main, const HidReport& report);
    void handleHRListCount (CentralModel& main, const HidReport& report);
    void handlePelloListReady (CentralModel& main, int bank);
    void handleStatus (CentralModel& main, DeviceModel model, const HidReport& report);
    void completeHRList (CentralModel& main);

    // The writer's side of the link
    /** Calls use with the writer this reader acts on, if any, never keeping a pointer to it. */
    void withWriter (const std::function<void (DeviceWriter&)>& use) const;
    void requestAcknowledge();
    void queueWriterCommand (std::initializer_list<int> bytes);

    std::unique_ptr<HidHandle> mHandle;
    std::atomic<DeviceModel> mOpenModel { DeviceModel::None };
    std::atomic<DeviceWriter*> mWriterOverride { nullptr };

    JUCE_DECLARE_NON_COPYABLE (DeviceReaderThread)
};
