#include "PresetValueCheck.h"
#include "ModelProfile.h"
#include "ParameterBlockMap.h"
#include "ParameterImages.h"
#include "PelloPresetImage.h"
#include <vector>

namespace
{
/** A value as the transfer sends it, with the table row it goes to. */
struct SentValue
{
    int mRow;
    int mValue;
};

constexpr int PercentDeviceMaximum = 127; // a percentage travels as a device value 0..127

// The HR-310's rows of side A's and side B's cabinet and microphone.
constexpr int HR310FirstSideARow = 1, HR310LastSideARow = 9;
constexpr int HR310FirstSideBRow = 40, HR310LastSideBRow = 48;

// The KS-640's routing, sent before the channels, and its right output level, which is a
// balance (a percentage) under the routing that makes it one.
constexpr int KS640RoutingRow = 84;
constexpr int KS640RightOutputRow = 36;
constexpr int KS640BalanceRouting = 2;

std::vector<SentValue> pelloValues (const PresetBlock& block)
{
    // The cabinet and wave values go as 0, which their rows take: the block names its impulse.
    const auto values = PelloPresetImage::buildValues (block);
    std::vector<SentValue> sent;
    for (int row = 0; row < PelloPresetImage::ValueCount; ++row)
        sent.push_back ({ row, values[(size_t) row] });
    return sent;
}

std::vector<SentValue> hr310Values (const PresetBlock& block)
{
    const auto image = buildHR310Image (block);
    std::vector<SentValue> sent;
    for (int position = ImageNameLength; position < HR310ImageSize - ImageNameLength; ++position)
        if (const int row = mapHR310BlockPosition (position); row > 0)
            sent.push_back ({ row, image[(size_t) position] });
    return sent;
}

std::vector<SentValue> ks640Values (const PresetBlock& block)
{
    const auto images = buildKS640Images (block);
    std::vector<SentValue> sent { { KS640RoutingRow, getKS640Routing (block) } };
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& image = channel == 0 ? images.mChannelA : images.mChannelB;
        for (int position = ImageNameLength; position < KS640ImageSize; ++position)
            if (const int row = mapKS640BlockPosition (position); row > 0)
                sent.push_back ({ row + channel * KS640ChannelRows, image[(size_t) position] });
    }
    return sent;
}

std::vector<SentValue> sentValues (const PresetBlock& block, DeviceModel model)
{
    switch (model)
    {
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            return pelloValues (block);
        case DeviceModel::HR310:
            return hr310Values (block);
        case DeviceModel::KS640:
            return ks640Values (block);
        case DeviceModel::None:
            break;
    }
    return {};
}

/** The largest device value of a row: the row's span, or 127 for a percentage. */
int deviceMaximum (DeviceModel model, int row, int routing)
{
    const auto& entry = getModelProfile (model).mParameters.row (row);
    const bool balance = model == DeviceModel::KS640 && row % KS640ChannelRows == KS640RightOutputRow
                         && row < 2 * KS640ChannelRows && routing == KS640BalanceRouting;
    if (balance || juce::String (entry.mUnit) == "%")
        return PercentDeviceMaximum;
    return juce::roundToInt (entry.mMaximum - entry.mMinimum);
}

/** The side or channel a row belongs to, where the model has two. */
juce::String partOf (DeviceModel model, int row)
{
    if (model == DeviceModel::HR310)
    {
        if (row >= HR310FirstSideARow && row <= HR310LastSideARow)
            return "side A";
        if (row >= HR310FirstSideBRow && row <= HR310LastSideBRow)
            return "side B";
    }
    if (model == DeviceModel::KS640 && row < 2 * KS640ChannelRows)
        return row < KS640ChannelRows ? "channel A" : "channel B";
    return {};
}
} // namespace

juce::String PresetValueProblem::describe() const
{
    const auto part = mPart.isEmpty() ? juce::String() : " (" + mPart + ")";
    return "Row " + juce::String (mRow) + " \"" + mRowName + "\"" + part + " holds " + juce::String (mValue) + ", outside "
           + juce::String (mMinimum) + " to " + juce::String (mMaximum) + ".";
}

std::optional<PresetValueProblem> findValueOutOfRange (const PresetBlock& block, DeviceModel model)
{
    const auto sent = sentValues (block, model);
    const int routing = model == DeviceModel::KS640 ? getKS640Routing (block) : -1;

    for (const auto& value : sent)
    {
        const int maximum = deviceMaximum (model, value.mRow, routing);
        if (value.mValue < 0 || value.mValue > maximum)
            return PresetValueProblem { value.mRow,
                                        getModelProfile (model).mParameters.row (value.mRow).mName,
                                        partOf (model, value.mRow),
                                        value.mValue,
                                        0,
                                        maximum };
    }
    return std::nullopt;
}

PresetLoadResult loadPresetFileFor (PresetBlock& block, const juce::File& file, DeviceModel model)
{
    auto result = block.loadFile (file);
    if (! result)
        return result;

    if (const auto problem = findValueOutOfRange (block, model))
        return { false, "Cannot load file: " + file.getFullPathName() + "\n" + problem->describe() };
    return result;
}
