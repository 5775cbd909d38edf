/*
 * Builds the reports a host sends and reads them back into plain values, with one build and parse
 * pair for most layouts. Builders start from makeReport and fill fields at fixed offsets; the
 * parsers that return an optional test the type byte in [1] first and give nothing on a mismatch.
 * Numbers are cut to their low byte on the way out, and whether they come back signed depends on
 * the model family. Raw bytes go through a clipping copy, text through ProtocolText, and pending
 * parameter numbers through WireNumbers.
 */
#include "HostReports.h"
#include "ProtocolText.h"
#include "WireNumbers.h"
#include "data/ModelProfile.h"

namespace
{
constexpr int PelloBlockFirstByte = 3;
constexpr int HRBlockFirstByte = 4;
constexpr int CommandFirstByte = 2;
constexpr int SerialLength = 8;
constexpr int SerialFirstByte = 3;
constexpr int PresetNameFirstByte = 3;
constexpr int PelloHeaderBytesAt = 10;
constexpr int ContinuationBytesAt = 4;
constexpr int HRHeaderNameAt = 8;
constexpr int ChunkFirstByte = 2;

bool hasType (const HidReport& report, OutReport type) { return report[1] == (juce::uint8) type; }

// Clips the count to the bytes left behind offset, so builders may pass more than fits. A null
// pointer or a count of zero or less leaves the report as it was.
void copyBytes (HidReport& report, int offset, const juce::uint8* bytes, int count)
{
    // In the 65-byte report, 60 bytes at offset 10 are cut to 55. The offset itself must not lie
    // past the end.
    const int room = juce::jlimit (0, HidReportSize - offset, count);
    if (bytes != nullptr && room > 0)
        std::copy (bytes, bytes + room, report.begin() + offset);
}
} // namespace

//==============================================================================
HidReport buildAcknowledge()
{
    auto report = makeReport (OutReport::Acknowledge);
    report[2] = AcknowledgeNumber;
    report[3] = AcknowledgeValue;
    return report;
}

bool isAcknowledge (const HidReport& report)
{
    // The value byte is not compared, so an acknowledgement that carries a queued value instead of
    // the usual one is still recognised.
    return hasType (report, OutReport::Acknowledge) && report[2] == AcknowledgeNumber;
}

HidReport buildPendingParameterReport (DeviceModel model, int pendingNumber, int value)
{
    // The acknowledgement's number 126 lies inside the command range 100..127, so it has to be
    // tested first; otherwise it would go out as a Command report.
    if (pendingNumber == AcknowledgeNumber)
    {
        auto report = buildAcknowledge();
        report[3] = lowByte (value);
        return report;
    }

    const bool isCommand = pendingNumber >= FirstCommandNumber && pendingNumber <= LastCommandNumber;
    // Commands take this path too. The KS-640's second channel ends at 81, below the first command
    // number, so a command keeps its number and gets channel 0.
    const auto wire = WireNumbers::wireForPendingNumber (model, pendingNumber);

    auto report = makeReport (isCommand ? OutReport::Command : OutReport::SetParameter);
    writeParameterBytes (report, model, wire.mNumber, value, wire.mChannel);
    return report;
}

std::optional<HostParameter> parseHostParameter (DeviceModel model, const HidReport& report)
{
    if (! hasType (report, OutReport::SetParameter))
        return std::nullopt;

    HostParameter parameter;
    parameter.mNumber = report[2];
    // The same byte means different values per family: 251 is read as -5 on a Pello or Orlo and as
    // 251 on the others.
    parameter.mValue = isPelloFamily (model) ? signedByte (report[3]) : (int) report[3];
    parameter.mChannel = readParameterChannel (model, report);
    return parameter;
}

//==============================================================================
HidReport buildCommand (const juce::uint8* bytes, int length)
{
    auto report = makeReport (OutReport::Command);
    // The cap keeps the command within its field, and a negative length copies nothing because
    // copyBytes limits it to 0.
    copyBytes (report, CommandFirstByte, bytes, juce::jmin (length, MaxCommandLength));
    return report;
}

std::optional<HostCommand> parseHostCommand (const HidReport& report)
{
    if (! hasType (report, OutReport::Command))
        return std::nullopt;

    HostCommand command;
    command.mCode = report[CommandFirstByte];
    // The argument array is three bytes shorter than a report, exactly what follows
    // [CommandFirstByte], so the copy fills it to its last item. The two sizes must change
    // together.
    std::copy (report.begin() + CommandFirstByte + 1, report.end(), command.mArguments.begin());
    return command;
}

HidReport buildRequest (DeviceModel model, int code, const std::array<int, 3>& arguments)
{
    auto report = makeReport (OutReport::Command);
    report[2] = lowByte (code);
    report[3] = lowByte (arguments[0]);
    report[4] = lowByte (arguments[1]);
    // Only this family has a third argument; for the others it is dropped and [5] stays zero.
    if (isPelloFamily (model))
        report[5] = lowByte (arguments[2]);
    return report;
}

