/*
 * Recognises a preview by its kind and argument, then replaces the previous preview's details with
 * the new one's and raises the count; any other transfer leaves the preview untouched and returns
 * false.
 */
#include "SimulatedPreviewPlace.h"
#include "SimulatedTransferReceiver.h"

namespace SimulatedPreviewPlace
{
bool take (SimulatedPreview& preview, const ReceivedTransfer& transfer)
{
    const auto isPreview = (transfer.mKind == TransferKind::PelloCabinet && transfer.mArg == ShortCabinetHeaderArg)
                           || (transfer.mKind == TransferKind::PelloUserImpulse && transfer.mArg == PreviewBank);
    if (! isPreview)
        return false;

    preview.mLoaded = true;
    preview.mKind = transfer.mKind;
    preview.mName = transfer.mName;
    preview.mSize = transfer.mSize;
    ++preview.mCount;
    return true;
}
} // namespace SimulatedPreviewPlace
