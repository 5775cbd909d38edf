#include "PresetValueCheck.h"
#include "ModelProfile.h"
#include "ParameterBlockMap.h"
#include "ParameterImages.h"
#include "PresetTransferValues.h"
#include <algorithm>

namespace
{
constexpr int PercentDeviceMaximum = 127; // a percentage travels as a device value 0..127

// What a byte holds as a signed number, for a number that no row receives.
constexpr int ByteMinimum = std::numeric_limits<juce::int8>::min();
constexpr int ByteMaximum = std::numeric_limits<juce::int8>::max();

// The HR-310's rows of side A's and side B's cabinet and microphone.
constexpr int HR310FirstSideARow = 1, HR310LastSideARow = 9;
constexpr int HR310FirstSideBRow = 40, HR310LastSideBRow = 48;

// The KS-640's right output level, which is a balance (a percentage) under the routing that
// makes it one.
constexpr int KS640RightOutputRow = 36;
constexpr int KS640BalanceRouting = 2;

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

/** The largest value of the byte a row is read from: the row's device maximum, but one less
    for a mode that the device takes packed with its switch (0 off, else mode + 1). */
int byteMaximum (DeviceModel model, int row, int routing)
{
    const int maximum = deviceMaximum (model, row, routing);
    return getModelProfile (model).findSplitValueRow (row) != nullptr ? maximum - 1 : maximum;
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

PresetValueProblem rowProblem (DeviceModel model, int row, juce::int64 value, int maximum)
{
    PresetValueProblem problem;
    problem.mRow = row;
    problem.mRowName = getModelProfile (model).mParameters.row (row).mName;
    problem.mPart = partOf (model, row);
    problem.mValue = value;
    problem.mMaximum = maximum;
    return problem;
}

/** The byte a row is read from, as the file stated it; a byte the file left out is judged as
    the block holds it. Nothing when it has no value (the row's default goes) or fits. */
std::optional<PresetValueProblem> checkSource (const PresetBlock& block, DeviceModel model, int routing, const PresetFileValues& stated, const PresetRowSource& source)
{
    using Meaning = PresetFileValues::Meaning;

    int maximum = byteMaximum (model, source.mRow, routing);
    juce::int64 number = 0;

    if (const auto* entry = stated.find (source.mPosition))
    {
        if (entry->mMeaning == Meaning::NoValue || entry->mMeaning == Meaning::PartOfEqualiser)
            return std::nullopt;
        if (entry->mMeaning == Meaning::Equaliser)
            ++maximum; // the switch comes with it
        number = entry->mNumber;
    }
    else
    {
        number = (juce::int8) block.getByte (source.mPosition);
        if (number == -1)
            return std::nullopt;
    }

    if (number < 0 || number > maximum)
        return rowProblem (model, source.mRow, number, maximum);
    return std::nullopt;
}

/** The first number of the file that its byte cannot hold, leaving out the bytes some row is
    read from; with headerOnly, of the header alone. */
std::optional<PresetValueProblem> findNumberNotHeld (const PresetFileValues& stated, const PresetRowSources& sources, bool headerOnly)
{
    for (const auto& [position, entry] : stated.getAll())
    {
        if (entry.mHeld || (headerOnly && entry.mInstance >= 0))
            continue;

        const auto read = std::find_if (sources.begin(), sources.end(), [position = position] (const PresetRowSource& source)
                                        { return source.mPosition == position; });
        if (read != sources.end())
            continue;

        PresetValueProblem problem;
        problem.mKey = entry.mKey;
        problem.mInstance = entry.mInstance;
        problem.mValue = entry.mNumber;
        problem.mMinimum = ByteMinimum;
        problem.mMaximum = ByteMaximum;
        return problem;
    }
    return std::nullopt;
}
} // namespace

juce::String PresetValueProblem::describe() const
{
    const auto range = " holds " + juce::String (mValue) + ", outside " + juce::String (mMinimum) + " to " + juce::String (mMaximum) + ".";

    if (mRow < 0)
        return "Key \"" + mKey + "\"" + (mInstance >= 0 ? " of instance " + juce::String (mInstance) : juce::String()) + range;

    const auto part = mPart.isEmpty() ? juce::String() : " (" + mPart + ")";
    return "Row " + juce::String (mRow) + " \"" + mRowName + "\"" + part + range;
}

std::optional<PresetValueProblem> findValueOutOfRange (const PresetBlock& block, DeviceModel model, const PresetFileValues& stated)
{
    const auto transfer = getPresetTransferValues (block, model);
    const int routing = model == DeviceModel::KS640 ? getKS640Routing (block) : -1;

    // A header number the block cut decides how the rest is read: the layout, the instances.
    if (auto problem = findNumberNotHeld (stated, transfer.mSources, true))
        return problem;

    for (const auto& source : transfer.mSources)
        if (auto problem = checkSource (block, model, routing, stated, source))
            return problem;

    // What the transfer builds from them: the defaults, the switch packed with its mode.
    for (const auto& value : transfer.mValues)
    {
        const int maximum = deviceMaximum (model, value.mRow, routing);
        if (value.mValue < 0 || value.mValue > maximum)
            return rowProblem (model, value.mRow, value.mValue, maximum);
    }

    return findNumberNotHeld (stated, transfer.mSources, false);
}

PresetLoadResult loadPresetFileFor (PresetBlock& block, const juce::File& file, DeviceModel model)
{
    // Read into a copy, so that nothing of a refused file stays in the block to be sent later
    // with a file that leaves some keys out.
    auto read = std::make_unique<PresetBlock> (block);
    PresetFileValues stated;

    auto result = read->loadFile (file, stated);
    if (! result)
        return result;

    if (const auto problem = findValueOutOfRange (*read, model, stated))
        return { false, "Cannot load file: " + file.getFullPathName() + "\n" + problem->describe() };

    block = *read;
    return result;
}
