#pragma once

#include "DeviceModel.h"
#include <atomic>

/** Number of entries of each parameter store. */
constexpr int ParameterStoreSize = 256;

/** The edit buffer of the connected device, by parameter-table row; -1 = no value. */
extern std::atomic<int> gParameters[ParameterStoreSize];
/** The values of a stored preset read back from the device; -1 = no value. */
extern std::atomic<int> gPresetParameters[ParameterStoreSize];
/** The status values the device reports (levels, temperature, version word); -1 = no value. */
extern std::atomic<int> gStatusValues[ParameterStoreSize];

/** Stores a device-form value with the transforms of the model. The reader and the writer
    pass the model they opened the device with, so a reselect never changes the transform of
    a value already on its way. Indices outside the store are ignored. */
void storeParameter (int value, int index, DeviceModel model);
void storePresetParameter (int value, int index, DeviceModel model);

/** The edit-buffer entry turned back into the model's device form (-1 for the rows that have
    none). */
int getDeviceParameter (int index, DeviceModel model);

/** The stored values as they are; -1 outside the store. */
int getRawParameter (int index);
int getRawPresetParameter (int index);

int getStatusValue (int index);
void setStatusValue (int value, int index);

std::atomic<int>* getParameterArray();
std::atomic<int>* getPresetParameterArray();
std::atomic<int>* getStatusArray();

/** Sets every entry of the edit buffer, preset and status stores to -1 through the model's
    store transform, as the writer does when it opens a device: an inverted row then holds 0. */
void clearParameterStoresForOpening (DeviceModel model);

/** The model's transforms on any store. */
namespace ParameterTransforms
{
void store (std::atomic<int>* store, DeviceModel model, int value, int index);
int toDeviceForm (const std::atomic<int>* store, DeviceModel model, int index);
} // namespace ParameterTransforms
