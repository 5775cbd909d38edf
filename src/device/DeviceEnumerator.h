#pragma once

#include "DeviceRecords.h"
#include "EnumerationThread.h"
#include "hid/HidBackend.h"
#include <functional>
#include <memory>
#include <vector>

/** Device enumeration over the HID layer: lists the Corvane devices in the system's order,
    at most MaxDevices of them, and publishes the table whole at the end of the pass. Passes
    of all objects are serialised, so a table is never built by two passes at once. Nobody
    waits for a pass: the supervisor sees its object's pass end on a later tick, and a fresh
    pass tells its end to the message thread. */
class DeviceEnumerator : public EnumerationThread
{
public:
    /** What a fresh pass tells the message thread once it has ended: the table it published. */
    using PassEnded = std::function<void (const std::vector<DeviceEntry>& devices)>;

    DeviceEnumerator() = default;
    explicit DeviceEnumerator (PassEnded passEnded);

    /** The object the supervisor starts for each pass; made on first use, not started. */
    static DeviceEnumerator* getInstance();

    /** Runs a pass on a fresh object of its own (the Device menu and the Page keys) and returns
        at once; passEnded is called on the message thread once the pass has published its
        table. Nothing is started once the program quits. */
    static void startFreshPass (PassEnded passEnded);

    /** Tests only: fresh passes whose end has not been told yet. */
    static int getFreshPassesUnderWay();

    /** Ends every enumeration object (shut-down and tests): waits up to timeoutMs for passes
        under way and deletes the objects whose pass has ended. A pass that does not end in time
        keeps its object, which is never deleted running. */
    static void releaseAll (int timeoutMs);

    /** The model a product string names by its prefix, or None. */
    static DeviceModel modelFromProduct (const juce::String& product);

    /** The device table the given HID devices make, in their order. */
    static std::vector<DeviceEntry> makeDeviceTable (const std::vector<HidDeviceInfo>& devices);

    void run() override;
    void enumerateDevices() override;

private:
    PassEnded mPassEnded;
    std::vector<DeviceEntry> mPublished; // written by the pass, read after it has ended
};
