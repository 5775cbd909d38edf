#pragma once

#include "data/ParameterTransforms.h"
#include <atomic>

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

/** Stores a received HR-310 or KS-640 block part into the edit buffer (target 100) or the
    preset store (any other target), with the store transforms. The KS-640 part is its channel,
    0 or 1; another part is ignored. */
void applyParameterBlock (DeviceModel model, int part, const int* values, int target);
