#pragma once

#include "SimulatedDeviceState.h"
#include "device/protocol/DeviceProtocol.h"
#include <vector>

/** What a simulated device sends, built from its state: the reports of its device
    information, names, lists, parameter blocks, parameter changes and status.

    A simulated device keeps its edit buffer and presets in device form, by pending number (the
    row, with the HR-310 rows above 50 plus 77 and the KS-640 rows above 81 plus 46), which is
    the wire number on every model but the KS-640, whose two channels share wire numbers.
*/
namespace SimulatedDeviceReports
{
/** The rows a device of the model holds: its parameters, set-up and preset-selection values.
    Unused rows and the on/off halves of the HR-310 and KS-640 split values (which the device
    keeps inside their value rows) are left out. */
std::vector<int> deviceRows (DeviceModel model);

/** The rows a preset holds (its edit-buffer part): Pello/Orlo 0..24, HR-310 and KS-640 the
    rows of their parameter blocks. */
std::vector<int> presetRows (DeviceModel model);

/** The device rows that no parameter block carries (sent one by one in a dump). */
std::vector<int> rowsOutsideBlocks (DeviceModel model);

/** The device-form value of a row in a table kept by pending number (0 outside it). */
int valueOfRow (DeviceModel model, const std::array<int, 256>& values, int row);
void setValueOfRow (DeviceModel model, std::array<int, 256>& values, int row, int value);

HidReport deviceInfo (const SimulatedDeviceState& state);
HidReport parameterChange (DeviceModel model, int row, int value);
std::vector<HidReport> parameterChanges (const SimulatedDeviceState& state, const std::vector<int>& rows);

/** Names of slots 0..99, slot 99 last. */
std::vector<HidReport> presetNames (const SimulatedDeviceState& state);

/** Pello/Orlo: a stored preset's 25 values. HR-310: parts 0 and 1. KS-640: channels A and B.
    The HR-310 and KS-640 blocks open with the name of the cabinet the values select. */
std::vector<HidReport> parameterBlocks (const SimulatedDeviceState& state, const std::array<int, 256>& values, int target);

/** Pello/Orlo list of one bank (0..4): its count, then every entry (cabinet slots in two
    parts when present). */
std::vector<HidReport> pelloList (const SimulatedDeviceState& state, int bank);

/** HR-310/KS-640 list: the count of present slots, then their entries (0..49 cabinets, 50..99
    user slots). */
std::vector<HidReport> hrList (const SimulatedDeviceState& state);

/** The status report: levels that move with phase, and on the HR-310 and KS-640 the firmware
    version word. */
HidReport status (const SimulatedDeviceState& state, int phase);
} // namespace SimulatedDeviceReports