//==============================================================================
std::array<int, 8> serialCharacters (const juce::String& serial)
{
    std::array<int, SerialLength> characters {};
    // Position runs down from 8, so item 0 holds the eighth character. "AB12" becomes 0, 0, 0, 0,
    // '2', '1', 'B', 'A'; characters after the eighth are lost.
    for (int position = SerialLength; position >= 1; --position)
        characters[(size_t) (SerialLength - position)] = position <= serial.length() ? (int) serial[position - 1] : 0;
    return characters;
}

HidReport buildSerialCommand (const std::array<int, 8>& characters)
{
    auto report = makeReport (OutReport::Command);
    report[2] = (juce::uint8) DeviceCommand::WriteSerial;
    for (int i = 0; i < SerialLength; ++i)
        report[(size_t) (SerialFirstByte + i)] = lowByte (characters[(size_t) i]);
    return report;
}

juce::String parseSerialCommand (const HostCommand& command)
{
    juce::String serial;
    // Undoes the reversed order by starting at argument 7, the serial's first character. The first
    // zero ends it: for "AB12" arguments 7 to 4 are read and the loop stops at 3.
    for (int i = SerialLength - 1; i >= 0; --i)
    {
        const auto byte = command.argument (i);
        if (byte == 0)
            break;
        serial << juce::String::charToString ((juce::juce_wchar) byte);
    }
    return serial;
}

int presetImpulseNameLength (DeviceModel model)
{
    return getModelProfile (model).mPresetImpulseNameLength;
}

HidReport buildPresetImpulseNameCommand (DeviceModel model, const juce::String& name)
{
    auto report = makeReport (OutReport::Command);
    report[2] = (juce::uint8) DeviceCommand::PresetImpulseName;
    ProtocolText::writeLowBytes (report, 3, presetImpulseNameLength (model), name);
    return report;
}

juce::String parsePresetImpulseNameCommand (DeviceModel model, const HidReport& report)
{
    // Checks neither the type nor the command code, so the caller has to have matched both. It
    // needs the whole report because ProtocolText works with report offsets, not with parsed
    // arguments.
    return ProtocolText::read (report, 3, presetImpulseNameLength (model));
}

//==============================================================================
int hostBlockValueCount (DeviceModel model, int part)
{
    return getModelProfile (model).blockPartValues (part);
}

// The values pointer must provide as many items as hostBlockValueCount gives for this model and
// part; nothing here can check that.
HidReport buildHostParameterBlock (DeviceModel model, int target, int part, const int* values)
{
    auto report = makeReport (OutReport::ParameterBlock);
    report[2] = lowByte (target);
    int first = PelloBlockFirstByte;

    // A Pello or Orlo block has no part byte, so its values start one byte earlier.
    if (! isPelloFamily (model))
    {
        report[3] = lowByte (part);
        first = HRBlockFirstByte;
    }

    const int count = hostBlockValueCount (model, part);
    for (int i = 0; i < count; ++i)
        report[(size_t) (first + i)] = lowByte (values[i]);
    return report;
}

std::optional<HostParameterBlock> parseHostParameterBlock (DeviceModel model, const HidReport& report)
{
    // Layout and value count both depend on the model, so a block cannot be read without one.
    if (! hasType (report, OutReport::ParameterBlock) || model == DeviceModel::None)
        return std::nullopt;

    HostParameterBlock block;
    block.mTarget = report[2];
    const bool pello = isPelloFamily (model);
    block.mPart = pello ? 0 : report[3];
    // The count is not in the report but follows from the model and the part just read. It has to
    // fit both the value array and the report: 61 values from [4] end exactly at the last byte,
    // [64].
    block.mCount = hostBlockValueCount (model, block.mPart);

    const int first = pello ? PelloBlockFirstByte : HRBlockFirstByte;
    for (int i = 0; i < block.mCount; ++i)
    {
        const auto byte = report[(size_t) (first + i)];
        block.mValues[(size_t) i] = pello ? signedByte (byte) : (int) byte;
    }
    return block;
}

//==============================================================================
std::array<int, HostPresetNameLength> presetNameCharacters (const juce::String& name)
{
    std::array<int, HostPresetNameLength> characters {};
    const auto upperCase = name.toUpperCase();
    auto character = upperCase.getCharPointer();
    // The end is tested before each step, since advancing past the terminator would leave the
    // string. "Lead" gives 'L', 'E', 'A', 'D' and twelve zeros.
    for (auto& c : characters)
        c = character.isEmpty() ? 0 : (int) character.getAndAdvance();
    return characters;
}

HidReport buildHostPresetName (int slot, const std::array<int, HostPresetNameLength>& characters)
{
    auto report = makeReport (OutReport::PresetName);
    report[2] = lowByte (slot);
    for (int i = 0; i < HostPresetNameLength; ++i)
        report[(size_t) (PresetNameFirstByte + i)] = lowByte (characters[(size_t) i]);
    // Puts a zero at [19], behind the sixteenth character, so that even a name that fills the
    // field is terminated.
    report[PresetNameFirstByte + HostPresetNameLength] = 0;
    return report;
}

std::optional<HostPresetName> parseHostPresetName (const HidReport& report)
{
    if (! hasType (report, OutReport::PresetName))
        return std::nullopt;

    HostPresetName name;
    name.mSlot = report[2];
    name.mName = ProtocolText::read (report, PresetNameFirstByte, HostPresetNameLength);
    return name;
}

