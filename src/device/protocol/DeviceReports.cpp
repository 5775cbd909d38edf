/*
 * Converts device-to-host reports between raw bytes and plain structs, with a builder and a parser
 * per layout. Builders start from a zeroed report with its type byte set and store the low 8 bits
 * of each number; parsers that return an optional check the type byte first. A byte does not say
 * whether it was signed, so the parser decides: signed fields survive from -128 to 127, unsigned
 * ones from 0 to 255. Where a layout depends on the model, builder and parser take counts and
 * offsets from the same profile or family test. Nothing is kept between calls.
 */
#include "DeviceReports.h"
#include "ProtocolText.h"
#include "data/ModelProfile.h"

namespace
{
constexpr int PelloBlockFirstByte = 3;
// Target and part come before the values. 4 + 61 = 65, so a block of MaxValues fills the report to
// its last byte and no larger count fits.
constexpr int HRBlockFirstByte = 4;
constexpr int ReplyImpulseNameOffset = 3;
constexpr int StatusFirstByte = 2;
constexpr int PelloListRecordByte = 5;
constexpr int HRListNameByte = 3;
constexpr int HRListExtraByte = 16;
constexpr int DeviceInfoVersionByte = 3;
constexpr int DeviceInfoModelByte = 7;
constexpr int DeviceInfoManagerByte = 16;

bool hasType (const HidReport& report, InReport type) { return report[1] == (juce::uint8) type; }

} // namespace

std::optional<InReport> getInReportType (const HidReport& report)
{
    // Only the listed values are cast, so callers never get an InReport without a name; a type
    // byte of 9 gives nothing.
    switch (report[1])
    {
        case (int) InReport::ParameterChanged:
        case (int) InReport::ParameterBlock:
        case (int) InReport::PresetName:
        case (int) InReport::Reply:
        case (int) InReport::Status:
        case (int) InReport::ListEntry:
        case (int) InReport::ListCount:
        case (int) InReport::Progress:
        case (int) InReport::DeviceInfo:
        case (int) InReport::NoOp:
            return static_cast<InReport> (report[1]);
        default:
            return std::nullopt;
    }
}

//==============================================================================
HidReport buildParameterChanged (DeviceModel model, const DeviceParameterChange& change)
{
    auto report = makeReport (InReport::ParameterChanged);
    // A value of -5 goes out as 0xFB and is read back as -5, but 200 would come back as -56. The
    // channel is dropped for models with a single one.
    writeParameterBytes (report, model, change.mNumber, change.mValue, change.mChannel);
    return report;
}

std::optional<DeviceParameterChange> parseParameterChanged (DeviceModel model, const HidReport& report)
{
    if (! hasType (report, InReport::ParameterChanged))
        return std::nullopt;

    DeviceParameterChange change;
    change.mNumber = report[2];
    change.mValue = signedByte (report[3]);
    change.mChannel = readParameterChannel (model, report);
    return change;
}

//==============================================================================
int deviceBlockValueCount (DeviceModel model, int part)
{
    return getModelProfile (model).blockPartValues (part);
}

HidReport buildDeviceParameterBlock (DeviceModel model, const DeviceParameterBlock& block)
{
    auto report = makeReport (InReport::ParameterBlock);
    // The count follows from model and part. block.mCount is not consulted, so setting it has no
    // effect on what is sent.
    const int count = deviceBlockValueCount (model, block.mPart);
    int first = HRBlockFirstByte;

    if (isPelloFamily (model))
    {
        first = PelloBlockFirstByte;
    }
    else
    {
        report[2] = lowByte (block.mTarget);
        report[3] = lowByte (block.mPart);
    }

    for (int i = 0; i < count; ++i)
        report[(size_t) (first + i)] = lowByte (block.mValues[(size_t) i]);

    return report;
}

std::optional<DeviceParameterBlock> parseDeviceParameterBlock (DeviceModel model, const HidReport& report)
{
    // Without a model there is no layout to read by, so None is turned away before the profile is
    // asked for counts.
    if (! hasType (report, InReport::ParameterBlock) || model == DeviceModel::None)
        return std::nullopt;

    DeviceParameterBlock block;

    if (isPelloFamily (model))
    {
        block.mCount = deviceBlockValueCount (model, 0);
        // Signed here, unsigned in the loop for the other models: 0xFF is -1 in this branch and
        // 255 in that one.
        for (int i = 0; i < block.mCount; ++i)
            block.mValues[(size_t) i] = signedByte (report[(size_t) (PelloBlockFirstByte + i)]);
        return block;
    }

    block.mTarget = report[2];
    block.mPart = report[3];
    // The part comes straight from the wire and sets the loop bound, so the profile must answer
    // any byte from 0 to 255 with at most MaxValues.
    block.mCount = deviceBlockValueCount (model, block.mPart);
    for (int i = 0; i < block.mCount; ++i)
        block.mValues[(size_t) i] = report[(size_t) (HRBlockFirstByte + i)];
    return block;
}

