/*
 * Works out how a transfer is divided into header bytes, full chunks and a remainder, and forms
 * the checksum header of a user impulse. The byte count from headerByteCount is the amount
 * planChunks expects to be told to leave out.
 */
#include "TransferFraming.h"
#include "data/ImpulseSums.h"

namespace
{
constexpr int ContinuationCapacity = HidReportSize - 4;
constexpr int FirstHeaderCapacity = HidReportSize - 10;
constexpr juce::uint8 ChecksumMarker = 6;
} // namespace

int TransferFraming::headerByteCount (TransferKind kind, int arg)
{
    if (kind == TransferKind::PelloFirmware)
        return PelloFirmwareHeaderBytes;
    if (kind == TransferKind::PelloCabinet)
        return arg == ShortCabinetHeaderArg ? ShortCabinetHeaderBytes : LongCabinetHeaderBytes;
    return 0;
}

int TransferFraming::nameLength (TransferKind kind)
{
    if (kind == TransferKind::PelloCabinet)
        return 10;
    if (kind == TransferKind::PelloUserImpulse)
        return 58;
    return 0;
}

bool TransferFraming::hasLongHeader (TransferKind kind, int arg)
{
    return kind == TransferKind::PelloCabinet && arg != ShortCabinetHeaderArg;
}

TransferFraming::ChunkPlan TransferFraming::planChunks (int size, int headerBytes)
{
    // 300 bytes with a 17-byte header leave 283: four chunks of 60 and a remainder of 43.
    const int payload = juce::jmax (0, size - headerBytes);
    return { payload / TransferChunkSize, payload % TransferChunkSize };
}

std::array<juce::uint8, 5> TransferFraming::userImpulseChecksum (const juce::uint8* data, int size)
{
    const auto sums = ImpulseSums::running8 (data, (size_t) juce::jmax (0, size));
    const auto s1 = (juce::uint8) sums.mSum1;
    const auto s2 = (juce::uint8) sums.mSum2;
    // The bytes 1 and 2 give s1 = 3 and s2 = 1 + 3 = 4, so the header is 0, 6, 3, 4, 13.
    return { 0, ChecksumMarker, s1, s2, (juce::uint8) (s1 + s2 + ChecksumMarker) };
}

TransferFraming::HeaderSpan TransferFraming::longHeaderSpan (int sequence)
{
    if (sequence <= 0)
        return { 0, FirstHeaderCapacity };

    // The offsets are 0, 55, 116 and 177, and the last report carries the remaining 48 bytes.
    // Sequences past 3 get a count of 0.
    const int offset = FirstHeaderCapacity + (sequence - 1) * ContinuationCapacity;
    return { offset, juce::jlimit (0, ContinuationCapacity, LongCabinetHeaderBytes - offset) };
}
