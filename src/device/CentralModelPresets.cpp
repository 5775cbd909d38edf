// The central model's preset transfers: the byte work lives in data/, this feeds it the
// stores and lists and queues the results.
#include "CentralModel.h"
#include "DeviceWriter.h"
#include "ParameterStores.h"
#include "data/PelloPresetImage.h"
#include "protocol/DeviceProtocol.h"

namespace
{
constexpr int KS640RoutingRow = 84;
}

// Both lists are taken under one hold of mLock, so they belong to the same moment. The lock is a
// plain std::mutex, so the calling thread must not already hold it.
DeviceMemoryLists CentralModel::getDeviceMemoryLists() const
{
    DeviceMemoryLists lists;
    std::lock_guard<std::mutex> lock (mLock);
    lists.mImpulseSlots = mImpulseSlots;
    lists.mUserBanks = mUserBanks;
    return lists;
}

void CentralModel::fillPresetFrom (const std::atomic<int>* store, PresetBlock& block) const
{
    // Loaded once, so the major and minor numbers come from the same report even if the version
    // changes meanwhile.
    const auto version = mDeviceVersion.load();
    fillPresetBlock (block, { store, mDeviceModel.load() }, getDeviceMemoryLists(), version.getFirmwareMajor(), version.getFirmwareMinor());
}

void CentralModel::fillPresetFromCurrentParameters (PresetBlock& block) const
{
    fillPresetFrom (getParameterArray(), block);
}

void CentralModel::fillPresetFromReceivedParameters (PresetBlock& block) const
{
    fillPresetFrom (getPresetParameterArray(), block);
}

// The image is a local that ends with this call, so the writer must not keep the bare pointer
// beyond it. Name and parameters are queued separately for the same slot, the name first.
void CentralModel::sendPresetToHR310 (const PresetBlock& block, const juce::String& presetName, int slot, DeviceWriter& writer) const
{
    const auto image = buildHR310Image (block);
    writer.queuePresetName (slot, presetName);
    writer.queueParameterBlock (slot, image.data());
}

// Queues three things in a fixed order: the routing value as a single parameter, then the slot's
// name, then the blocks of both channels. The routing parameter carries no slot, unlike the two
// calls after it.
void CentralModel::sendPresetToKS640 (const PresetBlock& block, const juce::String& presetName, int slot, DeviceWriter& writer) const
{
    const auto images = buildKS640Images (block);
    writer.queueParameter (KS640RoutingRow, getKS640Routing (block));
    writer.queuePresetName (slot, presetName);
    writer.queueKS640Blocks (slot, images.mChannelA.data(), images.mChannelB.data());
}

void CentralModel::sendPelloImpulseName (const PresetBlock& block, DeviceWriter& writer) const
{
    const auto name = PelloPresetImage::buildImpulseName (block);
    // Byte 0 of the command is its code and the name follows from byte 1, so the name may have at
    // most LongNameLength bytes. The command keeps its full length: bytes a shorter name does not
    // reach stay zero.
    std::array<juce::uint8, 1 + PelloPresetImage::LongNameLength> command { (juce::uint8) DeviceCommand::PresetImpulseName };
    std::copy (name.begin(), name.end(), command.begin() + 1);
    writer.queueCommand (command.data(), (int) command.size());
}

void CentralModel::resetPresetBlock (PresetBlock& block) const
{
    // Read once, so both version bytes below are decided by the same model.
    const auto model = mDeviceModel.load();
    const auto version = mDeviceVersion.load();
    // A block for no device keeps the version bytes unreported.
    block.reset (model,
                 model != DeviceModel::None ? version.getFirmwareMajor() : DeviceVersion::NotReported,
                 model != DeviceModel::None ? version.getFirmwareMinor() : DeviceVersion::NotReported);
}

// Overwrites mPresetBlock with the current parameters. The text is built from it before the
// flusher gets the job, so later changes to the block do not reach this file.
void CentralModel::saveCurrentPresetFile (const juce::File& file, FileFlusher::Written written)
{
    fillPresetFromCurrentParameters (mPresetBlock);
    mFileFlusher->write (FileWrite::ofText (file, mPresetBlock.toFileText()), std::move (written));
}
