/*
 * Calls mSendOne from its own thread, once per interval, until a stop wakes it. mControlLock
 * guards the thread object and is held through the join, so the callback must not call start,
 * stop, stopUnless or isRunning. mLock guards only the stop flag and is taken after mControlLock.
 */
#include "SimulatedStatusSender.h"

SimulatedStatusSender::SimulatedStatusSender (std::function<void()> sendOne, int intervalMs)
    : mSendOne (std::move (sendOne)), mIntervalMs (intervalMs)
{
}

SimulatedStatusSender::~SimulatedStatusSender()
{
    stop();
}

void SimulatedStatusSender::start()
{
    std::lock_guard<std::mutex> control (mControlLock);
    if (mThread.joinable())
        return;

    {
        std::lock_guard<std::mutex> lock (mLock);
        // A flag left from the last stop would end the new thread at once.
        mStopRequested = false;
    }
    mThread = std::thread ([this]
                           { run(); });
}

void SimulatedStatusSender::stop()
{
    std::lock_guard<std::mutex> control (mControlLock);
    stopLocked();
}

void SimulatedStatusSender::stopUnless (const std::function<bool()>& stillNeeded)
{
    std::lock_guard<std::mutex> control (mControlLock);
    if (! stillNeeded())
        stopLocked();
}

void SimulatedStatusSender::stopLocked()
{
    if (! mThread.joinable())
        return;

    {
        std::lock_guard<std::mutex> lock (mLock);
        mStopRequested = true;
    }
    mWake.notify_all();
    mThread.join();
}

bool SimulatedStatusSender::isRunning() const
{
    std::lock_guard<std::mutex> control (mControlLock);
    return mThread.joinable();
}

void SimulatedStatusSender::run()
{
    std::unique_lock<std::mutex> lock (mLock);

    while (! mWake.wait_for (lock, std::chrono::milliseconds (mIntervalMs), [this]
                             { return mStopRequested; }))
    {
        // Unlocked, so stopLocked can set the flag during a send.
        lock.unlock();
        mSendOne();
        lock.lock();
    }
}
