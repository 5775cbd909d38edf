/*
 * Holds the one backend the program shares and opens devices by serial through it. Callers get
 * shared ownership, so a backend replaced by install lives on until its last user lets go.
 * Installing null makes the next get create a HidApiBackend.
 */
#include "HidBackend.h"
#include "HidApiBackend.h"
#include <algorithm>
#include <mutex>

namespace
{
std::mutex gBackendLock;
std::shared_ptr<HidBackend> gBackend;
} // namespace

std::shared_ptr<HidBackend> HidBackend::get()
{
    std::lock_guard<std::mutex> lock (gBackendLock);
    if (gBackend == nullptr)
        gBackend = std::make_shared<HidApiBackend>();

    return gBackend;
}

void HidBackend::install (std::shared_ptr<HidBackend> backend)
{
    std::lock_guard<std::mutex> lock (gBackendLock);
    gBackend = std::move (backend);
}

std::unique_ptr<HidHandle> HidBackend::openBySerial (const juce::String& serial, HidDeviceInfo& opened, const Rank& rank)
{
    if (serial.isEmpty())
        return nullptr;

    std::vector<std::pair<int, HidDeviceInfo>> candidates;
    for (const auto& info : enumerate())
    {
        if (info.mVendorId != CorvaneVendorId || info.mProductId != CorvaneProductId || info.mSerial != serial)
            continue;

        // Without a rank every candidate gets 0, and the stable sort keeps the enumeration order.
        candidates.emplace_back (rank != nullptr ? rank (info) : 0, info);
    }

    // Highest rank first; among equals, in the order enumerated.
    std::stable_sort (candidates.begin(), candidates.end(), [] (const auto& a, const auto& b)
                      { return a.first > b.first; });

    for (const auto& [order, info] : candidates)
    {
        // A candidate that fails to open gives way to the next; opened is written only on success.
        if (auto handle = open (info.mPath))
        {
            opened = info;
            return handle;
        }
    }

    return nullptr;
}
