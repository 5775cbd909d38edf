#pragma once

#include "USBThreadR.h"
#include "device/hid/HidBackend.h"
#include "device/protocol/DeviceProtocol.h"
#include <functional>
#include <memory>

class MainTraitement;
class USBThread;

/** The reader thread ("USB Thread R"): opens the selected device, reads its input reports one
    at a time and applies each to the central model, the parameter stores and the writer's
    handshake flags. It opens the device first; the writer waits for it. */
class Win32USBThreadR : public USBThreadR
{
public:
    Win32USBThreadR();
    ~Win32USBThreadR() override;

    /** The reader, created and started when none exists or its thread has ended. With restart
        the current reader is told to leave (it is deleted once its thread has ended) and a new
        one is created and started. Null once gQuitRequested is set. */
    static Win32USBThreadR* getInstance (bool restart);

    /** Tells every reader to leave, waits up to timeoutMs for their threads and deletes the
        ones that ended. Used by the shut-down and by tests. */
    static void releaseAll (int timeoutMs);

    /** Whether the current reader has its device open, asked under the registry's lock; creates
        nothing. For the writer thread, which must not keep a pointer to a reader. */
    static bool isCurrentDeviceOpen();

    /** How many readers have been created; a new reader may reuse a deleted one's address. */
    static juce::int64 getCreatedCount();

    void run() override;

    /** Opens the device whose serial is MainTraitement's, closing any other candidate. */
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
    void handlePelloReport (MainTraitement& main, const HidReport& report);
    void handleHR310Report (MainTraitement& main, const HidReport& report);
    void handleKS640Report (MainTraitement& main, const HidReport& report);

    /** The writer that gets this reader's acknowledgements, handshake changes and commands;
        null (the default) means the program's writer. */
    void useWriter (USBThread* writer) { mWriterOverride = writer; }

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
    void startConnection (MainTraitement& main);
    bool readReport();
    ReadOutcome readWithin (juce::uint8* buffer, int timeoutMs);
    bool readAndHandle (int timeoutMs, void (Win32USBThreadR::*handler) (MainTraitement&, const HidReport&));
    bool handleTimeout (MainTraitement& main);
    void noteReportArrived (MainTraitement& main);

    // Report handling shared by the models
    void handleHRFamilyReport (MainTraitement& main, DeviceModel model, const HidReport& report);
    /** The reports every model treats alike. */
    void handleSharedReport (MainTraitement& main, DeviceModel model, InReport type, const HidReport& report);
    void handleCommonReply (DeviceModel model, int code);
    void handlePresetName (MainTraitement& main, DeviceModel model, const HidReport& report);
    void handleDeviceInfo (MainTraitement& main, DeviceModel model, const HidReport& report);
    void handlePelloListEntry (MainTraitement& main, const HidReport& report);
    void handleHRListEntry (MainTraitement& main, const HidReport& report);
    void handleHRListCount (MainTraitement& main, const HidReport& report);
    void handlePelloListReady (MainTraitement& main, int bank);
    void handleStatus (MainTraitement& main, DeviceModel model, const HidReport& report);
    void completeHRList (MainTraitement& main);

    // The writer's side of the link
    /** Calls use with the writer this reader acts on, if any, never keeping a pointer to it. */
    void withWriter (const std::function<void (USBThread&)>& use) const;
    void resetWriterHandshake();
    void requestAcknowledge();
    void queueWriterCommand (std::initializer_list<int> bytes);

    std::unique_ptr<HidHandle> mHandle;
    std::atomic<DeviceModel> mOpenModel { DeviceModel::None };
    std::atomic<USBThread*> mWriterOverride { nullptr };

    JUCE_DECLARE_NON_COPYABLE (Win32USBThreadR)
};
