#pragma once

#include "DeviceRecords.h"
#include "EnumerationThread.h"
#include "hid/HidBackend.h"
#include <memory>
#include <vector>

/** Device enumeration over the HID layer: lists the Corvane devices in the system's order,
    at most MaxDevices of them, and publishes the table whole at the end of the pass. Passes
    of all objects are serialised, so a table is never built by two passes at once. */
class DeviceEnumerator : public EnumerationThread
{
public:
    /** Waits for a pass under way: the thread calls into this object. */
    ~DeviceEnumerator() override;

    /** The object the supervisor starts for each pass; made on first use, not started. */
    static DeviceEnumerator* getInstance();

    /** Stops and deletes the supervisor's object (shut-down and tests). */
    static void deleteInstance();

    /** A fresh object for one pass, for the Device menu and the Page keys. */
    static std::unique_ptr<DeviceEnumerator> create();

    /** Runs a pass on a fresh object and returns once it has ended. */
    static void runFreshPass();

    /** The model a product string names by its prefix, or None. */
    static DeviceModel modelFromProduct (const juce::String& product);

    /** The device table the given HID devices make, in their order. */
    static std::vector<DeviceEntry> makeDeviceTable (const std::vector<HidDeviceInfo>& devices);

    void run() override;
    void enumerateDevices() override;
};
