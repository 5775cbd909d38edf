// Preset files as PresetBlock::loadFile reads them, whatever their format, then the program's own
// ".prs" file of the result: save, load, save gives the same file.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "data/PresetBlock.h"

namespace
{
void loadAndRoundTrip (const uint8_t* data, size_t size, const char* extension)
{
    const auto input = FuzzEnvironment::inputFile ("preset", extension, data, size);
    const auto folder = input.getParentDirectory();

    PresetBlock block;
    if (! block.loadFile (input))
        return;

    const auto saved = folder.getChildFile ("saved.prs");
    FuzzEnvironment::check (block.saveFile (saved), "a loaded preset saves");

    PresetBlock reloaded;
    FuzzEnvironment::check ((bool) reloaded.loadFile (saved), "a saved preset loads");

    const auto again = folder.getChildFile ("again.prs");
    FuzzEnvironment::check (reloaded.saveFile (again), "a reloaded preset saves");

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
