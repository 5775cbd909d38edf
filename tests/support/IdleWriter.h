#pragma once

#include "device/DeviceWriter.h"
#include <limits>
#include <vector>

/** What pending() gives for a number with no value queued. (Not -1: a Pello value of -1 is a
    real value.) */
constexpr int NoPendingValue = std::numeric_limits<int>::min();

/** A writer that never runs: its queue shows what was queued. It stands for an open link
    until a test closes it. */
class IdleWriter : public DeviceWriter
{
public:
    IdleWriter() { setDeviceOpen (true); }

    void run() override {}

    struct BlockRecord
    {
        int mTarget = 0;
        std::array<int, WriterBlockValueCount> mValues {};
    };

    /** Every entry queued and not yet taken, in queue order. */
    std::vector<QueuedEntry> entries() const
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        return { mQueue.getEntries().begin(), mQueue.getEntries().end() };
    }

    /** The last preset name queued, and its slot; empty when none is queued. */
    juce::String presetName (int& slot) const
    {
        juce::String name;
        for (const auto& entry : entries())
        {
            if (entry.mKind != QueuedEntry::Kind::PresetName)
                continue;
            slot = entry.mCode;
            name.clear();
            for (int character : entry.mValues)
                if (character != 0)
                    name += (juce::juce_wchar) character;
        }
        return name;
    }

    /** The bytes of the last command queued with that code; empty when none is queued. */
    std::vector<int> command (int code) const
    {
        std::vector<int> bytes;
        for (const auto& entry : entries())
            if (entry.mKind == QueuedEntry::Kind::Command && entry.mValues.front() == code)
                bytes = entry.mValues;
        return bytes;
    }

    /** The last block part of that number queued. */
    BlockRecord block (int part) const
    {
        BlockRecord record;
        for (const auto& entry : entries())
        {
            if (entry.mKind != QueuedEntry::Kind::BlockPart || entry.mPart != part)
                continue;
            record = {};
            record.mTarget = entry.mCode;
            std::copy (entry.mValues.begin(), entry.mValues.end(), record.mValues.begin());
        }
        return record;
    }

    /** The latest value queued for a pending-parameter number, or NoPendingValue. */
    int pending (int number) const { return getPendingParameter (number).value_or (NoPendingValue); }

    /** Queued parameter values, in any entry. */
    bool hasPendingParameters() const { return has (QueuedEntry::Kind::Parameters); }

    /** Drops the queued parameter values, keeping everything else in its order. */
    void clearPendingParameters() { dropEntries (QueuedEntry::Kind::Parameters); }

    /** Drops the queued commands, keeping everything else in its order. */
    void clearCommands() { dropEntries (QueuedEntry::Kind::Command); }

    bool has (QueuedEntry::Kind kind) const
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        return mQueue.contains ([kind] (const QueuedEntry& entry)
                                { return entry.mKind == kind; });
    }

    /** Empties the queue, as the writer does on each opening of the device. */
    using DeviceWriter::resetQueue;

    /** Takes what was queued as written whole on this link, as a writer that sent it would. */
    void sendAll()
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        mWriterProgress->mWrittenUpTo = mQueue.getLastEntryPosition();
        for (const auto& entry : mQueue.getEntries())
            if (entry.mKind == QueuedEntry::Kind::Transfer)
                mWriterProgress->setOutcome (entry.mPosition, TransferOutcome::Sent);
        mQueue.clear();
    }

    bool sentNothing() const
    {
        return ! has (QueuedEntry::Kind::PresetName) && ! has (QueuedEntry::Kind::BlockPart) && ! has (QueuedEntry::Kind::Command);
    }

    /** Nothing at all waits for the device: no parameter, command, block, name, request or transfer. */
    bool queuedNothing() const { return ! hasQueuedReports(); }

private:
    void dropEntries (QueuedEntry::Kind kind)
    {
        std::lock_guard<std::mutex> lock (mQueueLock);
        auto kept = mQueue.getEntries();
        mQueue.clear();
        for (auto& entry : kept)
            if (entry.mKind != kind)
                mQueue.add (std::move (entry));
    }
};
