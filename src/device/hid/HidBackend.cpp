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
