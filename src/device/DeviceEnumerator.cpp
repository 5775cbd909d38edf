/*
 * Turns the HID layer's device list into the program's device table and publishes it to the
 * central model. The supervisor reuses one shared object, while a fresh pass gets its own, kept in
 * a list until its thread has ended. A fresh pass also sends its table to a callback on the
 * message thread. One lock guards the objects and another keeps passes from overlapping.
 */
#include "DeviceEnumerator.h"
#include "CentralModel.h"
#include "QuitFlag.h"
#include "ThreadEnds.h"
#include <juce_events/juce_events.h>
#include <mutex>

namespace
{
using Passes = std::vector<std::unique_ptr<DeviceEnumerator>>;

// Guards the supervisor's object and the fresh ones, which live until their pass has ended.
std::mutex gInstanceLock;
std::unique_ptr<DeviceEnumerator> gInstance;
// Raised before a fresh pass starts and lowered after its callback has run, so zero means no
// callback is outstanding.
std::atomic<int> gFreshPassesUnderWay { 0 };

// Never destroyed: a pass still running at the very end keeps its object.
Passes& freshPasses()
{
    static auto* passes = new Passes();
    return *passes;
}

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

// The whole string must match, case included, whereas a product needs only the right beginning.
bool isOurManufacturer (const juce::String& manufacturer)
{
    for (auto* accepted : AcceptedManufacturers)
        if (manufacturer == accepted)
            return true;

    return false;
}
} // namespace

DeviceEnumerator::DeviceEnumerator (PassEnded passEnded) : mPassEnded (std::move (passEnded))
{
}

DeviceEnumerator* DeviceEnumerator::getInstance()
{
    std::lock_guard<std::mutex> lock (gInstanceLock);
    if (gInstance == nullptr)
        gInstance = std::make_unique<DeviceEnumerator>();

    return gInstance.get();
}

void DeviceEnumerator::startFreshPass (PassEnded passEnded)
{
    if (gQuitRequested)
        return;

    auto pass = std::make_unique<DeviceEnumerator> (std::move (passEnded));
    std::lock_guard<std::mutex> lock (gInstanceLock);
    // Clears out earlier passes that have ended, so the list does not grow with each new one.
    ThreadEnds::deleteEnded (freshPasses());

    // Counted before the start, because the pass may end and its message run before startPass
    // returns here. A failed start takes the count back.
    ++gFreshPassesUnderWay;
    if (! pass->startPass())
    {
        --gFreshPassesUnderWay;
        return;
    }
    freshPasses().push_back (std::move (pass));
}

int DeviceEnumerator::getFreshPassesUnderWay()
{
    return gFreshPassesUnderWay;
}

void DeviceEnumerator::releaseAll (int timeoutMs)
{
    Passes all;
    {
        // The objects are moved out under the lock but waited for without it, so other callers are
        // not held up for the timeout.
        std::lock_guard<std::mutex> lock (gInstanceLock);
        all.swap (freshPasses());
        if (gInstance != nullptr)
            all.push_back (std::move (gInstance));
    }

    ThreadEnds::waitForAll (all, timeoutMs);
    ThreadEnds::deleteEnded (all);

    // Passes that outlasted the timeout go back on the list, since destroying them here would
    // delete a running thread.
    std::lock_guard<std::mutex> lock (gInstanceLock);
    for (auto& pass : all)
        freshPasses().push_back (std::move (pass));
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
        // Counts accepted devices, not those looked at: skipped devices use up no place in the
        // table.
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

    // The supervisor's shared object has no callback and stops here; its end is seen by polling.
    if (mPassEnded == nullptr)
        return;

    // Table and callback are captured by copy, because this object may be deleted before the
    // message runs. If the program was quitting, the callback gets an empty table.
    juce::MessageManager::callAsync ([passEnded = mPassEnded, devices = mPublished]
                                     {
                                         passEnded (devices);
                                         --gFreshPassesUnderWay; });
}

void DeviceEnumerator::enumerateDevices()
{
    std::lock_guard<std::mutex> pass (gPassLock);

    auto table = makeDeviceTable (HidBackend::get()->enumerate());
    // Copied before the table is moved into the model below; the callback's message reads this
    // copy.
    mPublished = table;

    if (auto* model = CentralModel::getInstance())
        model->setDevices (std::move (table));
}
