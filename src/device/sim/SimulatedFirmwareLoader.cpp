/*
 * Judges firmware transfers by kind, size and leading bytes, and stores the version they announce.
 * Pello-family firmware completes in one transfer; HR-family firmware needs part A, which gives
 * the version, then part B.
 */
#include "SimulatedFirmwareLoader.h"
#include "data/FirmwareFiles.h"

SimulatedFirmwareLoader::Verdict SimulatedFirmwareLoader::take (TransferKind kind, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const int size = (int) data.getSize();

    if (isPelloFamily (mModel))
    {
        if (kind != TransferKind::PelloFirmware || size < PelloFirmwareMinimumSize
            || (bytes[1] ^ FirmwareHeaderMask) != static_cast<int> (mModel))
            return Verdict::Refused;

        mMajor = bytes[4] ^ FirmwareHeaderMask;
        mMinor = bytes[5] ^ FirmwareHeaderMask;
        return Verdict::Complete;
    }

    if (! isHRFamily (mModel) || size < 2)
        return Verdict::Refused;

    if (kind == TransferKind::FirmwarePartA)
    {
        mPartATaken = true;
        mMajor = bytes[0];
        mMinor = bytes[1];
        return Verdict::Incomplete;
    }

    if (kind == TransferKind::FirmwarePartB && mPartATaken)
    {
        // Clearing the flag means a second part B is refused until part A comes again.
        mPartATaken = false;
        return Verdict::Complete;
    }

    return Verdict::Refused;
}
