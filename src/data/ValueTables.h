#pragma once

#include <array>

constexpr int DeviceValueCount = 128;
constexpr int PercentCount = 101;

/** Device value 0..127 -> the percentage shown for it. */
extern const std::array<double, DeviceValueCount> DeviceValueToPercent;
/** Percentage 0..100 -> the device value sent for it. */
extern const std::array<double, PercentCount> PercentToDeviceValue;

/** Display curves, device value 0..127 -> shown physical value; each increases strictly. */
extern const std::array<double, DeviceValueCount> CompAttackCurve; // ms, 0.1..200
extern const std::array<double, DeviceValueCount> LowCutFreqCurve; // Hz or ms, 10..500
extern const std::array<double, DeviceValueCount> CompRatioCurve; // :1 or kHz, 1..20

/** Table lookups for values from outside: the index is clamped to the table. */
int deviceValueToPercent (int deviceValue);
int percentToDeviceValue (int percent);
double curveValue (const std::array<double, DeviceValueCount>& curve, int deviceValue);
