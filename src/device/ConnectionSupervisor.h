#pragma once

#include <array>
#include <functional>
#include <juce_core/juce_core.h>
#include <memory>

class CentralModel;
class DeviceWriter;
class DeviceReader;

/** Keeps the link to the selected device up, driven by the central model's timers.

    Timer 0 (every 200 ms) handles reconnect requests, refreshes the time of the last good
    connection and watches HR-310/KS-640 silence; timer 1 (every 1,000 ms) enumerates the
    devices when no connection has stood for a while. Everything that notices a broken link
    only raises the reconnect request; the supervisor alone acts on it and clears it.

    It never waits: a reconnect goes through its steps (the new threads' start handshake, then
    their opening of the device, each with its limit) and a search through its enumeration
    pass, and the step timer (every 10 ms, only while a step or a pass is under way) moves them
    on. Meanwhile timers 0 and 1 leave the link alone, and a tick of theirs that fell due comes
    once it is over, as it did after a wait.
    Message thread only.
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

    explicit ConnectionSupervisor (CentralModel& model);

    /** One tick of timer 0, timer 1 or the step timer. */
    void timerCallback (int timerId);

    /** A reconnect step or a search pass is under way. */
    bool isBusy() const { return mStep != Step::None || mSearching; }

    /** Raises the reconnect request for a device thread, unless that thread has been told to
        leave: a replaced reader or writer can no longer end its successors' connection. */
    static void requestReconnect (const DeviceReader& reader);
    static void requestReconnect (const DeviceWriter& writer);

    /** Calls use with the writer a reader may act on: the current one, or none once that
        reader has been told to leave, so a replaced reader never touches its successors'
        writer. The writer is used under the locks that keep it from being replaced or deleted,
        and no pointer to it is handed out. */
    static void useWriterFor (const DeviceReader& reader, const std::function<void (DeviceWriter&)>& use);

    /** The program's reader and writer, for tests that wrap them. */
    static DeviceThreads& getProgramDeviceThreads();

    /** Tests only: drive other threads (fakes on the test's clock, or wrapped program threads). */
    static void setDeviceThreadsForTests (std::shared_ptr<DeviceThreads> threads);
    static void resetForTests();

    static constexpr int SupervisorTimerId = 0;
    static constexpr int EnumerationTimerId = 1;
    static constexpr int StepTimerId = 2;
    static constexpr int SupervisorIntervalMs = 200;
    static constexpr int EnumerationIntervalMs = 1000;
    /** How often a step under way looks whether it may go on. */
    static constexpr int StepIntervalMs = 10;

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

private:
    enum class Step
    {
        None,
        Handshake, // the new threads have not both cleared their close flag yet
        Open // enabled: the threads have not both opened the device yet
    };

    DeviceThreads& getThreads() const;
    void tick (int timerId);
    void superviseConnection();
    void searchDevices();
    void startReconnect();
    /** Moves the step or the pass under way on, as far as it can go now. */
    void moveOn();
    void moveReconnectOn();
    void takeSearchResult();
    void raiseRequest();
    /** Forgets the connected device and selects the first one in the table, if any. */
    void selectFirstDevice();

    CentralModel& mModel;
    Step mStep = Step::None;
    juce::int64 mStepStart = 0;
    bool mSearching = false; // the supervisor's enumeration pass has been started
    std::array<bool, 2> mMissedTicks {}; // timers 0 and 1 fell due while a step was under way

    JUCE_DECLARE_NON_COPYABLE (ConnectionSupervisor)
};