//==============================================================================
int devicePresetNameLength (DeviceModel model)
{
    return getModelProfile (model).mPresetNameLength;
}

HidReport buildDevicePresetName (DeviceModel model, const DevicePresetName& name)
{
    auto report = makeReport (InReport::PresetName);
    report[2] = lowByte (name.mSlot);
    // The length is the model's, so builder and parser must be given the same model to agree on
    // where the name ends.
    ProtocolText::writeLowBytes (report, 3, devicePresetNameLength (model), name.mName);
    return report;
}

std::optional<DevicePresetName> parseDevicePresetName (DeviceModel model, const HidReport& report)
{
    if (! hasType (report, InReport::PresetName) || model == DeviceModel::None)
        return std::nullopt;

    DevicePresetName name;
    // 0xFF is slot -1 here, not 255.
    name.mSlot = signedByte (report[2]);
    name.mName = ProtocolText::read (report, 3, devicePresetNameLength (model));
    return name;
}

//==============================================================================
HidReport buildReply (ReplyCode code, int argument)
{
    auto report = makeReport (InReport::Reply);
    report[2] = lowByte ((int) code);
    report[3] = lowByte (argument);
    return report;
}

HidReport buildImpulseNameReply (const juce::String& name)
{
    auto report = makeReport (InReport::Reply);
    report[2] = (juce::uint8) ReplyCode::ImpulseName;
    // The name starts at byte 3, where other replies hold their argument, so parseReply's
    // mArgument for such a reply is merely the first byte of the name.
    ProtocolText::writeLowBytes (report, ReplyImpulseNameOffset, ReplyImpulseNameLength, name);
    return report;
}

std::optional<DeviceReply> parseReply (const HidReport& report)
{
    if (! hasType (report, InReport::Reply))
        return std::nullopt;

    DeviceReply reply;
    reply.mCode = signedByte (report[2]);
    reply.mArgument = report[3];
    // Byte 3 is handed on both ways, as its reading depends on the code: 0xFF is 255 in mArgument
    // and -1 here.
    reply.mSignedArgument = signedByte (report[3]);
    return reply;
}

juce::String parseReplyImpulseName (const HidReport& report)
{
    // Checks neither type nor code, so the caller must first have seen ImpulseName from
    // parseReply.
    return ProtocolText::read (report, ReplyImpulseNameOffset, ReplyImpulseNameLength);
}

//==============================================================================
int deviceStatusValueCount (DeviceModel model)
{
    return getModelProfile (model).mStatusValueCount;
}

HidReport buildStatus (DeviceModel model, const DeviceStatus& status)
{
    auto report = makeReport (InReport::Status);
    const int count = deviceStatusValueCount (model);
    for (int i = 0; i < count; ++i)
        report[(size_t) (StatusFirstByte + i)] = lowByte (status.mValues[(size_t) i]);

    // On the KS-640 the version word shares its bytes with the last two status values.
    if (const int versionByte = getModelProfile (model).mStatusVersionByte; versionByte > 0 && status.mHasVersionWord)
    {
        // Must come after the value loop: on the KS-640 value 18 goes to byte 2 + 18 = 20, and the
        // version word replaces it and value 19. With mHasVersionWord false the two values stay.
        report[(size_t) versionByte] = lowByte (status.mVersionLow);
        report[(size_t) versionByte + 1] = lowByte (status.mVersionHigh);
    }
    return report;
}

std::optional<DeviceStatus> parseStatus (DeviceModel model, const HidReport& report)
{
    if (! hasType (report, InReport::Status) || model == DeviceModel::None)
        return std::nullopt;

    DeviceStatus status;
    status.mCount = deviceStatusValueCount (model);
    for (int i = 0; i < status.mCount; ++i)
        status.mValues[(size_t) i] = signedByte (report[(size_t) (StatusFirstByte + i)]);

    // A position of 0 stands for a model without a version word, as byte 0 is the report id. The
    // word is read unsigned: on the KS-640 a 0xC8 in byte 20 is -56 as status value 18 and 200 as
    // mVersionLow.
    if (const int versionByte = getModelProfile (model).mStatusVersionByte; versionByte > 0)
    {
        status.mHasVersionWord = true;
        status.mVersionLow = report[(size_t) versionByte];
        status.mVersionHigh = report[(size_t) versionByte + 1];
    }
    return status;
}

//==============================================================================
HidReport buildPelloListEntry (const PelloListEntry& entry)
{
    auto report = makeReport (InReport::ListEntry);
    report[2] = lowByte (entry.mBank);
    report[3] = lowByte (entry.mEntry);
    report[4] = lowByte (entry.mPart);
    // 5 + 60 = 65, so the copy ends exactly at the report's end; a larger RecordBytes would write
    // past it.
    std::copy (entry.mBytes.begin(), entry.mBytes.end(), report.begin() + PelloListRecordByte);
    return report;
}

