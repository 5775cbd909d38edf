#pragma once

#include "DeviceModel.h"
#include <atomic>

/** Number of entries of each parameter store. */
constexpr int ParameterStoreSize = 256;

/** The model's transforms on any store. */
namespace ParameterTransforms
{
void store (std::atomic<int>* store, DeviceModel model, int value, int index);
int toDeviceForm (const std::atomic<int>* store, DeviceModel model, int index);
} // namespace ParameterTransforms
