#pragma once

#include <functional>
#include <juce_core/juce_core.h>
#include <memory>

class CentralModel;
class DeviceWriter;
class DeviceReader;

/** Keeps the link to the selected device up, driven by the central model's two timers.

    Timer 0 (every 200 ms) handles reconnect requests, refreshes the time of the last good
    connection and watches HR-310/KS-640 silence; timer 1 (every 1,000 ms) enumerates the
    devices when no connection has stood for a while. Everything that notices a broken link
    only raises the reconnect request; the supervisor alone acts on it and clears it.
*/
class ConnectionSupervisor
{
public:
    /** The reader and the writer as the supervisor drives them. */
    class DeviceThreads
    {
    public:
        virtual ~DeviceThreads() = default;

        /** True when both threads have the device open; starts (disabled) any that does not
            exist or has ended. */
        virtual bool areBothOpen() = 0;
        /** The current pair: no longer enabled nor open, and closing its connection. */
        virtual void disconnect() = 0;
        /** Tells the current pair to leave and starts a new one. */
        virtual void replace() = 0;
        /** Either thread has not yet cleared its close flag (the start handshake). */
        virtual bool isHandshakePending() = 0;
        virtual void enable() = 0;
        /** Asks both threads to close their connection (shut-down). */
        virtual void close() = 0;
    };

    /** Sleeps between the steps of a wait; tests advance their clock instead. */
    using Sleep = std::function<void (int milliseconds)>;

    ConnectionSupervisor (CentralModel& model, DeviceThreads& threads, Sleep sleep);

    /** One tick of timer 0 or timer 1. */
    void timerCallback (int timerId);

    /** A tick of the central model's timers, with the program's device threads or the ones a
        test installed. */
    static void handleTimer (CentralModel& model, int timerId);

    /** Raises the reconnect request for a device thread, unless that thread has been told to
        leave: a replaced reader or writer can no longer end its successors' connection. */
    static void requestReconnect (const DeviceReader& reader);
    static void requestReconnect (const DeviceWriter& writer);

    /** Calls use with the writer a reader may act on: the current one, or none once that
        reader has been told to leave, so a replaced reader never touches its successors'
        writer. The writer is used under the locks that keep it from being replaced or deleted,
        and no pointer to it is handed out. */
    static void useWriterFor (const DeviceReader& reader, const std::function<void (DeviceWriter&)>& use);

    /** Tests only: drive fake threads with a sleep that steps the test's clock. */
    static void setDeviceThreadsForTests (std::shared_ptr<DeviceThreads> threads, Sleep sleep);
    static void resetForTests();

    static constexpr int SupervisorTimerId = 0;
    static constexpr int EnumerationTimerId = 1;
    static constexpr int SupervisorIntervalMs = 200;
    static constexpr int EnumerationIntervalMs = 1000;

    /** No connection for longer than this: the same device is tried again. */
    static constexpr juce::int64 RetryAfterMs = 2000;
    /** No connection for longer than this: the devices are enumerated again. */
    static constexpr juce::int64 SearchAfterMs = 4000;
    /** An HR-310 or KS-640 outside its loader that stays silent longer is reconnected. */
    static constexpr juce::int64 SilenceLimitMs = 5000;
    /** How long a reconnect waits for both threads to open the device. */
    static constexpr juce::int64 OpenWaitMs = 2000;
    /** How long a reconnect waits for the new threads' start handshake. */
    static constexpr juce::int64 HandshakeWaitMs = 2000;
    static constexpr int WaitStepMs = 1;

private:
    void superviseConnection();
    void searchDevices();
    void reconnect();
    void raiseRequest();
    /** Forgets the connected device and selects the first one in the table, if any. */
    void selectFirstDevice();
    /** Waits in steps while the condition holds, for at most limitMs on the clock. */
    void waitWhile (const std::function<bool()>& condition, juce::int64 limitMs);

    CentralModel& mModel;
    DeviceThreads& mThreads;
    Sleep mSleep;
};
