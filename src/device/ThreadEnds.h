#pragma once

#include <algorithm>
#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

/** For objects that own a thread which ends by itself: such an object is deleted only once its
    thread has ended, never running. */
namespace ThreadEnds
{
/** Deletes the objects whose thread has ended; the others stay. */
template <typename Thread>
void deleteEnded (std::vector<std::unique_ptr<Thread>>& threads)
{
    threads.erase (std::remove_if (threads.begin(),
                                   threads.end(),
                                   [] (const auto& thread)
                                   { return ! thread->isThreadRunning(); }),
                   threads.end());
}

/** Waits up to timeoutMs in all for every thread to end (real time, whatever clock a test
    installed). For the shut-down and tests. */
template <typename Threads>
void waitForAll (const Threads& threads, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (const auto& thread : threads)
        thread->waitForThreadToExit ((int) juce::jmax<juce::int64> (0, (juce::int64) deadline - juce::Time::getMillisecondCounter()));
}
} // namespace ThreadEnds
