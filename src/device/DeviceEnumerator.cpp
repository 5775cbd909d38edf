#include "DeviceEnumerator.h"
#include "CentralModel.h"
#include "QuitFlag.h"
#include <mutex>

namespace
{
std::mutex gInstanceLock;
std::unique_ptr<DeviceEnumerator> gInstance;

// Held for a whole pass, so two passes never interleave their publications.
std::mutex gPassLock;

struct ProductPrefix
{
    const char* mPrefix;
    DeviceModel mModel;
};

// Tested in this order; both spellings of the HR-310 and KS-640 exist in the field.
constexpr ProductPrefix ProductPrefixes[] = {
    { "Corvane Orlo", DeviceModel::Orlo },
    { "Corvane HR-310", DeviceModel::HR310 },
    { "Corvane HR310", DeviceModel::HR310 },
    { "Corvane KS-640", DeviceModel::KS640 },
    { "Corvane KS640", DeviceModel::KS640 },
    { "Corvane Pello", DeviceModel::Pello },
};

constexpr const char* AcceptedManufacturers[] = { "Ambrel", "Ambrel Audio Engineering" };

bool isOurManufacturer (const juce::String& manufacturer)
{
    for (auto* accepted : AcceptedManufacturers)
        if (manufacturer == accepted)
            return true;

    return false;
}
} // namespace

DeviceEnumerator::~DeviceEnumerator()
{
    waitForPass();
}

DeviceEnumerator* DeviceEnumerator::getInstance()
{
    std::lock_guard<std::mutex> lock (gInstanceLock);
    if (gInstance == nullptr)
        gInstance = create();

    return gInstance.get();
}

void DeviceEnumerator::deleteInstance()
{
    std::unique_ptr<DeviceEnumerator> instance;
    {
        std::lock_guard<std::mutex> lock (gInstanceLock);
        instance = std::move (gInstance);
    }
}

std::unique_ptr<DeviceEnumerator> DeviceEnumerator::create()
{
    return std::make_unique<DeviceEnumerator>();
}

void DeviceEnumerator::runFreshPass()
{
    auto list = create();
    if (list->startPass())
        list->waitForPass();
}

DeviceModel DeviceEnumerator::modelFromProduct (const juce::String& product)
{
    for (const auto& prefix : ProductPrefixes)
        if (product.startsWith (prefix.mPrefix))
            return prefix.mModel;

    return DeviceModel::None;
}

std::vector<DeviceEntry> DeviceEnumerator::makeDeviceTable (const std::vector<HidDeviceInfo>& devices)
{
    std::vector<DeviceEntry> table;

    for (const auto& device : devices)
    {
        if ((int) table.size() >= MaxDevices)
            break;

        if (device.mVendorId != CorvaneVendorId || device.mProductId != CorvaneProductId)
            continue;

        if (! isOurManufacturer (device.mManufacturer))
            continue;

        // A device without a serial string could never be opened: the threads match on it.
        if (device.mSerial.isEmpty())
            continue;

        const auto model = modelFromProduct (device.mProduct);
        if (model == DeviceModel::None)
            continue;

        DeviceEntry entry;
        entry.mModel = model;
        entry.mSerial = device.mSerial;
        entry.mName = device.mName.isNotEmpty() ? device.mName : device.mSerial;
        table.push_back (entry);
    }

    return table;
}

void DeviceEnumerator::run()
{
    if (! gQuitRequested)
        enumerateDevices();
}

void DeviceEnumerator::enumerateDevices()
{
    std::lock_guard<std::mutex> pass (gPassLock);

    auto table = makeDeviceTable (HidBackend::get()->enumerate());

    if (auto* model = CentralModel::getInstance())
        model->setDevices (std::move (table));
}
