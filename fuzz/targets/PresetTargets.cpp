// Preset files as PresetBlock::loadFile reads them, whatever their format, then the program's own
// ".prs" file of the result: save, load, save gives the same file. And as the pages load them for
// each model: a refused file leaves the block as it was, and a file taken sends only values the
// device takes.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "data/PresetValueCheck.h"

namespace
{
bool sameBytes (const PresetBlock& a, const PresetBlock& b)
{
    for (int position = 0; position < PresetBlockSize; ++position)
        if (a.getByte (position) != b.getByte (position))
            return false;
    return a.mLayoutVersion == b.mLayoutVersion && a.mProduct == b.mProduct;
}

void loadForEachModel (const juce::File& input)
{
    for (const auto model : { DeviceModel::Pello, DeviceModel::HR310, DeviceModel::KS640 })
    {
        auto block = std::make_unique<PresetBlock>();
        block->reset (model, 1, 0);
        const auto before = std::make_unique<PresetBlock> (*block);

        if (loadPresetFileFor (*block, input, model))
            FuzzEnvironment::check (! findValueOutOfRange (*block, model).has_value(), "a preset taken sends only values the device takes");
        else
            FuzzEnvironment::check (sameBytes (*block, *before), "a refused preset leaves the block as it was");
    }
}

void loadAndRoundTrip (const uint8_t* data, size_t size, const char* extension)
{
    const auto input = FuzzEnvironment::inputFile ("preset", extension, data, size);
    const auto folder = input.getParentDirectory();
    loadForEachModel (input);

    PresetBlock block;
    if (! block.loadFile (input))
        return;

    const auto saved = folder.getChildFile ("saved.prs");
    FuzzEnvironment::check (FuzzEnvironment::writeWhole (FileWrite::ofText (saved, block.toFileText())), "a loaded preset saves");

    PresetBlock reloaded;
    FuzzEnvironment::check ((bool) reloaded.loadFile (saved), "a saved preset loads");

    const auto again = folder.getChildFile ("again.prs");
    FuzzEnvironment::check (FuzzEnvironment::writeWhole (FileWrite::ofText (again, reloaded.toFileText())), "a reloaded preset saves");

    juce::MemoryBlock first, second;
    FuzzEnvironment::check (saved.loadFileAsData (first) && again.loadFileAsData (second), "saved presets read back");
    FuzzEnvironment::check (first == second, "save, load, save gives the same file");
}
} // namespace

void FuzzTargets::presetFile (const uint8_t* data, size_t size)
{
    loadAndRoundTrip (data, size, ".prs");
}

void FuzzTargets::presetHR310 (const uint8_t* data, size_t size)
{
    loadAndRoundTrip (data, size, ".preset");
}

void FuzzTargets::presetKS640 (const uint8_t* data, size_t size)
{
    loadAndRoundTrip (data, size, ".pks");
}
