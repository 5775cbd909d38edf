#pragma once

#include "protocol/DeviceProtocol.h"
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/** A handed-over transfer, as startTransfer stored it. */
struct TransferRequest
{
    TransferKind mKind = TransferKind::HRImpulse;
    int mSize = 0;
    int mArg = 0;
    int mSlot = 0;
    juce::String mName;
    std::shared_ptr<const juce::MemoryBlock> mData;
    /** A preview: a newer one takes its place while it has not started. */
    bool mPreview = false;
};

/** What one queue operation of the writer asked to send. */
struct QueuedEntry
{
    enum class Kind
    {
        Parameters,
        Command,
        PresetName,
        BlockPart,
        Serial,
        Request,
        Transfer
    };

    Kind mKind = Kind::Command;
    /** Its place in the writer's queue: 1 for the first entry ever queued on that writer. */
    juce::uint64 mPosition = 0;
    /** Request: its code. PresetName: the slot. BlockPart: the target. */
    int mCode = 0;
    /** BlockPart: 0 for the first part (a Pello/Orlo block's only one), 1 for the second. */
    int mPart = 0;
    /** Command bytes, name or serial characters, block values or request arguments. */
    std::vector<int> mValues;
    /** Parameters: pending-parameter number and value, in the order they were made. */
    std::vector<std::pair<int, int>> mParameters;
    TransferRequest mTransfer;
};

/** The writer's queue: entries leave in the order they were queued. Parameter values queued
    one after another share one entry and leave in the order they were made; a newer value of
    a number takes the older one's place at the end. A value queued before any other entry
    still leaves before it. Not thread-safe: the writer guards it. */
class WriterQueue
{
public:
    /** Queues an entry and returns its position. */
    juce::uint64 add (QueuedEntry entry);
    /** Queues a parameter value, merged into the last entry when that holds values too. */
    juce::uint64 addParameter (int number, int value);
    /** Takes the previews that have not started out of the queue; their positions. */
    std::vector<juce::uint64> removePreviews();

    /** The first entry that may go, in queue order; nothing when none may. */
    std::optional<QueuedEntry> takeFirst (const std::function<bool (const QueuedEntry&)>& mayGo);
    void clear() { mEntries.clear(); }

    bool isEmpty() const { return mEntries.empty(); }
    bool contains (const std::function<bool (const QueuedEntry&)>& matches) const;
    /** The latest unsent value of a pending-parameter number, or nothing. */
    std::optional<int> findParameter (int number) const;

    /** The position of the last entry queued so far (0 before the first). */
    juce::uint64 getLastPosition() const { return mLastPosition; }
    /** The position of the last entry queued so far that is not a transfer (0 before one). */
    juce::uint64 getLastEntryPosition() const { return mLastEntryPosition; }

    const std::deque<QueuedEntry>& getEntries() const { return mEntries; }

private:
    std::deque<QueuedEntry> mEntries;
    juce::uint64 mLastPosition = 0;
    juce::uint64 mLastEntryPosition = 0;
};
