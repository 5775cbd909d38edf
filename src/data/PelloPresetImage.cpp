/*
 * Carries a Pello or Orlo preset between a PresetBlock and the device's own order of values, with
 * PelloPresetIdMap linking each value index to a block id. The two build functions read instance 0
 * in whatever layout the block has, while fillFromDevice() writes instance 0 in the current
 * layout.
 */
#include "PelloPresetImage.h"
#include "PresetIdMaps.h"

namespace
{
constexpr int FirstUnsentValue = 8;
constexpr int LastUnsentValue = 12;
constexpr int UnsavedValue = 8;
constexpr juce::juce_wchar NoValueCharacter = 0xFF;

bool isUnsent (int value) { return value >= FirstUnsentValue && value <= LastUnsentValue; }
} // namespace

std::array<int, PelloPresetImage::BlockLength> PelloPresetImage::buildValues (const PresetBlock& block, PresetRowSources* sources)
{
    std::array<int, BlockLength> values {};
    for (int i = 0; i < ValueCount; ++i)
    {
        const int id = PelloPresetIdMap[(size_t) i];
        // Skipped values stay 0 and get no entry in sources.
        if (isUnsent (i) || id < 0)
            continue;

        values[(size_t) i] = (int) block.getValue (0, id);
        if (sources != nullptr)
            sources->push_back ({ i, PresetBlock::getPosition (0, id, block.mLayoutVersion) });
    }

    // setValue() stores this switch inverted and getValue() does not undo that, so it is flipped
    // back here: a device value of 1 is held as 0 and leaves as 1 again.
    values[FrontBackValue] = values[FrontBackValue] == 0 ? 1 : 0;
    return values;
}

std::array<juce::uint8, PelloPresetImage::LongNameLength> PelloPresetImage::buildImpulseName (const PresetBlock& block)
{
    int mode = 0;
    const auto name = block.getInstanceName (0, mode);
    const int simulationMode = (int) block.getValue (0, PelloPresetIdMap[SimulationModeValue]);
    const int length = simulationMode != 0 ? LongNameLength : ShortNameLength;

    std::array<juce::uint8, LongNameLength> bytes {};
    // A block without this instance holds 0xFF (no value) where the name would be.
    for (int i = 0; i < length && i < name.length() && name[i] != NoValueCharacter; ++i)
        bytes[(size_t) i] = (juce::uint8) name[i];
    return bytes;
}

void PelloPresetImage::fillFromDevice (PresetBlock& block, const int* values, const juce::String& impulseName)
{
    block.setNormalisedValue (PresetId::InstanceCount, 1.0f);
    for (int i = 0; i < ValueCount; ++i)
        if (i != UnsavedValue)
            block.setValue (0, PelloPresetIdMap[(size_t) i], (float) values[i]);

    block.setInstanceName (0, values[SimulationModeValue], impulseName);
}
