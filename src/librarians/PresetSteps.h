#pragma once

#include "TransferOperation.h"

/** The steps of the preset pages' gestures, as the device list shows them: a move takes a
    preset out and inserts it at the target, a copy overwrites, a reset leaves the others where
    they are. Slots are the selected rows' slots in row order; row i of a drop goes to
    dropRow + i. */
namespace PresetSteps
{
constexpr int SlotCount = 100;

TransferOperation make (PresetStepKind kind, int slot, int secondSlot = 0, const juce::File& file = {});

/** A drop between rows: dropped below the first row, the last row goes first, the k-th of
    them to dropRow - k; otherwise row i goes to dropRow + i, in row order. */
juce::Array<TransferOperation> moves (const juce::Array<int>& slots, int dropRow);
/** A drop onto a row: row i over dropRow + i, from the last row when dropped below the first. */
juce::Array<TransferOperation> copies (const juce::Array<int>& slots, int dropRow);
/** File i into slot dropRow + i. */
juce::Array<TransferOperation> loads (const juce::Array<juce::File>& files, int dropRow);
juce::Array<TransferOperation> saves (const juce::Array<int>& slots);
juce::Array<TransferOperation> resets (const juce::Array<int>& slots);

/** The backup and factory-preset run: every slot saved, then the factory files (at most 100)
    loaded from slot 0, the end of their run, and every remaining slot reset. */
juce::Array<TransferOperation> backupRun (const juce::Array<juce::File>& factoryFiles);

/** Whether the run saves presets first, so ends without waiting for the device. */
bool startsWithSave (const juce::Array<TransferOperation>& steps);
} // namespace PresetSteps
