#pragma once

#include "USBThreadR.h"
#include "device/hid/HidBackend.h"
#include <memory>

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

    void run() override;

    /** Opens the device whose serial is MainTraitement's, closing any other candidate. */
    bool openDevice();
    void closeDevice();

    /** One read and its handling; false when the connection is to end. Called by run, and
        directly by tests that drive a handle of their own. */
    bool readPelloReport();
    bool readHR310Report();
    bool readKS640Report();

    /** Applies one received report (65 bytes, report id in byte 0). */
    void handlePelloReport (const juce::uint8* report);
    void handleHR310Report (const juce::uint8* report);
    void handleKS640Report (const juce::uint8* report);

private:
    std::unique_ptr<HidHandle> mHandle;
    std::atomic<DeviceModel> mOpenModel { DeviceModel::None };

    JUCE_DECLARE_NON_COPYABLE (Win32USBThreadR)
};
