#include "ParameterStores.h"
#include "MainTraitement.h"
#include <algorithm>
#include <array>

std::atomic<int> gParameters[ParameterStoreSize];
std::atomic<int> gPresetParameters[ParameterStoreSize];
std::atomic<int> gStatusValues[ParameterStoreSize];

namespace
{
struct SplitRow
{
    int valueRow;
    int switchRow;
};

constexpr std::array<int, 6> hr310Inverted { 11, 19, 22, 31, 32, 34 };
constexpr std::array<int, 12> ks640Inverted { 1, 17, 25, 28, 37, 38, 42, 58, 66, 69, 78, 79 };
constexpr std::array<SplitRow, 1> hr310Split { { { 13, 50 } } };
constexpr std::array<SplitRow, 2> ks640Split { { { 19, 40 }, { 60, 81 } } };

bool isValidIndex (int index) { return index >= 0 && index < ParameterStoreSize; }

template <typename Table>
bool contains (const Table& table, int index)
{
    return std::find (table.begin(), table.end(), index) != table.end();
}

const SplitRow* findSplitValueRow (DeviceModel model, int index)
{
    auto find = [index] (const auto& table) -> const SplitRow*
    {
        for (auto& row : table)
            if (row.valueRow == index)
                return &row;
        return nullptr;
    };

    if (model == DeviceModel::HR310)
        return find (hr310Split);
    if (model == DeviceModel::KS640)
        return find (ks640Split);
    return nullptr;
}

bool readsBackAsNone (DeviceModel model, int index)
{
    auto inTable = [index] (const auto& table)
    {
        for (auto& row : table)
            if (row.valueRow == index || row.switchRow == index)
                return true;
        return false;
    };

    if (model == DeviceModel::HR310)
        return inTable (hr310Split);
    if (model == DeviceModel::KS640)
        return inTable (ks640Split);
    return false;
}
} // namespace

bool ParameterTransforms::isInvertedRow (DeviceModel model, int index)
{
    if (model == DeviceModel::HR310)
        return contains (hr310Inverted, index);
    if (model == DeviceModel::KS640)
        return contains (ks640Inverted, index);
    return false;
}

void ParameterTransforms::store (std::atomic<int>* store, DeviceModel model, int value, int index)
{
    if (! isValidIndex (index))
        return;

    if (isInvertedRow (model, index))
    {
        store[index] = (value == 0) ? 1 : 0;
        return;
    }

    if (auto* split = findSplitValueRow (model, index))
    {
        if (value == 0)
        {
            store[split->switchRow] = 0;
            store[split->valueRow] = 0;
        }
        else if (value > 0)
        {
            store[split->switchRow] = 1;
            store[split->valueRow] = value - 1;
        }
        else
        {
            store[split->valueRow] = value;
        }
        return;
    }

    store[index] = value;
}

int ParameterTransforms::toDeviceForm (const std::atomic<int>* store, DeviceModel model, int index)
{
    if (! isValidIndex (index))
        return -1;

    if (isInvertedRow (model, index))
        return store[index] == 0 ? 1 : 0;

    // Split rows never compare equal, so a queued value for them is always sent.
    if (readsBackAsNone (model, index))
        return -1;

    return store[index];
}

void storeParameter (int value, int index)
{
    ParameterTransforms::store (gParameters, MainTraitement::getCurrentDeviceModel(), value, index);
}

void storePresetParameter (int value, int index)
{
    ParameterTransforms::store (gPresetParameters, MainTraitement::getCurrentDeviceModel(), value, index);
}

int getDeviceParameter (int index)
{
    return ParameterTransforms::toDeviceForm (gParameters, MainTraitement::getCurrentDeviceModel(), index);
}

int getRawParameter (int index)
{
    return isValidIndex (index) ? gParameters[index].load() : -1;
}

int getRawPresetParameter (int index)
{
    return isValidIndex (index) ? gPresetParameters[index].load() : -1;
}

int getStatusValue (int index)
{
    return isValidIndex (index) ? gStatusValues[index].load() : -1;
}

void setStatusValue (int value, int index)
{
    if (isValidIndex (index))
        gStatusValues[index] = value;
}

std::atomic<int>* getParameterArray() { return gParameters; }
std::atomic<int>* getPresetParameterArray() { return gPresetParameters; }
std::atomic<int>* getStatusArray() { return gStatusValues; }

void clearParameterStoresForOpening()
{
    for (int i = 0; i < ParameterStoreSize; ++i)
    {
        storeParameter (-1, i);
        storePresetParameter (-1, i);
        setStatusValue (-1, i);
    }
}

namespace
{
// The stores start with no value in them.
const bool gStoresStartEmpty = []
{
    for (int i = 0; i < ParameterStoreSize; ++i)
    {
        gParameters[i] = -1;
        gPresetParameters[i] = -1;
        gStatusValues[i] = -1;
    }
    return true;
}();
} // namespace
