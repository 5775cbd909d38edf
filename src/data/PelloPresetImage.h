#pragma once

#include "PresetBlock.h"
#include "PresetRowSource.h"
#include <array>

/** A Pello or Orlo preset between a PresetBlock and the device's reports: the 25 values of its
    parameter block, the command that names its impulse, and the block filled from a preset the
    device sent back. */
namespace PelloPresetImage
{
constexpr int ValueCount = 25;
/** The writer's parameter block takes this many values; the device reads the first 25. */
constexpr int BlockLength = 70;
constexpr int LongNameLength = 58; // with a user impulse (simulation mode not 0)
constexpr int ShortNameLength = 10; // with a cabinet
constexpr int SimulationModeValue = 7;
constexpr int FrontBackValue = 16;

/** The block's values for the device: 8..12 left at 0, the front/back switch the device's way
    round, the rest 0. sources, when given, receives the byte each value comes from. */
std::array<int, BlockLength> buildValues (const PresetBlock& block, PresetRowSources* sources = nullptr);

/** The name the impulse-name command carries: 58 or 10 bytes by the simulation mode, zero
    padded to 58. */
std::array<juce::uint8, LongNameLength> buildImpulseName (const PresetBlock& block);

/** Fills a block, reset for the device, with the preset the device sent: its values (8 left
    out), one instance, and the impulse name with the simulation mode of value 7. */
void fillFromDevice (PresetBlock& block, const int* values, const juce::String& impulseName);
} // namespace PelloPresetImage
