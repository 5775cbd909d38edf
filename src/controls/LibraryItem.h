#pragma once

#include <juce_core/juce_core.h>

/** One row of a librarian list: a device slot or a file of the computer. */
struct LibraryItem
{
    /** The only kind the list itself acts on: a drop on it inserts. */
    static constexpr int EmptySlotKind = 5;

    juce::String mText; // the name shown: slot name, file name or "empty slot"
    int mKind = 0; // 0 a device cabinet slot, 2 a bank entry or a file, 5 an empty slot
    int mOnDevice = 0; // 1: a file row whose name matches a device slot's
    juce::File mFile; // the file of a file row
    int mSlot = 0; // the device slot of the row
    juce::String mDetail; // shown at the right of the row; empty for none
};
