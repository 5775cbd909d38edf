#pragma once

#include "Clock.h"
#include "QuitFlag.h"
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

/** Owns the program's one running device thread object of type T (the reader or the writer).

    A restart tells the current object to leave and retires it; retired objects are deleted
    once their thread has ended, at the next restart, so a pointer handed out stays valid
    until then. T has an atomic mExitRequested and is a juce::Thread.
*/
template <typename T>
class DeviceThreadRegistry
{
public:
    DeviceThreadRegistry() = default;

    /** The current object, created and started when none exists or its thread is not
        running. Null once gQuitRequested is set. */
    T* getInstance (bool restart)
    {
        if (gQuitRequested)
            return nullptr;

        std::lock_guard<std::mutex> lock (mLock);

        if (restart && mCurrent != nullptr)
        {
            // Objects retired by an earlier restart go now, so a pointer handed out before
            // this restart stays valid until the next one.
            deleteEnded();
            askToLeave (*mCurrent);
            mRetired.emplace_back (mCurrent);
            mCurrent = nullptr;
        }

        if (mCurrent == nullptr)
            mCurrent = new T();

        if (! mCurrent->isThreadRunning())
        {
            mCurrent->mExitRequested = false;
            mCurrent->startThread();
        }

        return mCurrent;
    }

    /** Tells every object to leave, waits up to timeoutMs for their threads and deletes the
        ones that ended. */
    void releaseAll (int timeoutMs)
    {
        std::vector<std::unique_ptr<T>> all;
        {
            std::lock_guard<std::mutex> lock (mLock);
            all = std::move (mRetired);
            mRetired.clear();
            if (mCurrent != nullptr)
                all.emplace_back (mCurrent);
            mCurrent = nullptr;
        }

        for (auto& object : all)
            askToLeave (*object);

        const auto deadline = Clock::nowMs() + timeoutMs;
        for (auto& object : all)
            object->waitForThreadToExit ((int) juce::jmax<juce::int64> (0, deadline - Clock::nowMs()));

        // A thread that did not end in time keeps its object; it is retired, never deleted running.
        std::lock_guard<std::mutex> lock (mLock);
        for (auto& object : all)
            if (object->isThreadRunning())
                mRetired.push_back (std::move (object));
    }

private:
    static void askToLeave (T& object)
    {
        object.mExitRequested = true;
        object.signalThreadShouldExit();
    }

    void deleteEnded()
    {
        mRetired.erase (std::remove_if (mRetired.begin(),
                                        mRetired.end(),
                                        [] (const auto& object)
                                        { return ! object->isThreadRunning(); }),
                        mRetired.end());
    }

    std::mutex mLock;
    T* mCurrent = nullptr;
    std::vector<std::unique_ptr<T>> mRetired;

    JUCE_DECLARE_NON_COPYABLE (DeviceThreadRegistry)
};
