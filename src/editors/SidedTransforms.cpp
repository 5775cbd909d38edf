#include "SidedTransforms.h"
#include "data/ModelProfile.h"
#include "data/ValueTables.h"
#include "device/protocol/DeviceProtocol.h"

DeviceWrite SidedTransforms::toDevice (int row, float value, int side, bool routed) const
{
    // A row of side B's own numbers (the KS-640's channel B) goes to the device as it is.
    if (mRows.mSideShift > 0 && row > mRows.mLastSidedRow && mRows.isSidedRow (row - mRows.mSideShift))
        return { DeviceWrite::Kind::Parameter, row, (int) value, 0 };

    const auto& profile = getModelProfile (mRows.mModel);
    float v = value;
    int n = row;

    if (profile.isInvertedRow (n))
        v = v == 0.0f ? 1.0f : 0.0f;

    if (n == mRows.mEqMode)
        v += 1.0f;

    // The equaliser is switched off by sending mode 0; on, the page sends the mode row itself.
    if (n == mRows.mEqSwitch)
        n = mRows.mEqMode;

    if (n == mRows.mPreset)
        return { DeviceWrite::Kind::Command, n, (int) v, (int) DeviceCommand::SelectPreset };

    if (n == mRows.mCompare)
        return { DeviceWrite::Kind::Command, n, (int) v, (int) DeviceCommand::SetCompare };

    if (mRows.isPercentRow (n, routed))
        v = (float) PercentToDeviceValue[(size_t) juce::jlimit (0, PercentCount - 1, (int) v)];

    return { DeviceWrite::Kind::Parameter, mRows.rowOnSide (n, side), (int) v, 0 };
}

float SidedTransforms::fromStore (int row, int rawValue, bool routed) const
{
    if (rawValue < 0 || ! mRows.isPercentRow (row, routed))
        return (float) rawValue;

    return (float) DeviceValueToPercent[(size_t) juce::jmin (rawValue, DeviceValueCount - 1)];
}
