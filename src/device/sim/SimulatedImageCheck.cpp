/*
 * Checks a received image by writing its sums anew into a copy and comparing the copy with what
 * arrived; an intact image comes out unchanged. isIntact picks the image format from the
 * transfer's kind, argument and size. User impulses are checked by size alone, and firmware is
 * passed unchecked.
 */
#include "SimulatedImageCheck.h"
#include "data/Cabinet48Images.h"
#include "data/Impulse96kImage.h"
#include "data/RawImpulse.h"

namespace
{
/** Whether the image equals itself with its sums written anew. */
bool sumsMatch (const juce::MemoryBlock& received, int size, bool (*writeSums) (juce::MemoryBlock&))
{
    if (received.getSize() != (size_t) size)
        return false;

    // writeSums changes its argument, so it works on a copy.
    auto resealed = received;
    return writeSums (resealed) && resealed == received;
}
} // namespace

bool SimulatedImageCheck::isIntact (const ReceivedTransfer& transfer)
{
    const auto& data = transfer.mData;

    switch (transfer.mKind)
    {
        case TransferKind::PelloCabinet:
            return transfer.mArg == ShortCabinetHeaderArg
                       ? sumsMatch (data, SingleImpulse48File::Size, SingleImpulse48File::writeSums)
                       : sumsMatch (data, Cabinet48File::Size, Cabinet48File::writeSums);

        case TransferKind::HRImpulse:
        {
            // An HRImpulse transfer of another size is not taken for a 96 kHz image, so it passes
            // without a check.
            if (data.getSize() != (size_t) Impulse96kImage::Size)
                return true;

            Impulse96kImage resealed;
            data.copyTo (resealed.mBytes.data(), 0, resealed.mBytes.size());
            Impulse96kImage::seal (resealed.mBytes.data());
            return data.matches (resealed.mBytes.data(), resealed.mBytes.size());
        }

        case TransferKind::PelloUserImpulse:
            // The transfer's own checksum header guards its bytes; a user impulse has one size.
            return data.getSize() == (size_t) RawImpulse::Size;

        case TransferKind::FirmwarePartA:
        case TransferKind::FirmwarePartB:
        case TransferKind::PelloFirmware:
            break;
    }

    return true;
}
