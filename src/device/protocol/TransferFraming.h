#pragma once

#include "DeviceProtocol.h"

/** How a transfer's data are framed: header bytes, chunk count and remainder, the checksum
    header of a user impulse. Shared by the writer and the simulated devices. */
namespace TransferFraming
{
/** Data bytes carried by the header reports (Pello/Orlo kinds 4 and 5), 0 for the others. */
int headerByteCount (TransferKind kind, int arg);

/** Name bytes sent before the header (Pello/Orlo kinds 5 and 6), 0 for none. */
int nameLength (TransferKind kind);

/** Whether the kind's header is followed at once by three continuation reports. */
bool hasLongHeader (TransferKind kind, int arg);

/** The full chunks and the remainder bytes after the header bytes. */
struct ChunkPlan
{
    int mChunkCount = 0;
    int mRemainder = 0;
};

ChunkPlan planChunks (int size, int headerBytes);

/** The five header bytes of a user impulse: 0, 6, s1, s2 and (s1 + s2 + 6) mod 256, with s1
    the running sum of the bytes and s2 the running sum of s1, both mod 256. */
std::array<juce::uint8, 5> userImpulseChecksum (const juce::uint8* data, int size);

/** The Pello/Orlo long cabinet header: 225 data bytes over four reports. */
constexpr int LongCabinetHeaderBytes = 225;
constexpr int ShortCabinetHeaderBytes = 17;
constexpr int PelloFirmwareHeaderBytes = 19;
constexpr int HeaderContinuationCount = 3;

/** Offset and count of the header data bytes carried by header report `sequence` (0..3). */
struct HeaderSpan
{
    int mOffset = 0;
    int mCount = 0;
};

HeaderSpan longHeaderSpan (int sequence);
} // namespace TransferFraming
