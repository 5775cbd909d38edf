/*
 * Finds, identifies and loads firmware files. Pello and Orlo files carry model and version in
 * masked header bytes; HR-310 and KS-640 firmware comes in two parts, with model and version in
 * the file name. choose picks the newest usable firmware in a folder by headers, names and sizes.
 * readForSending loads one file whole and checks the bytes it has read, so a file changed since it
 * was chosen is judged again.
 */
#include "FirmwareFiles.h"
#include "FolderListing.h"
#include "LeadingNumber.h"
#include "UserFileStream.h"

namespace
{
constexpr int PelloHeaderBytes = 6;
constexpr int PelloModelByte = 1;
constexpr int PelloMajorByte = 4;
constexpr int PelloMinorByte = 5;

bool isAtLeast (const FirmwareVersion& candidate, const FirmwareVersion& best)
{
    // The major decides first, then the minor as a whole number: 1.10 beats 1.9. An equal version
    // passes too, so of two equal files the one listed later wins, and a file that reads as 0.0
    // can still be chosen.
    return candidate.mMajor > best.mMajor || (candidate.mMajor == best.mMajor && candidate.mMinor >= best.mMinor);
}
} // namespace

juce::String FirmwareVersion::toString() const
{
    // The minor fills two decimals: major 1 and minor 5 give "1.05".
    return juce::String (mMajor + mMinor / 100.0, 2);
}

std::optional<FirmwareFiles::PelloHeader> FirmwareFiles::readPelloHeader (const juce::File& file)
{
    const auto contents = UserFileStream::readStart (file, PelloHeaderBytes, MaxFirmwareFileSize);
    if (! contents.isOk())
        return std::nullopt;

    // Zero filled, so bytes that a shorter file lacks have a defined value when the mask is
    // applied; choose checks the size separately.
    juce::uint8 header[PelloHeaderBytes] {};
    contents.mData.copyTo (header, 0, contents.mData.getSize());

    PelloHeader result;
    result.mModel = header[PelloModelByte] ^ FirmwareHeaderMask;
    result.mVersion.mMajor = header[PelloMajorByte] ^ FirmwareHeaderMask;
    result.mVersion.mMinor = header[PelloMinorByte] ^ FirmwareHeaderMask;
    return result;
}

juce::String FirmwareFiles::partAPrefix (DeviceModel model)
{
    if (model == DeviceModel::HR310)
        return "Corvane_HR310_v";
    if (model == DeviceModel::KS640)
        return "Corvane_KS640_v";
    // Every name starts with an empty prefix, so callers test isHRFamily before they compare.
    return {};
}

FirmwareVersion FirmwareFiles::versionFromPartAName (const juce::String& name)
{
    constexpr int prefixLength = 15;

    // Text without a leading number counts as 0, so a name without the underscore after the
    // major reads as 0.0; a number too large for an int saturates.
    const int lastUnderscore = name.lastIndexOfChar ('_');
    if (lastUnderscore < prefixLength)
        return {};

    // "Corvane_HR310_v2_15" has its last underscore at index 16: the "2" before it is the major,
    // the "15" after it the minor.
    return { leadingNumber (name.substring (prefixLength, lastUnderscore)),
             leadingNumber (name.substring (lastUnderscore + 1)) };
}

bool FirmwareFiles::hasSendableSize (const juce::File& file, DeviceModel model)
{
    if (! UserFileStream::isRegularFile (file))
        return false;

    const auto size = file.getSize();
    // A part for the HR-310 or KS-640 only has to hold one byte.
    return size <= MaxFirmwareFileSize && size >= (isPelloFamily (model) ? PelloFirmwareMinimumSize : 1);
}

std::optional<FirmwareChoice> FirmwareFiles::choose (const juce::File& folder, DeviceModel model, juce::int64 minimumPelloSize)
{
    std::optional<FirmwareChoice> choice;
    FirmwareVersion best;

    auto consider = [&] (const juce::File& file, const juce::File& fileB, FirmwareVersion version)
    {
        if (! isAtLeast (version, best))
            return;

        best = version;
        choice = FirmwareChoice { file, fileB, version };
    };

    if (isPelloFamily (model))
    {
        for (auto& file : listFilesWithExtension (folder, ".fwu"))
            if (auto header = readPelloHeader (file);
                header && header->mModel == static_cast<int> (model) && hasSendableSize (file, model) && file.getSize() >= minimumPelloSize)
                consider (file, {}, header->mVersion);
    }
    else if (isHRFamily (model))
    {
        const auto prefix = partAPrefix (model);
        for (auto& file : listFilesWithExtension (folder, ".fwa"))
        {
            const auto name = file.getFileNameWithoutExtension();
            const auto partB = file.withFileExtension (".fwb");
            // A part A counts only with a usable part B of the same name beside it.
            // minimumPelloSize plays no role here.
            if (name.startsWith (prefix) && hasSendableSize (file, model) && hasSendableSize (partB, model))
                consider (file, partB, versionFromPartAName (name));
        }
    }

    // Still without a value when no file fits, and for DeviceModel::None, which enters neither
    // branch.
    return choice;
}

juce::String FirmwareFiles::checkBeforeSending (const juce::File& file, DeviceModel model, const juce::MemoryBlock& contents)
{
    const auto name = file.getFileName();

    if (contents.isEmpty())
        return "The firmware file " + name + " is empty.";

    if (isPelloFamily (model))
    {
        // The length is tested before the model byte is read from the contents.
        if ((int) contents.getSize() < PelloFirmwareMinimumSize)
            return "The firmware file " + name + " is too short.";

        const auto fileModel = static_cast<const juce::uint8*> (contents.getData())[PelloModelByte] ^ FirmwareHeaderMask;
        if (fileModel != static_cast<int> (model))
            return "The firmware file " + name + " is made for another model.";
    }
    else if (isHRFamily (model) && ! file.getFileName().startsWith (partAPrefix (model)))
    {
        // These parts are judged by name alone; a part B passes too, as it shares the prefix of
        // its part A.
        return "The firmware file " + name + " is made for another model.";
    }

    return {};
}

FirmwareFiles::ReadFirmware FirmwareFiles::readForSending (const juce::File& file, DeviceModel model)
{
    const auto name = file.getFileName();
    auto contents = UserFileStream::readWhole (file, MaxFirmwareFileSize);

    // Tested before the general refusal, so that the user is told the size limit.
    if (contents.mRefusal == UserFileStream::Refusal::TooLarge)
        return { nullptr, "The firmware file " + name + " is too large: no firmware is larger than " + juce::File::descriptionOfSizeInBytes (MaxFirmwareFileSize) + "." };
    if (! contents.isOk())
        return { nullptr, "The firmware file " + name + " cannot be read." };

    if (auto reason = checkBeforeSending (file, model, contents.mData); reason.isNotEmpty())
        return { nullptr, reason };

    // The block is moved, not copied. A null pointer comes with a reason, a filled one without.
    return { std::make_shared<juce::MemoryBlock> (std::move (contents.mData)), {} };
}
