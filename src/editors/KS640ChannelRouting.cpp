#include "KS640ChannelRouting.h"
#include "data/ValueTables.h"
#include <algorithm>

namespace
{
constexpr int SecondOutputPercentMode = 2;

// Sent inverted: the device takes 0 for on.
constexpr int InvertedRows[] = { 1, 17, 25, 28, 37, 38 };
// Shown and sent as percentages (channel A's rows when written, both channels' when read).
constexpr int PercentRows[] = { 4, 5, 11, 12 };

bool isOneOf (int row, const int* first, const int* last) { return std::find (first, last, row) != last; }

bool isPercentRow (int row) { return isOneOf (row, std::begin (PercentRows), std::end (PercentRows)); }

bool isChannelRow (int row) { return row >= 0 && row <= KS640Rows::LastChannelRow; }

/** The row within its channel, for rows of either channel; -1 for other rows. */
int rowWithinChannel (int storeRow)
{
    if (storeRow >= 0 && storeRow < 2 * KS640Rows::ChannelRows)
        return storeRow % KS640Rows::ChannelRows;
    return -1;
}
} // namespace

int KS640ChannelRouting::readRow (KS640Channel channel, int n) const
{
    if (channel == KS640Channel::B || (channel == KS640Channel::Edited && mEditedChannel == 1 && isChannelRow (n)))
        return n + KS640Rows::ChannelRows;
    return n;
}

float KS640ChannelRouting::readValue (int storeRow, int raw, int outputMode)
{
    const int row = rowWithinChannel (storeRow);
    if (isPercentRow (row) || (row == KS640Rows::SecondOutputLevel && outputMode == SecondOutputPercentMode))
        return (float) deviceValueToPercent (raw);
    return (float) raw;
}

int KS640ChannelRouting::toDeviceValue (int n, float v, int outputMode)
{
    if (isOneOf (n, std::begin (InvertedRows), std::end (InvertedRows)))
        return v == 0.0f ? 1 : 0;
    if (n == KS640Rows::EqMode)
        return (int) (v + 1.0f);
    if (isPercentRow (n) || (n == KS640Rows::SecondOutputLevel && outputMode == SecondOutputPercentMode))
        return percentToDeviceValue ((int) v);
    return (int) v;
}

int KS640ChannelRouting::channelShift (KS640Channel channel) const
{
    const bool channelB = channel == KS640Channel::B || (channel == KS640Channel::Edited && mEditedChannel == 1);
    return channelB ? KS640Rows::ChannelRows : 0;
}

KS640WritePlan KS640ChannelRouting::planWrite (int n, float v, KS640Channel channel, int outputMode) const
{
    KS640WritePlan plan;

    if (n == KS640Rows::Preset || n == KS640Rows::Compare)
    {
        plan.mKind = n == KS640Rows::Preset ? KS640WritePlan::Kind::SelectPreset : KS640WritePlan::Kind::SetCompare;
        plan.mValue = (int) v;
        return plan;
    }

    if (! isChannelRow (n))
    {
        plan.mSends.push_back ({ n, (int) v });
        return plan;
    }

    // The equaliser's on/off has no row of its own on the device: switching it off sends
    // mode 0, switching it on sends a mode (through row 19).
    int value = 0;
    if (n == KS640Rows::EqOnOff)
    {
        n = KS640Rows::EqMode;
        value = (int) v;
    }
    else
    {
        value = toDeviceValue (n, v, outputMode);
    }

    if (mLinked)
    {
        plan.mSends.push_back ({ n, value });
        plan.mSends.push_back ({ n + KS640Rows::ChannelRows, value });
    }
    else
    {
        plan.mSends.push_back ({ n + channelShift (channel), value });
    }
    return plan;
}

std::vector<KS640Send> KS640ChannelRouting::planLinkCopy (const std::function<float (int)>& readEdited, int outputMode) const
{
    const int target = mEditedChannel == 0 ? KS640Rows::ChannelRows : 0;
    std::vector<KS640Send> sends;

    for (int row = 0; row <= KS640Rows::LastChannelRow; ++row)
    {
        const float v = readEdited (row);

        if (row == KS640Rows::EqOnOff)
        {
            const int mode = toDeviceValue (KS640Rows::EqMode, readEdited (KS640Rows::EqMode), outputMode);
            sends.push_back ({ target + KS640Rows::EqMode, v > 0.5f ? mode : 0 });
        }
        else
        {
            sends.push_back ({ target + row, toDeviceValue (row, v, outputMode) });
        }
    }
    return sends;
}
