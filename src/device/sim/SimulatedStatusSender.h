#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/** The periodic status of a simulated device: a small thread that calls its sender every
    interval while the device has a connection open. Starting and stopping are idempotent and
    may come from any thread but the sender's own. */
class SimulatedStatusSender
{
public:
    static constexpr int DefaultIntervalMs = 100;

    explicit SimulatedStatusSender (std::function<void()> sendOne, int intervalMs = DefaultIntervalMs);
    ~SimulatedStatusSender();

    void start();
    void stop();
    /** Stops unless stillNeeded, asked while no start or stop can run, says otherwise. */
    void stopUnless (const std::function<bool()>& stillNeeded);
    bool isRunning() const;

private:
    void run();
    void stopLocked();

    const std::function<void()> mSendOne;
    const int mIntervalMs;

    mutable std::mutex mControlLock; // serialises start and stop
    mutable std::mutex mLock;
    std::condition_variable mWake;
    bool mStopRequested = false;
    std::thread mThread;
};