std::optional<PelloListEntry> parsePelloListEntry (const HidReport& report)
{
    if (! hasType (report, InReport::ListEntry))
        return std::nullopt;

    PelloListEntry entry;
    entry.mBank = report[2];
    entry.mEntry = signedByte (report[3]);
    entry.mPart = report[4];
    ProtocolText::readBytes (report, PelloListRecordByte, PelloListEntry::RecordBytes, entry.mBytes.data());
    return entry;
}

HidReport buildHRListEntry (const HRListEntry& entry)
{
    auto report = makeReport (InReport::ListEntry);
    report[2] = lowByte (entry.mSlot);
    // The name is copied as raw bytes at full length. 3 + 10 = 13 is the layout code's place, so
    // NameBytes cannot grow without running into it.
    std::copy (entry.mName.begin(), entry.mName.end(), report.begin() + HRListNameByte);
    report[13] = lowByte (entry.mLayoutCode);
    report[14] = lowByte (entry.mCabinetFlag);
    report[15] = lowByte (entry.mInstrument);
    std::copy (entry.mExtra.begin(), entry.mExtra.end(), report.begin() + HRListExtraByte);
    return report;
}

std::optional<HRListEntry> parseHRListEntry (const HidReport& report)
{
    if (! hasType (report, InReport::ListEntry))
        return std::nullopt;

    HRListEntry entry;
    entry.mSlot = signedByte (report[2]);
    ProtocolText::readBytes (report, HRListNameByte, HRListEntry::NameBytes, entry.mName.data());
    entry.mLayoutCode = report[13];
    entry.mCabinetFlag = report[14];
    entry.mInstrument = report[15];
    ProtocolText::readBytes (report, HRListExtraByte, HRListEntry::ExtraBytes, entry.mExtra.data());
    return entry;
}

//==============================================================================
HidReport buildListCount (int count)
{
    // Two signed bytes that add up to the count: up to 127 in the first, the rest in the second.
    auto report = makeReport (InReport::ListCount);
    // 200 becomes 127 and 73; in one byte it would be read as -56. The second clamp limits the sum
    // to 254, so 300 is sent as 254; downward the limit is -256.
    const int first = juce::jlimit (-128, 127, count);
    report[2] = lowByte (first);
    report[3] = lowByte (juce::jlimit (-128, 127, count - first));
    return report;
}

std::optional<int> parseListCount (const HidReport& report)
{
    if (! hasType (report, InReport::ListCount))
        return std::nullopt;

    return signedByte (report[2]) + signedByte (report[3]);
}

//==============================================================================
HidReport buildProgress (const DeviceProgress& progress)
{
    auto report = makeReport (InReport::Progress);
    report[2] = lowByte (progress.mGroup);
    report[3] = lowByte (progress.mSubCode);
    // Done and total are parsed as signed, so 127 is the highest that comes back unchanged; group
    // and sub-code can use the full byte.
    report[4] = lowByte (progress.mDone);
    report[5] = lowByte (progress.mTotal);
    return report;
}

std::optional<DeviceProgress> parseProgress (const HidReport& report)
{
    if (! hasType (report, InReport::Progress))
        return std::nullopt;

    DeviceProgress progress;
    progress.mGroup = report[2];
    progress.mSubCode = report[3];
    progress.mDone = signedByte (report[4]);
    progress.mTotal = signedByte (report[5]);
    return progress;
}

//==============================================================================
HidReport buildDeviceInfo (DeviceModel model, const DeviceInformation& info)
{
    auto report = makeReport (InReport::DeviceInfo);
    report[2] = lowByte (info.mMode);
    std::copy (info.mVersion.begin(), info.mVersion.end(), report.begin() + DeviceInfoVersionByte);
    report[DeviceInfoModelByte] = lowByte (info.mModel);
    // The model argument picks the layout, while info.mModel is just the value sent in byte 7; the
    // two are not compared. Outside the HR family byte 16 stays 0.
    if (isHRFamily (model))
        report[DeviceInfoManagerByte] = lowByte (info.mManagerMode);
    return report;
}

std::optional<DeviceInformation> parseDeviceInfo (DeviceModel model, const HidReport& report)
{
    if (! hasType (report, InReport::DeviceInfo))
        return std::nullopt;

    DeviceInformation info;
    info.mMode = signedByte (report[2]);
    // The four version bytes, 3 to 6, end right before the model byte, so the array's size is part
    // of the layout.
    ProtocolText::readBytes (report, DeviceInfoVersionByte, (int) info.mVersion.size(), info.mVersion.data());
    info.mModel = signedByte (report[DeviceInfoModelByte]);
    // For other models byte 16 is ignored, whatever it holds.
    info.mManagerMode = isHRFamily (model) ? report[DeviceInfoManagerByte] : 0;
    return info;
}

//==============================================================================
HidReport buildNoOp() { return makeReport (InReport::NoOp); }
