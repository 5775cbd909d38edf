#pragma once

#include "device/DeviceWriter.h"
#include <vector>

/** A writer that never runs: its mailboxes show what was queued. It stands for an open link
    until a test closes it. */
class MailboxWriter : public DeviceWriter
{
public:
    MailboxWriter() { setDeviceOpen (true); }

    void run() override {}

    juce::String presetName (int& slot) const
    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        slot = mPresetNameSlot;
        juce::String name;
        for (int character : mPresetNameChars)
            if (character != 0)
                name += (juce::juce_wchar) character;
        return name;
    }

    std::vector<int> command (int code) const
    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        const auto& slot = mCommandSlots[(size_t) code];
        return { slot.mBytes.begin(), slot.mBytes.begin() + slot.mLength };
    }

    BlockRecord block (int part) const
    {
        std::lock_guard<std::mutex> lock (mMailboxLock);
        return mBlocks[(size_t) part];
    }

    /** The value queued for a pending-parameter number, or NoPendingValue. */
    int pending (int number) const { return mPendingParameters[number].load(); }

    void clearPendingParameters()
    {
        for (auto& value : mPendingParameters)
            value = NoPendingValue;
        mParametersPending = false;
    }

    /** Empties every mailbox, as the writer does on each opening of the device. */
    using DeviceWriter::resetMailboxes;

    bool sentNothing() const { return ! mPresetNamePending && ! mBlockPending && ! mCommandsPending; }

    /** Nothing at all waits for the device: no parameter, command, block, name or request. */
    bool queuedNothing() const { return sentNothing() && ! mParametersPending && ! mRequestPending && ! mSerialPending && ! mTransferStart; }
};
