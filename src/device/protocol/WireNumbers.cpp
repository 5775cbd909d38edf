/*
 * Converts between store rows, pending numbers and wire numbers, with the offsets and channel
 * sizes taken from the model's profile. Results that would fall outside the table become -1.
 */
#include "WireNumbers.h"
#include "data/ModelProfile.h"

namespace
{
constexpr int HighNumberStart = 128;

bool inTable (int value) { return value >= 0 && value < WireNumbers::TableSize; }

int checked (int value) { return inTable (value) ? value : -1; }
} // namespace

int WireNumbers::pendingNumberForIndex (DeviceModel model, int index)
{
    if (! inTable (index))
        return -1;

    const auto& profile = getModelProfile (model);
    // The HR-310's row 51 becomes 51 + 77 = 128, the KS-640's row 82 becomes 82 + 46 = 128.
    if (profile.mHighRowStart >= 0 && index >= profile.mHighRowStart)
        return checked (index + profile.mHighWireOffset);
    return index;
}

WireParameter WireNumbers::wireForPendingNumber (DeviceModel model, int pendingNumber)
{
    // The rows of a second channel travel as the first channel's number and a channel byte.
    const auto& profile = getModelProfile (model);
    const int rows = profile.mChannelRows;
    // KS-640 number 45 gives 45 % 41 = 4 on channel 45 / 41 = 1. Numbers from 128 up lie beyond
    // both channels and pass unchanged.
    if (rows > 0 && pendingNumber >= rows && pendingNumber < profile.mChannelCount * rows)
        return { pendingNumber % rows, pendingNumber / rows };
    return { pendingNumber, 0 };
}

int WireNumbers::indexForWire (DeviceModel model, int number, int channel)
{
    if (! inTable (number))
        return -1;

    const auto& profile = getModelProfile (model);
    // Tested before the channel, so a high number is never shifted by the channel's rows as well.
    if (profile.mHighRowStart >= 0 && number >= HighNumberStart)
        return checked (number - profile.mHighWireOffset);
    if (profile.mChannelRows > 0 && channel != 0)
        return checked (number + profile.mChannelRows);
    return number;
}

int WireNumbers::indexForPendingNumber (DeviceModel model, int pendingNumber)
{
    const auto wire = wireForPendingNumber (model, pendingNumber);
    // Number 45 goes through wire number 4, channel 1, and comes back as row 45.
    return indexForWire (model, wire.mNumber, wire.mChannel);
}
