#include "HidBackend.h"
#include "HidApiBackend.h"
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

std::unique_ptr<HidHandle> HidBackend::openBySerial (const juce::String& serial, HidDeviceInfo& opened)
{
    if (serial.isEmpty())
        return nullptr;

    for (const auto& info : enumerate())
    {
        if (info.mVendorId != CorvaneVendorId || info.mProductId != CorvaneProductId || info.mSerial != serial)
            continue;

        if (auto handle = open (info.mPath))
        {
            opened = info;
            return handle;
        }
    }

    return nullptr;
}
