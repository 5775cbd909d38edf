#pragma once

#include "data/DeviceModel.h"
#include "data/ModelProfile.h"
#include "device/hid/HidBackend.h"
#include <array>
#include <juce_core/juce_core.h>

/** Length of every report on the wire, report id 0 in byte 0 included. */
constexpr int HidReportSize = HidBufferSize;

/** One report as it travels: byte 0 report id (always 0), byte 1 its type, then the payload. */
using HidReport = std::array<juce::uint8, HidReportSize>;

/** The value byte of the host's acknowledgement report. */
constexpr int AcknowledgeValue = 6;

/** The pending-parameter number the acknowledgement is queued under. */
constexpr int AcknowledgeNumber = 126;

/** Pending numbers 100..127 are commands, not parameters. */
constexpr int FirstCommandNumber = 100;
constexpr int LastCommandNumber = 127;

/** Data bytes per transfer chunk. */
constexpr int TransferChunkSize = 60;

/** Type byte of a host-to-device report. */
enum class OutReport : int
{
    SetParameter = 1,
    ParameterBlock = 2,
    PresetName = 3,
    Command = 4,
    TransferHeader = 110,
    TransferChunk = 111,
    TransferEnd = 112,
    TransferName = 113,
    Acknowledge = 126
};

/** Type byte of a device-to-host report. */
enum class InReport : int
{
    ParameterChanged = 1,
    ParameterBlock = 2,
    PresetName = 3,
    Reply = 4,
    Status = 5,
    ListEntry = 6,
    ListCount = 7,
    Progress = 8,
    DeviceInfo = 11,
    NoOp = 127
};

/** First byte of a command report's payload. */
enum class DeviceCommand : int
{
    RequestDeviceInfo = 1,
    EnterFirmwareUpdate = 3,
    RequestList = 8,
    RequestPresetNames = 9,
    StartupQuery10 = 10,
    StartupQuery11 = 11,
    FinishRun = 14,
    PresetImpulseName = 15,
    RequestDump = 100,
    SelectPreset = 101,
    CopyPreset = 103,
    MovePreset = 104,
    ResetPreset = 105,
    RequestPreset = 107,
    EraseImpulse = 108,
    MoveImpulse = 109,
    EnterManagerMode = 110,
    LeaveManagerMode = 111,
    WriteSerial = 114,
    Save = 115,
    SetCompare = 116,
    HoldStore = 117,
    SetSolo = 119
};

/** Code byte of a device reply. */
enum class ReplyCode : int
{
    TransferFinished = 13,
    ImpulseName = 15,
    ListReady = 16,
    PresetSelected = 101,
    Ignored = 102,
    TransferAck = 112,
    TransferReset = 113,
    CompareState = 116,
    SoloState = 119
};

/** Kind byte of a transfer header. */
enum class TransferKind : int
{
    FirmwarePartA = 1,
    FirmwarePartB = 2,
    HRImpulse = 3,
    PelloFirmware = 4,
    PelloCabinet = 5,
    PelloUserImpulse = 6
};

/** Banks of the device memory lists. */
enum class DeviceBank : int
{
    Cabinets = 0,
    User1 = 1,
    User2 = 2,
    User3 = 3,
    User4 = 4,
    All = 7
};

/** The argument of a cabinet transfer that selects its short 17-byte header. */
constexpr int ShortCabinetHeaderArg = 6;

/** ResetPreset's slot argument that resets every preset. */
constexpr int AllPresetsSlot = 100;

/** Command codes are one byte; a report carries at most this many command bytes. */
constexpr int CommandCodeCount = 256;
constexpr int MaxCommandLength = 63;

/** A fresh report of the given type: every other byte zero. */
inline HidReport makeReport (int type)
{
    HidReport report {};
    report[1] = (juce::uint8) type;
    return report;
}

inline HidReport makeReport (OutReport type) { return makeReport ((int) type); }
inline HidReport makeReport (InReport type) { return makeReport ((int) type); }

/** A report byte read as a signed number. */
inline int signedByte (juce::uint8 byte) { return (int) (juce::int8) byte; }

/** The low 8 bits of a value, as the protocol sends every int. */
inline juce::uint8 lowByte (int value) { return (juce::uint8) (value & 0xFF); }

/** A parameter report's body, either way: number, value and (KS-640 only) channel. */
inline void writeParameterBytes (HidReport& report, DeviceModel model, int number, int value, int channel)
{
    report[2] = lowByte (number);
    report[3] = lowByte (value);
    if (getModelProfile (model).mChannelCount > 1)
        report[4] = lowByte (channel);
}

/** The channel byte of a parameter report; only the KS-640 sends one. */
inline int readParameterChannel (DeviceModel model, const HidReport& report)
{
    return getModelProfile (model).mChannelCount > 1 ? report[4] : 0;
}

inline bool isValidTransferKind (int kind) { return kind >= 1 && kind <= 6; }
