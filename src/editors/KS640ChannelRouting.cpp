/*
 * Decides which side or sides of the KS-640 an edit of the page is written to, and returns the
 * edits as plain data for the caller to apply; it keeps no state and writes nothing itself.
 */
#include "KS640ChannelRouting.h"
#include "SidedRows.h"

namespace KS640ChannelRouting
{
namespace
{
    const SidedRows& rows() { return SidedRows::forModel (DeviceModel::KS640); }
} // namespace

int sideOf (KS640Channel channel, int editedSide)
{
    if (channel == KS640Channel::A)
        return 0;
    if (channel == KS640Channel::B)
        return 1;
    return editedSide == 1 ? 1 : 0;
}

std::vector<KS640Edit> planWrite (int n, float v, KS640Channel channel, int editedSide, bool linked)
{
    if (linked && rows().isSidedRow (n))
        return { { n, v, 0 }, { n, v, 1 } };
    return { { n, v, sideOf (channel, editedSide) } };
}

std::vector<KS640Edit> planLinkCopy (const std::function<float (int)>& readEdited, int editedSide)
{
    const int target = editedSide == 1 ? 0 : 1;
    std::vector<KS640Edit> edits;

    for (int row = rows().mFirstSidedRow; row <= rows().mLastSidedRow; ++row)
    {
        const float value = readEdited (row);
        // With editedSide 0, an equaliser that is on in mode 1 goes to side 1 as row mEqMode,
        // value 1; one that is off goes as row mEqSwitch, value 0.
        if (row == rows().mEqSwitch && value > 0.5f)
            edits.push_back ({ rows().mEqMode, readEdited (rows().mEqMode), target });
        else
            edits.push_back ({ row, value, target });
    }
    return edits;
}
} // namespace KS640ChannelRouting
