#pragma once

#include "SimulatedDeviceState.h"

/** What a simulated HR-310 holds when it leaves the factory, in device form: switches that the
    device keeps inverted (0 = on), the equaliser packed into its mode row (0 off, 1 guitar,
    2 bass), levels counted from the bottom of their range. Its memory holds guitar and bass
    cabinets of several layouts, one of them flagged, and user impulses with layout codes. */
namespace SimulatedHRStore
{
/** Fills the edit buffer, the presets and the impulse memories of an HR-310 state. */
void fillFactoryContent (SimulatedDeviceState& state);

/** The factory content of preset slot (0..99), in device form. */
std::array<int, 256> factoryPreset (int slot);

constexpr int GuitarCabinetCount = 5;
constexpr int BassCabinetCount = 3;
} // namespace SimulatedHRStore
