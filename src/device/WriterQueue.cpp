#include "WriterQueue.h"
#include <algorithm>

juce::uint64 WriterQueue::add (QueuedEntry entry)
{
    entry.mPosition = ++mLastPosition;
    if (entry.mKind == QueuedEntry::Kind::Transfer)
        mLastTransferPosition = entry.mPosition;
    mEntries.push_back (std::move (entry));
    return mLastPosition;
}

juce::uint64 WriterQueue::addParameter (int number, int value)
{
    if (! mEntries.empty() && mEntries.back().mKind == QueuedEntry::Kind::Parameters)
    {
        // Still unsent: it carries the newer value, at its own place in the queue.
        mEntries.back().mParameters[number] = value;
        return mEntries.back().mPosition;
    }

    QueuedEntry entry;
    entry.mKind = QueuedEntry::Kind::Parameters;
    entry.mParameters[number] = value;
    return add (std::move (entry));
}

std::optional<QueuedEntry> WriterQueue::takeFront()
{
    if (mEntries.empty())
        return std::nullopt;

    auto entry = std::move (mEntries.front());
    mEntries.pop_front();
    return entry;
}

bool WriterQueue::contains (const std::function<bool (const QueuedEntry&)>& matches) const
{
    return std::any_of (mEntries.begin(), mEntries.end(), matches);
}

std::optional<int> WriterQueue::findParameter (int number) const
{
    for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry)
    {
        if (entry->mKind != QueuedEntry::Kind::Parameters)
            continue;
        if (const auto found = entry->mParameters.find (number); found != entry->mParameters.end())
            return found->second;
    }
    return std::nullopt;
}
