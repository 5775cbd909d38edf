/*
 * Turns the gestures of the preset pages into lists of steps, without talking to the device. Each
 * builder fills its steps through make; the order within a list matters, because an earlier step
 * can change the slots a later one reads.
 */
#include "PresetSteps.h"

TransferOperation PresetSteps::make (PresetStepKind kind, int slot, int secondSlot, const juce::File& file)
{
    TransferOperation step;
    step.mKind = (int) kind;
    step.mSlot = slot;
    step.mSecondSlot = secondSlot;
    step.mFile = file;
    return step;
}

// mSlot is the target and mSecondSlot the source. Slots 2, 3, 4 dropped at 8 give 4 to 7, 3 to 6,
// 2 to 5: taking out the last row first leaves the sources above it in place. Dropped upwards, row
// order does the same.
juce::Array<TransferOperation> PresetSteps::moves (const juce::Array<int>& slots, int dropRow)
{
    juce::Array<TransferOperation> steps;
    if (slots.isEmpty())
        return steps;

    if (dropRow > slots.getFirst())
    {
        for (int k = 1; k <= slots.size(); ++k)
            steps.add (make (PresetStepKind::Move, dropRow - k, slots[slots.size() - k]));
    }
    else
    {
        for (int i = 0; i < slots.size(); ++i)
            steps.add (make (PresetStepKind::Move, dropRow + i, slots[i]));
    }
    return steps;
}

// Slots 2 and 3 dropped on 3 give 3 to 4 first, then 2 to 3.
juce::Array<TransferOperation> PresetSteps::copies (const juce::Array<int>& slots, int dropRow)
{
    juce::Array<TransferOperation> steps;
    for (int i = 0; i < slots.size(); ++i)
        steps.add (make (PresetStepKind::Copy, dropRow + i, slots[i]));

    // Copying downwards from the last row never overwrites a row still to be copied.
    if (! slots.isEmpty() && dropRow > slots.getFirst())
        std::reverse (steps.begin(), steps.end());
    return steps;
}

juce::Array<TransferOperation> PresetSteps::loads (const juce::Array<juce::File>& files, int dropRow)
{
    juce::Array<TransferOperation> steps;
    for (int i = 0; i < files.size(); ++i)
        steps.add (make (PresetStepKind::Load, dropRow + i, 0, files[i]));
    return steps;
}

// The slot to read goes into mSecondSlot, the source field of moves and copies too.
juce::Array<TransferOperation> PresetSteps::saves (const juce::Array<int>& slots)
{
    juce::Array<TransferOperation> steps;
    for (int slot : slots)
        steps.add (make (PresetStepKind::Save, 0, slot));
    return steps;
}

juce::Array<TransferOperation> PresetSteps::resets (const juce::Array<int>& slots)
{
    juce::Array<TransferOperation> steps;
    for (int slot : slots)
        steps.add (make (PresetStepKind::Reset, slot));
    return steps;
}

// With 30 factory files: 100 saves, 30 loads into slots 0 to 29, the end step, and resets of slots
// 30 to 99.
juce::Array<TransferOperation> PresetSteps::backupRun (const juce::Array<juce::File>& factoryFiles)
{
    juce::Array<int> everySlot, remaining;
    const int loaded = juce::jmin (SlotCount, factoryFiles.size());
    for (int slot = 0; slot < SlotCount; ++slot)
    {
        everySlot.add (slot);
        if (slot >= loaded)
            remaining.add (slot);
    }

    // loads does not cap its slots, so files beyond SlotCount are dropped here.
    juce::Array<juce::File> taken;
    for (int i = 0; i < loaded; ++i)
        taken.add (factoryFiles[i]);

    // The saves come first, before loads and resets replace what the slots hold.
    auto steps = saves (everySlot);
    steps.addArray (loads (taken, 0));
    steps.add (make (PresetStepKind::EndOfRun, loaded));
    steps.addArray (resets (remaining));
    return steps;
}

// Looks at the first step only, so a backup run counts too; an empty list gives false.
bool PresetSteps::startsWithSave (const juce::Array<TransferOperation>& steps)
{
    return ! steps.isEmpty() && steps.getFirst().mKind == (int) PresetStepKind::Save;
}
