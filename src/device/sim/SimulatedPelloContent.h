#pragma once

#include "SimulatedDeviceState.h"

/** What a simulated Pello or Orlo holds when it leaves the factory, so that its editor page has
    something real to show:
    - 32 cabinet slots: guitar and bass cabinets of every layout (one with a code past the
      table), named, a few flagged, the last slots empty;
    - four user banks of 128 records with names of up to 58 characters: bank 1 well filled,
      bank 2 with gaps, bank 3 sparse (with a nameless record), bank 4 empty;
    - an edit buffer and 100 presets with sane values for every row, each preset different:
      factory or user-bank cabinets, every power amp and microphone, equaliser settings. */
namespace SimulatedPelloContent
{
void fill (SimulatedDeviceState& state);

/** The 25 values of preset slot 0..99, in device form. */
std::array<int, 25> presetValues (int slot);

/** The name of cabinet slot 0..31 ("" for an empty slot). */
juce::String cabinetName (int slot);
} // namespace SimulatedPelloContent
