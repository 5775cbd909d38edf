#include "KS640ChannelRouting.h"
#include "device/protocol/DeviceProtocol.h"

namespace
{
bool isRouted (int outputMode) { return outputMode == KS640Rows::PercentOutputMode; }
} // namespace

KS640ChannelRouting::KS640ChannelRouting()
    : mTransforms (SidedRows::forModel (DeviceModel::KS640))
{
}

int KS640ChannelRouting::sideOf (KS640Channel channel) const
{
    if (channel == KS640Channel::A)
        return 0;
    if (channel == KS640Channel::B)
        return 1;
    return mEditedChannel;
}

int KS640ChannelRouting::readRow (KS640Channel channel, int n) const
{
    return mTransforms.storeRow (n, sideOf (channel));
}

float KS640ChannelRouting::readValue (int storeRow, int raw, int outputMode) const
{
    return mTransforms.fromStore (storeRow, raw, isRouted (outputMode));
}

KS640WritePlan KS640ChannelRouting::planWrite (int n, float v, KS640Channel channel, int outputMode) const
{
    KS640WritePlan plan;
    const auto& rows = getRows();

    if (mLinked && rows.isSidedRow (n))
    {
        const auto write = mTransforms.toDevice (n, v, 0, isRouted (outputMode));
        plan.mSends = { { write.mRow, write.mValue }, { write.mRow + rows.mSideShift, write.mValue } };
        return plan;
    }

    const auto write = mTransforms.toDevice (n, v, sideOf (channel), isRouted (outputMode));
    if (write.mKind == DeviceWrite::Kind::Command)
    {
        plan.mKind = write.mCommand == (int) DeviceCommand::SelectPreset ? KS640WritePlan::Kind::SelectPreset
                                                                         : KS640WritePlan::Kind::SetCompare;
        plan.mValue = write.mValue;
        return plan;
    }

    plan.mSends.push_back ({ write.mRow, write.mValue });
    return plan;
}

std::vector<KS640Send> KS640ChannelRouting::planLinkCopy (const std::function<float (int)>& readEdited, int outputMode) const
{
    const auto& rows = getRows();
    const int target = 1 - mEditedChannel;
    const bool routed = isRouted (outputMode);
    std::vector<KS640Send> sends;

    for (int row = rows.mFirstSidedRow; row <= rows.mLastSidedRow; ++row)
    {
        auto write = mTransforms.toDevice (row, readEdited (row), target, routed);

        // The on/off half of the equaliser row would overwrite its mode: send the mode when on.
        if (row == rows.mEqSwitch && readEdited (row) > 0.5f)
            write = mTransforms.toDevice (rows.mEqMode, readEdited (rows.mEqMode), target, routed);

        sends.push_back ({ write.mRow, write.mValue });
    }
    return sends;
}
