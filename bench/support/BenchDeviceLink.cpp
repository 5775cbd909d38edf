#include "BenchDeviceLink.h"
#include "device/MainTraitement.h"
#include "device/QuitFlag.h"
#include "device/Win32USBThread.h"
#include "device/Win32USBThreadR.h"

BenchDeviceLink::BenchDeviceLink (std::shared_ptr<SimulatedDevice> device,
                                  const std::function<bool (const std::function<bool()>&, int)>& wait)
    : mDevice (std::move (device))
{
    MainTraitement::resetForTests();
    MainTraitement::setOptions ({ mFolder, false });
    mBackend->addDevice (mDevice);
    HidBackend::install (mBackend);

    auto* model = MainTraitement::getInstance();
    model->setSerial (mDevice->getInfo().mSerial);
    model->mDeviceModel = mDevice->getState().mModel;

    auto* reader = Win32USBThreadR::getInstance (false);
    mWriter = Win32USBThread::getInstance (false);
    reader->mEnabled = true;
    mWriter->mEnabled = true;
    mOpen = wait ([&]
                  { return reader->mDeviceOpen && mWriter->mDeviceOpen; },
                  OpenWaitMs);
}

BenchDeviceLink::~BenchDeviceLink()
{
    // Quitting first keeps either thread from making a new partner while they stop.
    gQuitRequested = true;
    Win32USBThread::releaseAll (ThreadStopWaitMs);
    Win32USBThreadR::releaseAll (ThreadStopWaitMs);
    MainTraitement::resetForTests();
    MainTraitement::setOptions ({});
    HidBackend::install (nullptr);
    mFolder.deleteRecursively();
}
