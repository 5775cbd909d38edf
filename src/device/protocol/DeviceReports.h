#pragma once

#include "DeviceProtocol.h"
#include <optional>

/** The reports a device sends to the host: one builder (for the simulated devices) and one
    parser (for the reader) per layout, so that each layout is written down once.

    Parsers read only the report's fixed 65 bytes and return nothing when the type byte does
    not match. Values taken from the report (slots, entries, banks, counts) are handed on as
    read: the caller checks them against its own arrays before using them as indices.
*/

/** The type byte of a device report, or nothing when it names no known type. */
std::optional<InReport> getInReportType (const HidReport& report);

//==============================================================================
/** ParameterChanged: [2] wire number, [3] signed value; KS-640 [4] channel byte. */
struct DeviceParameterChange
{
    int mNumber = 0;
    int mValue = 0;
    int mChannel = 0; // KS-640 only; 0 elsewhere
};

HidReport buildParameterChanged (DeviceModel model, const DeviceParameterChange& change);
std::optional<DeviceParameterChange> parseParameterChanged (DeviceModel model, const HidReport& report);

//==============================================================================
/** ParameterBlock. Pello/Orlo: [3..27] 25 signed values, byte 2 unused. HR-310: [2] target,
    [3] part, from [4] 61 unsigned values in part 0 and 9 in any other part. KS-640: [2] target,
    [3] channel, [4..52] 49 unsigned values. */
struct DeviceParameterBlock
{
    static constexpr int MaxValues = 61;

    int mTarget = 0; // Pello/Orlo: not carried, 0
    int mPart = 0; // HR-310 part, KS-640 channel as read (not checked); Pello/Orlo 0
    int mCount = 0;
    std::array<int, MaxValues> mValues {};
};

/** Values a device block carries for the model and part. */
int deviceBlockValueCount (DeviceModel model, int part);

HidReport buildDeviceParameterBlock (DeviceModel model, const DeviceParameterBlock& block);
std::optional<DeviceParameterBlock> parseDeviceParameterBlock (DeviceModel model, const HidReport& report);

//==============================================================================
/** PresetName: [2] signed slot, from [3] a name of 12 (Pello/Orlo), 13 (HR-310) or 15 (KS-640)
    bytes. */
struct DevicePresetName
{
    int mSlot = 0;
    juce::String mName;
};

int devicePresetNameLength (DeviceModel model);

HidReport buildDevicePresetName (DeviceModel model, const DevicePresetName& name);
std::optional<DevicePresetName> parseDevicePresetName (DeviceModel model, const HidReport& report);

//==============================================================================
/** Reply: [2] signed code, [3] its argument. ImpulseName carries a 58-byte name from [3]. */
struct DeviceReply
{
    int mCode = 0;
    int mArgument = 0; // byte 3 unsigned
    int mSignedArgument = 0; // byte 3 signed (the bank of ListReady)
};

constexpr int ReplyImpulseNameLength = 58;

HidReport buildReply (ReplyCode code, int argument = 0);
HidReport buildImpulseNameReply (const juce::String& name);
std::optional<DeviceReply> parseReply (const HidReport& report);
/** The name of an ImpulseName reply (any reply: its bytes 3..60 as text). */
juce::String parseReplyImpulseName (const HidReport& report);

//==============================================================================
/** Status: signed status values from [2] (Pello/Orlo 4, HR-310 12, KS-640 20); the HR-310
    and KS-640 also carry the firmware version word, low byte first, at [14] (HR-310) or
    [20] (KS-640, the same bytes as status values 18 and 19). */
struct DeviceStatus
{
    static constexpr int MaxValues = 20;

    int mCount = 0;
    std::array<int, MaxValues> mValues {};
    bool mHasVersionWord = false;
    int mVersionLow = 0; // unsigned bytes of the version word
    int mVersionHigh = 0;

    int getVersionWord() const { return mVersionLow + 256 * mVersionHigh; }
};

int deviceStatusValueCount (DeviceModel model);

HidReport buildStatus (DeviceModel model, const DeviceStatus& status);
std::optional<DeviceStatus> parseStatus (DeviceModel model, const HidReport& report);

//==============================================================================
/** Pello/Orlo ListEntry: [2] bank, [3] signed entry, [4] part, [5..64] 60 record bytes ([5]
    is the record's status byte in part 0). */
struct PelloListEntry
{
    static constexpr int RecordBytes = 60;

    int mBank = 0;
    int mEntry = 0;
    int mPart = 0;
    std::array<juce::uint8, RecordBytes> mBytes {};
};

HidReport buildPelloListEntry (const PelloListEntry& entry);
std::optional<PelloListEntry> parsePelloListEntry (const HidReport& report);

/** HR-310/KS-640 ListEntry: [2] signed slot (0..49 cabinets, 50..99 user slots), [3..12] name,
    [13] layout code, [14] cabinet flag, [15] instrument, [16..25] bytes the host does not use. */
struct HRListEntry
{
    static constexpr int NameBytes = 10;
    static constexpr int ExtraBytes = 10;

    int mSlot = 0;
    std::array<juce::uint8, NameBytes> mName {};
    int mLayoutCode = 0;
    int mCabinetFlag = 0;
    int mInstrument = 0;
    std::array<juce::uint8, ExtraBytes> mExtra {};
};

HidReport buildHRListEntry (const HRListEntry& entry);
std::optional<HRListEntry> parseHRListEntry (const HidReport& report);

//==============================================================================
/** ListCount: [2] + [3], both signed, is the number of entries that follow (may be negative
    in a malformed report: the caller checks). */
HidReport buildListCount (int count);
std::optional<int> parseListCount (const HidReport& report);

//==============================================================================
/** Progress: [2] group (1), [3] sub-code; Pello/Orlo sub-code 5 carries [4] done and [5] total,
    both signed. */
struct DeviceProgress
{
    int mGroup = 1;
    int mSubCode = 0;
    int mDone = 0;
    int mTotal = 0;
};

constexpr int ProgressGroup = 1;
constexpr int PelloProgressSubCode = 5;
constexpr int HROperationDoneSubCode = 3;
constexpr int HROperationDoneAltSubCode = 4;

HidReport buildProgress (const DeviceProgress& progress);
std::optional<DeviceProgress> parseProgress (const HidReport& report);

//==============================================================================
/** DeviceInfo: [2] signed mode, [3..6] version bytes ([5] firmware major, [6] minor), [7]
    signed model; HR-310/KS-640 [16] manager-mode flag. */
struct DeviceInformation
{
    int mMode = 0; // as read; toDeviceMode turns it into a DeviceMode
    std::array<juce::uint8, 4> mVersion {};
    int mModel = 0; // as read; toDeviceModel turns it into a DeviceModel
    int mManagerMode = 0;
};

HidReport buildDeviceInfo (DeviceModel model, const DeviceInformation& info);
std::optional<DeviceInformation> parseDeviceInfo (DeviceModel model, const HidReport& report);

//==============================================================================
/** NoOp: a type byte and nothing else. */
HidReport buildNoOp();
