#pragma once

#include "DeviceModel.h"
#include <juce_core/juce_core.h>
#include <memory>
#include <optional>

/** The one-byte mask combined by exclusive or with the model and version bytes of a ".fwu". */
constexpr juce::uint8 FirmwareHeaderMask = 0x5A;

/** Bytes of a ".fwu" file that the transfer header carries: a shorter file cannot be sent. */
constexpr int PelloFirmwareMinimumSize = 19;

/** Far above any firmware image a device of any model takes (a ".fwu", or either part): a
    larger file is refused by its size, unread. */
constexpr juce::int64 MaxFirmwareFileSize = 8 * 1024 * 1024;

/** A firmware version, major and minor. */
struct FirmwareVersion
{
    int mMajor = 0;
    int mMinor = 0;

    /** Shown as major + minor / 100 with two decimals: 2 and 5 show as "2.05". */
    juce::String toString() const;
    bool operator== (const FirmwareVersion& other) const { return mMajor == other.mMajor && mMinor == other.mMinor; }
};

/** The firmware the update page offers: a ".fwu" file, or a ".fwa" part A with its part B. */
struct FirmwareChoice
{
    juce::File mFile;
    juce::File mFileB; // HR-310 and KS-640 only
    FirmwareVersion mVersion;
};

namespace FirmwareFiles
{
/** Model and version from the masked header of a ".fwu"; missing bytes read as 0 before
        unmasking. Empty when the file cannot be opened or is larger than any firmware. */
struct PelloHeader
{
    int mModel = 0;
    FirmwareVersion mVersion;
};
std::optional<PelloHeader> readPelloHeader (const juce::File& file);

/** The model prefix of an HR-310 or KS-640 part A name ("Corvane_HR310_v"), or empty. */
juce::String partAPrefix (DeviceModel model);

/** The version in a part A name without extension, after the model's prefix. */
FirmwareVersion versionFromPartAName (const juce::String& nameWithoutExtension);

/** Whether the file could be sent as far as its length tells, which is all the choice looks
        at besides the header: a regular file (links followed) no larger than any firmware, and
        for a ".fwu" at least the transfer header's bytes; nothing is read. */
bool hasSendableSize (const juce::File& file, DeviceModel model);

/** The newest firmware for the model in the folder (not its subfolders): among equal
        versions the one listed last. Files that cannot be sent by their size are left out (and
        ".fwu" files shorter than minimumPelloSize), so the update checks and the firmware page
        choose by the same rule. Empty when there is none. */
std::optional<FirmwareChoice> choose (const juce::File& folder, DeviceModel model, juce::int64 minimumPelloSize = 0);

/** A file fit to send to the model, or the reason it is not ("" when it is). */
juce::String checkBeforeSending (const juce::File& file, DeviceModel model, const juce::MemoryBlock& contents);

/** The bytes of a firmware file for the model, checked before sending; a file larger than any
        firmware is refused by its size before a byte is read. */
struct ReadFirmware
{
    std::shared_ptr<juce::MemoryBlock> mData; // null when refused
    juce::String mFailure;
};
ReadFirmware readForSending (const juce::File& file, DeviceModel model);
} // namespace FirmwareFiles
