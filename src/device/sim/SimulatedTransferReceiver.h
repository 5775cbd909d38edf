#pragma once

#include "device/protocol/DeviceProtocol.h"
#include <juce_core/juce_core.h>

/** A transfer as a simulated device received it. */
struct ReceivedTransfer
{
    TransferKind mKind = TransferKind::HRImpulse;
    int mSize = 0;
    int mArg = 0;
    int mSlot = 0;
    juce::String mName;
    juce::MemoryBlock mData; // every data byte, header bytes included
};

/** The device's side of a file transfer: it reassembles name, header reports and chunks into
    the transferred bytes and says how the device answers each report. */
class SimulatedTransferReceiver
{
public:
    enum class Outcome
    {
        None, // not a transfer report the device acts on: no answer
        Continue, // taken, no answer yet (the first reports of a long header)
        Acknowledge, // taken: the device answers TransferAck
        Complete, // the end report of a whole, valid transfer
        Abandon // malformed or incomplete: the device answers TransferReset
    };

    /** The most a device keeps of one transfer; a larger announced size is refused. */
    static constexpr int MaxTransferSize = 8 * 1024 * 1024;

    explicit SimulatedTransferReceiver (DeviceModel model) : mModel (model) {}

    /** Takes one host report of type TransferName, TransferHeader, TransferChunk or TransferEnd. */
    Outcome receive (const HidReport& report);

    bool isReceiving() const { return mActive; }
    int getReceivedBytes() const { return (int) mTransfer.mData.getSize(); }
    int getExpectedBytes() const { return mTransfer.mSize; }
    const ReceivedTransfer& getTransfer() const { return mTransfer; }

    void reset();

private:
    Outcome receiveName (const HidReport& report);
    Outcome receivePelloHeader (const HidReport& report);
    Outcome receiveHRHeader (const HidReport& report);
    Outcome receiveChunk (const HidReport& report);
    Outcome receiveEnd();
    Outcome abandon();
    bool checksumMatches() const;

    DeviceModel mModel;
    ReceivedTransfer mTransfer;
    juce::String mPendingName; // Pello/Orlo: the name report comes before the header
    bool mNameReceived = false;
    bool mActive = false;
    int mNextContinuation = 0; // Pello/Orlo long header: next continuation expected, 0 none
    std::array<juce::uint8, 5> mChecksumHeader {};
};
