/*
 * Turns a preset block into the row values a device of the given model takes, and records which
 * block byte each row is read from. The model picks a builder, which hands mSources to the image
 * code to fill and then walks the finished image, turning positions into rows. Values and sources
 * are separate lists, so a row can have a value without a source; valuesFromBlock relies on that.
 */
#include "PresetTransferValues.h"
#include "ParameterBlockMap.h"
#include "ParameterImages.h"
#include "PelloPresetImage.h"
#include <algorithm>

namespace
{
// The KS-640's routing, sent before the channels.
constexpr int KS640RoutingRow = 84;

PresetTransferValues pelloTransfer (const PresetBlock& block)
{
    PresetTransferValues transfer;
    const auto values = PelloPresetImage::buildValues (block, &transfer.mSources);
    for (int row = 0; row < PelloPresetImage::ValueCount; ++row)
        transfer.mValues.push_back ({ row, values[(size_t) row] });
    return transfer;
}

PresetTransferValues hr310Transfer (const PresetBlock& block)
{
    PresetTransferValues transfer;
    const auto image = buildHR310Image (block, &transfer.mSources);
    // The name areas at both ends of the image are passed over, as are positions that map to no
    // row above 0.
    for (int position = ImageNameLength; position < HR310ImageSize - ImageNameLength; ++position)
        if (const int row = mapHR310BlockPosition (position); row > 0)
            transfer.mValues.push_back ({ row, image[(size_t) position] });
    return transfer;
}

PresetTransferValues ks640Transfer (const PresetBlock& block)
{
    // The routing is read where getKS640Routing reads it.
    PresetTransferValues transfer;
    // Added before the images are built, so the routing comes first in the sources too; the range
    // check reports the first bad source it meets.
    transfer.mSources.push_back ({ KS640RoutingRow, PresetBlock::getPosition (0, PresetId::Routing, block.mLayoutVersion) });
    const auto images = buildKS640Images (block, &transfer.mSources);

    transfer.mValues.push_back ({ KS640RoutingRow, getKS640Routing (block) });
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& image = channel == 0 ? images.mChannelA : images.mChannelB;
        for (int position = ImageNameLength; position < KS640ImageSize; ++position)
            if (const int row = mapKS640BlockPosition (position); row > 0)
                transfer.mValues.push_back ({ row + channel * KS640ChannelRows, image[(size_t) position] });
    }
    return transfer;
}
} // namespace

// Keeps the sending order, and gives a value once even if several bytes feed its row.
std::vector<PresetSentValue> PresetTransferValues::valuesFromBlock() const
{
    // A row no byte is read for is one the transfer fills itself: an impulse's slot.
    std::vector<PresetSentValue> fromBlock;
    for (const auto& value : mValues)
        if (std::any_of (mSources.begin(), mSources.end(), [row = value.mRow] (const PresetRowSource& source)
                         { return source.mRow == row; }))
            fromBlock.push_back (value);
    return fromBlock;
}

PresetTransferValues getPresetTransferValues (const PresetBlock& block, DeviceModel model)
{
    switch (model)
    {
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            return pelloTransfer (block);
        case DeviceModel::HR310:
            return hr310Transfer (block);
        case DeviceModel::KS640:
            return ks640Transfer (block);
        case DeviceModel::None:
            break;
    }
    return {};
}
