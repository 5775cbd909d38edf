#pragma once

#include "data/DeviceModel.h"

/** The numbering of parameters on the wire.

    The stores are indexed by parameter-table row; the writer's pending table by "pending
    number" (the row, HR-310 rows above 50 plus 77, KS-640 rows above 81 plus 46); the report
    carries a wire number and, on the KS-640, a channel byte (channel B rows 41..81 go out as
    the row minus 41 with channel 1).
*/
struct WireParameter
{
    int mNumber = 0;
    int mChannel = 0;
};

namespace WireNumbers
{
/** Rows and numbers of a store or pending table lie in 0..255. */
constexpr int TableSize = 256;

/** The pending number of a store row, or -1 for a row outside 0..255 or a number that does
    not fit the pending table. */
int pendingNumberForIndex (DeviceModel model, int index);

/** The wire number and channel byte of a pending number. */
WireParameter wireForPendingNumber (DeviceModel model, int pendingNumber);

/** The store row named by a received wire number and channel byte, or -1 outside the store. */
int indexForWire (DeviceModel model, int number, int channel);

/** The store row a pending number stands for, or -1 outside the store. */
int indexForPendingNumber (DeviceModel model, int pendingNumber);
} // namespace WireNumbers
