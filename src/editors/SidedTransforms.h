#pragma once

#include "SidedRows.h"

/** What one page value becomes on its way to the device: a parameter the writer queues, or a
    command (preset select, compare) whose value the page stores itself first. */
struct DeviceWrite
{
    enum class Kind
    {
        Parameter,
        Command
    };

    Kind mKind = Kind::Parameter;
    int mRow = -1; // store row: the parameter's, or the one a command's value is stored in
    int mValue = 0; // device form
    int mCommand = 0; // DeviceCommand code, for commands

    bool operator== (const DeviceWrite& other) const
    {
        return mKind == other.mKind && mRow == other.mRow && mValue == other.mValue && mCommand == other.mCommand;
    }
};

/** The HR-310 and KS-640 pages' transforms between their controls and the device, in the
    order the device needs them: inverted switches, the equaliser's mode and on/off packed into
    one row, preset and compare as commands, percentages, then side B's rows. */
class SidedTransforms
{
public:
    explicit SidedTransforms (const SidedRows& rows) : mRows (rows) {}

    /** A page value of a page row for a side (0 A, 1 B); routed: the KS-640's second output
        is in percent. */
    DeviceWrite toDevice (int row, float value, int side, bool routed = false) const;

    /** The store row a page row reads on a side. */
    int storeRow (int row, int side) const { return mRows.rowOnSide (row, side); }

    /** A stored value as the page shows it: percentages from 0..127 (a value outside the
        device's range is clamped into it; -1, no value yet, stays -1). */
    float fromStore (int storeRow, int rawValue, bool routed = false) const;

    const SidedRows& getRows() const { return mRows; }

private:
    const SidedRows& mRows;
};
