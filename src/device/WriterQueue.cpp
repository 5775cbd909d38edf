/*
 * Keeps unsent entries in queue order and gives each new one the next position. Values made in a
 * row gather in one trailing entry, while takeFirst removes the earliest entry its caller's
 * predicate accepts, so a refused entry can be overtaken. Removing or clearing entries leaves the
 * counters alone, so positions are not handed out twice.
 */
#include "WriterQueue.h"
#include <algorithm>

juce::uint64 WriterQueue::add (QueuedEntry entry)
{
    entry.mPosition = ++mLastPosition;
    // With a command at 4 and a transfer at 5, this stays 4 while mLastPosition becomes 5.
    if (entry.mKind != QueuedEntry::Kind::Transfer)
        mLastEntryPosition = entry.mPosition;
    mEntries.push_back (std::move (entry));
    return mLastPosition;
}

juce::uint64 WriterQueue::addParameter (int number, int value)
{
    // Only the last entry can take the value: merging past a command queued in between would send
    // the value ahead of it.
    if (! mEntries.empty() && mEntries.back().mKind == QueuedEntry::Kind::Parameters)
    {
        // Still unsent: the newer value goes after every value made before it, so a preset
        // choice never lands over a knob turned after it.
        auto& parameters = mEntries.back().mParameters;
        parameters.erase (std::remove_if (parameters.begin(), parameters.end(), [number] (const auto& pending)
                                          { return pending.first == number; }),
                          parameters.end());
        parameters.emplace_back (number, value);
        // A merged value takes no new position, so getLastPosition does not move.
        return mEntries.back().mPosition;
    }

    QueuedEntry entry;
    entry.mKind = QueuedEntry::Kind::Parameters;
    entry.mParameters.emplace_back (number, value);
    return add (std::move (entry));
}

std::vector<juce::uint64> WriterQueue::removePreviews()
{
    std::vector<juce::uint64> removed;
    for (auto entry = mEntries.begin(); entry != mEntries.end();)
    {
        if (entry->mKind == QueuedEntry::Kind::Transfer && entry->mTransfer.mPreview)
        {
            removed.push_back (entry->mPosition);
            // Erasing from a deque invalidates its iterators, so the scan goes on from the one
            // erase returns.
            entry = mEntries.erase (entry);
        }
        else
        {
            ++entry;
        }
    }
    return removed;
}

std::optional<QueuedEntry> WriterQueue::takeFirst (const std::function<bool (const QueuedEntry&)>& mayGo)
{
    const auto found = std::find_if (mEntries.begin(), mEntries.end(), mayGo);
    if (found == mEntries.end())
        return std::nullopt;

    auto entry = std::move (*found);
    mEntries.erase (found);
    return entry;
}

bool WriterQueue::contains (const std::function<bool (const QueuedEntry&)>& matches) const
{
    return std::any_of (mEntries.begin(), mEntries.end(), matches);
}

std::optional<int> WriterQueue::findParameter (int number) const
{
    // Searched from the back because a number can sit in several entries, and the newest value
    // counts.
    for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry)
    {
        if (entry->mKind != QueuedEntry::Kind::Parameters)
            continue;

        const auto& parameters = entry->mParameters;
        const auto found = std::find_if (parameters.rbegin(), parameters.rend(), [number] (const auto& pending)
                                         { return pending.first == number; });
        if (found != parameters.rend())
            return found->second;
    }
    return std::nullopt;
}