//==============================================================================
void writeBigEndianSize (HidReport& report, int offset, int size)
{
    // Shifting an unsigned value keeps the top bit out of sign handling. A size of 1000 is written
    // as 0, 0, 3, 232.
    const auto value = (juce::uint32) size;
    for (int i = 0; i < 4; ++i)
        report[(size_t) (offset + i)] = (juce::uint8) ((value >> (8 * (3 - i))) & 0xFF);
}

juce::int64 readBigEndianSize (const HidReport& report, int offset)
{
    // The 64-bit result keeps sizes with the top bit set positive: four bytes of 255 give
    // 4294967295, not -1.
    juce::int64 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | report[(size_t) (offset + i)];
    return value;
}

HidReport buildTransferName (const juce::String& name, int length)
{
    auto report = makeReport (OutReport::TransferName);
    report[2] = 0;
    // The length limits the characters first and the bytes second, so a name with multi-byte
    // characters may lose its tail.
    ProtocolText::writeUtf8 (report, 3, length, name, length);
    return report;
}

juce::String parseTransferName (const HidReport& report, int length)
{
    return ProtocolText::read (report, 3, length);
}

HidReport buildPelloTransferHeader (int sequence, TransferKind kind, int size, int arg, int slot, const juce::uint8* headerBytes, int count)
{
    auto report = makeReport (OutReport::TransferHeader);
    report[2] = lowByte (sequence);
    report[3] = lowByte ((int) kind);
    writeBigEndianSize (report, 4, size);
    report[8] = lowByte (arg);
    report[9] = lowByte (slot);
    copyBytes (report, PelloHeaderBytesAt, headerBytes, count);
    return report;
}

// The sequence must not be 0 here: parsePelloTransferHeader tells the two layouts apart by that
// byte alone and would read the data as size, argument and slot.
HidReport buildPelloHeaderContinuation (int sequence, TransferKind kind, const juce::uint8* headerBytes, int count)
{
    auto report = makeReport (OutReport::TransferHeader);
    report[2] = lowByte (sequence);
    report[3] = lowByte ((int) kind);
    copyBytes (report, ContinuationBytesAt, headerBytes, count);
    return report;
}

std::optional<PelloTransferHeader> parsePelloTransferHeader (const HidReport& report)
{
    if (! hasType (report, OutReport::TransferHeader))
        return std::nullopt;

    PelloTransferHeader header;
    header.mSequence = report[2];
    header.mKind = report[3];

    // A continuation report carries its bytes from [4]; a first one its fields, then bytes from [10].
    if (header.mSequence != 0)
    {
        // Size, argument and slot keep their zero defaults here; they are only known from the
        // report with sequence 0.
        ProtocolText::readBytes (report, ContinuationBytesAt, PelloTransferHeader::ContinuationBytes, header.mBytes.data());
        return header;
    }

    header.mSize = readBigEndianSize (report, 4);
    header.mArg = report[8];
    header.mSlot = report[9];
    // A first report fills 55 of the array's 61 bytes, and the last six stay zero.
    ProtocolText::readBytes (report, PelloHeaderBytesAt, PelloTransferHeader::FirstBytes, header.mBytes.data());
    return header;
}

HidReport buildHRTransferHeader (TransferKind kind, int size, int slot, const juce::String& name)
{
    auto report = makeReport (OutReport::TransferHeader);
    // There is no sequence byte in this layout, so kind, size and the fields after them do not
    // line up with the Pello/Orlo header.
    report[2] = lowByte ((int) kind);
    writeBigEndianSize (report, 3, size);
    report[7] = lowByte (slot);
    ProtocolText::writeUtf8 (report, HRHeaderNameAt, HRTransferNameLength, name, HRTransferNameLength);
    return report;
}

std::optional<HRTransferHeader> parseHRTransferHeader (const HidReport& report)
{
    // Both header layouts share this type, so the test cannot tell them apart. The caller has to
    // choose the parser by model.
    if (! hasType (report, OutReport::TransferHeader))
        return std::nullopt;

    HRTransferHeader header;
    header.mKind = report[2];
    header.mSize = readBigEndianSize (report, 3);
    header.mSlot = report[7];
    header.mName = ProtocolText::read (report, HRHeaderNameAt, HRTransferNameLength);
    return header;
}

HidReport buildTransferChunk (const juce::uint8* data, int count)
{
    auto report = makeReport (OutReport::TransferChunk);
    // The cap is the chunk size, not the room in the report, which would take three bytes more.
    copyBytes (report, ChunkFirstByte, data, juce::jmin (count, TransferChunkSize));
    return report;
}

void parseTransferChunk (const HidReport& report, juce::uint8* destination, int count)
{
    // A negative count becomes 0 and a larger one 60; the destination needs room for that many
    // bytes.
    ProtocolText::readBytes (report, ChunkFirstByte, juce::jlimit (0, TransferChunkSize, count), destination);
}

HidReport buildTransferEnd() { return makeReport (OutReport::TransferEnd); }
