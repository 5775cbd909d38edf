#pragma once

#include "QuitFlag.h"
#include "ThreadEnds.h"
#include <juce_core/juce_core.h>
#include <memory>
#include <mutex>
#include <vector>

/** Owns the program's one running device thread object of type T (the reader or the writer).

    Who owns what: the registry owns every object it made, the current one and the retired ones
    a restart told to leave. It deletes an object only once its thread has ended, and only in
    getInstance (restart) and releaseAll, both called on the message thread; so a pointer the
    message thread got from getInstance stays valid until its next restart. The device threads
    never keep a pointer to each other's objects: they reach the other thread's current object
    through useCurrent, under the registry's lock. T has an atomic mExitRequested and is a
    juce::Thread.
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
        {
            mCurrent = new T();
            ++mCreatedCount;
        }

        if (! mCurrent->isThreadRunning())
        {
            mCurrent->mExitRequested = false;
            mCurrent->startThread();
        }

        return mCurrent;
    }

    /** Calls use (object) with the current object under the registry's lock, creating nothing;
        false when there is none. use must be short and must not reach another registry's
        objects through their accessors. */
    template <typename Use>
    bool useCurrent (Use&& use)
    {
        std::lock_guard<std::mutex> lock (mLock);
        if (mCurrent == nullptr)
            return false;

        use (*mCurrent);
        return true;
    }

    /** How many objects have been created: a new object can take a deleted one's address, its
        count cannot be taken again. */
    juce::int64 getCreatedCount()
    {
        std::lock_guard<std::mutex> lock (mLock);
        return mCreatedCount;
    }

    /** Tells every object to leave, waits up to timeoutMs for their threads and deletes the
        ones that ended. */
    void releaseAll (int timeoutMs)
    {
        std::vector<T*> all;
        {
            std::lock_guard<std::mutex> lock (mLock);
            if (mCurrent != nullptr)
                mRetired.emplace_back (mCurrent);
            mCurrent = nullptr;

            for (auto& object : mRetired)
            {
                askToLeave (*object);
                all.push_back (object.get());
            }
        }

        // Objects are deleted only on the message thread, so these stay valid while it waits.
        ThreadEnds::waitForAll (all, timeoutMs);

        // A thread that did not end in time keeps its object; it is never deleted running.
        std::lock_guard<std::mutex> lock (mLock);
        deleteEnded();
    }

private:
    static void askToLeave (T& object)
    {
        object.mExitRequested = true;
        object.signalThreadShouldExit();
        object.notify(); // a thread waiting for work wakes and sees it
    }

    void deleteEnded() { ThreadEnds::deleteEnded (mRetired); }

    std::mutex mLock;
    T* mCurrent = nullptr;
    std::vector<std::unique_ptr<T>> mRetired;
    juce::int64 mCreatedCount = 0;

    JUCE_DECLARE_NON_COPYABLE (DeviceThreadRegistry)
};
