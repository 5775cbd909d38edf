#include "WireNumbers.h"
#include "device/ParameterBlockMap.h"

namespace
{
constexpr int HR310LastLowRow = 50;
constexpr int HR310HighOffset = 77;
constexpr int KS640LastChannelBRow = 81;
constexpr int KS640HighOffset = 46;
constexpr int HighNumberStart = 128;

bool inTable (int value) { return value >= 0 && value < WireNumbers::TableSize; }

int checked (int value) { return inTable (value) ? value : -1; }
} // namespace

int WireNumbers::pendingNumberForIndex (DeviceModel model, int index)
{
    if (! inTable (index))
        return -1;

    if (model == DeviceModel::HR310 && index > HR310LastLowRow)
        return checked (index + HR310HighOffset);
    if (model == DeviceModel::KS640 && index > KS640LastChannelBRow)
        return checked (index + KS640HighOffset);
    return index;
}

WireParameter WireNumbers::wireForPendingNumber (DeviceModel model, int pendingNumber)
{
    if (model == DeviceModel::KS640 && pendingNumber >= KS640ChannelRows && pendingNumber <= KS640LastChannelBRow)
        return { pendingNumber - KS640ChannelRows, 1 };
    return { pendingNumber, 0 };
}

int WireNumbers::indexForWire (DeviceModel model, int number, int channel)
{
    if (! inTable (number))
        return -1;

    if (model == DeviceModel::HR310 && number >= HighNumberStart)
        return checked (number - HR310HighOffset);

    if (model == DeviceModel::KS640)
    {
        if (number >= HighNumberStart)
            return checked (number - KS640HighOffset);
        return channel != 0 ? checked (number + KS640ChannelRows) : number;
    }

    return number;
}

int WireNumbers::indexForPendingNumber (DeviceModel model, int pendingNumber)
{
    const auto wire = wireForPendingNumber (model, pendingNumber);
    return indexForWire (model, wire.mNumber, wire.mChannel);
}
