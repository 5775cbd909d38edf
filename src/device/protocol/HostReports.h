#pragma once

#include "DeviceProtocol.h"
#include <optional>

/** The reports the host sends to a device: one builder (for the writer) and one parser (for
    the simulated devices) per layout, so that each layout is written down once. Builders
    start from a zeroed report. */

//==============================================================================
/** One entry of the writer's pending table: SetParameter (type 1, [2] number, [3] value,
    KS-640 [4] channel), a command from numbers 100..127 (type 4, [2] number, [3] value, KS-640
    [4] 0) or, for number 126, the acknowledgement (type 126, [2] 126, [3] 6). */
HidReport buildPendingParameterReport (DeviceModel model, int pendingNumber, int value);

HidReport buildAcknowledge();
bool isAcknowledge (const HidReport& report);

struct HostParameter
{
    int mNumber = 0;
    int mValue = 0; // Pello/Orlo signed, others unsigned
    int mChannel = 0; // KS-640 only
};

/** A SetParameter report (type 1 only). */
std::optional<HostParameter> parseHostParameter (DeviceModel model, const HidReport& report);

//==============================================================================
/** A command: [2] code, [3..] its arguments; at most 63 command bytes. */
HidReport buildCommand (const juce::uint8* bytes, int length);

struct HostCommand
{
    static constexpr int MaxArguments = HidReportSize - 3;

    int mCode = 0;
    std::array<juce::uint8, MaxArguments> mArguments {};

    int argument (int index) const
    {
        return index >= 0 && index < MaxArguments ? mArguments[(size_t) index] : 0;
    }
};

std::optional<HostCommand> parseHostCommand (const HidReport& report);

/** A request's report: code and two arguments, on a Pello/Orlo a third. */
HidReport buildRequest (DeviceModel model, int code, const std::array<int, 3>& arguments);

//==============================================================================
/** A queued serial keeps characters 8, 7, .., 1 of the serial (0 where it has none). */
std::array<int, 8> serialCharacters (const juce::String& serial);
HidReport buildSerialCommand (const std::array<int, 8>& characters);
/** The serial a WriteSerial command carries, first character first. */
juce::String parseSerialCommand (const HostCommand& command);

/** PresetImpulseName: the code 15 and one byte per character of the name, zero padded to 58
    (Pello/Orlo) or 10 (HR-310/KS-640) bytes. */
int presetImpulseNameLength (DeviceModel model);
HidReport buildPresetImpulseNameCommand (DeviceModel model, const juce::String& name);
juce::String parsePresetImpulseNameCommand (DeviceModel model, const HidReport& report);

//==============================================================================
/** A host parameter block. Pello/Orlo: [2] target, [3..27] 25 values. HR-310: [2] target,
    [3] part, from [4] 61 values (part 0) or 9 (part 1). KS-640: [2] target, [3] channel,
    [4..52] 49 values. Values go out as their low 8 bits. */
struct HostParameterBlock
{
    static constexpr int MaxValues = 61;

    int mTarget = 0;
    int mPart = 0;
    int mCount = 0;
    std::array<int, MaxValues> mValues {}; // Pello/Orlo read back signed, others unsigned
};

int hostBlockValueCount (DeviceModel model, int part);
HidReport buildHostParameterBlock (DeviceModel model, int target, int part, const int* values);
std::optional<HostParameterBlock> parseHostParameterBlock (DeviceModel model, const HidReport& report);

//==============================================================================
/** PresetName: [2] slot, [3..18] the low 8 bits of 16 characters, [19] 0. */
constexpr int HostPresetNameLength = 16;

/** The first 16 characters of the upper-cased name, 0 for missing ones. */
std::array<int, HostPresetNameLength> presetNameCharacters (const juce::String& name);
HidReport buildHostPresetName (int slot, const std::array<int, HostPresetNameLength>& characters);

struct HostPresetName
{
    int mSlot = 0;
    juce::String mName;
};

std::optional<HostPresetName> parseHostPresetName (const HidReport& report);

//==============================================================================
// Transfers

/** TransferName: [2] 0, from [3] the UTF-8 bytes of the first length characters, cut to
    length bytes. */
HidReport buildTransferName (const juce::String& name, int length);
juce::String parseTransferName (const HidReport& report, int length);

/** Pello/Orlo header: [2] sequence, [3] kind, [4..7] size big-endian, [8] arg, [9] slot, from
    [10] up to 55 header bytes. */
HidReport buildPelloTransferHeader (int sequence, TransferKind kind, int size, int arg, int slot, const juce::uint8* headerBytes, int count);

/** Pello/Orlo header continuation: [2] sequence 1..3, [3] kind, from [4] up to 61 header bytes. */
HidReport buildPelloHeaderContinuation (int sequence, TransferKind kind, const juce::uint8* headerBytes, int count);

struct PelloTransferHeader
{
    static constexpr int FirstBytes = HidReportSize - 10;
    static constexpr int ContinuationBytes = HidReportSize - 4;

    int mSequence = 0;
    int mKind = 0;
    juce::int64 mSize = 0;
    int mArg = 0;
    int mSlot = 0;
    std::array<juce::uint8, ContinuationBytes> mBytes {}; // [10..64] of a first report, [4..64] of a continuation
};

std::optional<PelloTransferHeader> parsePelloTransferHeader (const HidReport& report);

/** HR-310/KS-640 header: [2] kind, [3..6] size big-endian, [7] slot, [8..17] the UTF-8 bytes
    of the name's first 10 characters. */
constexpr int HRTransferNameLength = 10;
HidReport buildHRTransferHeader (TransferKind kind, int size, int slot, const juce::String& name);

struct HRTransferHeader
{
    int mKind = 0;
    juce::int64 mSize = 0;
    int mSlot = 0;
    juce::String mName;
};

std::optional<HRTransferHeader> parseHRTransferHeader (const HidReport& report);

/** TransferChunk: [2..61] up to 60 data bytes; the count is not on the wire. */
HidReport buildTransferChunk (const juce::uint8* data, int count);
/** Copies the first count (at most 60) data bytes of a chunk report. */
void parseTransferChunk (const HidReport& report, juce::uint8* destination, int count);

HidReport buildTransferEnd();

/** The size field of both header layouts. */
void writeBigEndianSize (HidReport& report, int offset, int size);
juce::int64 readBigEndianSize (const HidReport& report, int offset);
