#pragma once

#include "device/WriterReceipt.h"
#include <juce_core/juce_core.h>

/** What an impulse page's step does. */
enum class ImpulseStepKind
{
    Erase = 0,
    Move = 1,
    Write = 2, // a file into a slot, without an erase
    Replace = 3 // erase the slot, then write into it
};

/** What a preset page's step does. */
enum class PresetStepKind
{
    Reset = 0,
    Move = 1,
    Save = 2,
    Load = 3,
    Copy = 4,
    EndOfRun = 5
};

enum class TransferState
{
    New = 0,
    EraseSent = 1,
    CommandSent = 2,
    DataSent = 3,
    Done = 4
};

/** One queued step of a librarian run. The queues assume a contiguous device memory: erasing
    a slot moves the following ones up, a write inserts, a move takes out and inserts. A move
    or copy command carries mSecondSlot first and mSlot second. */
struct TransferOperation
{
    int mKind = 0; // an ImpulseStepKind or a PresetStepKind
    int mSlot = 0; // the slot acted on; for a move or copy the target
    int mSecondSlot = 0; // for a move or copy the source; for a preset save the slot saved
    juce::File mFile; // the file written to the device, if any
    int mDuration = 0; // measured milliseconds, 0 until measured
    TransferState mState = TransferState::New;
    WriterReceipt mReceipt; // what the step sent last, to tell whether it all went out
};
