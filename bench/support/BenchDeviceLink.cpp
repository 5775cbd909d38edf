/*
 * Puts the program's reader and writer threads on one simulated device, and takes the whole
 * arrangement down again. The backend, the serial and the device model are in place before either
 * thread is enabled. Teardown runs the other way, stopping the threads before the model, backend
 * and folder go.
 */
#include "BenchDeviceLink.h"
#include "device/CentralModel.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "device/QuitFlag.h"

BenchDeviceLink::BenchDeviceLink (std::shared_ptr<SimulatedDevice> device,
                                  const std::function<bool (const std::function<bool()>&, int)>& wait)
    : mDevice (std::move (device))
{
    CentralModel::resetForTests();
    CentralModel::setOptions ({ mFolder, false });
    mBackend->addDevice (mDevice);
    HidBackend::install (mBackend);

    auto* model = CentralModel::getInstance();
    model->setSerial (mDevice->getInfo().mSerial);
    model->mDeviceModel = mDevice->getState().mModel;

    auto* reader = DeviceReaderThread::getInstance (false);
    mWriter = DeviceWriterThread::getInstance (false);
    reader->mEnabled = true;
    mWriter->mEnabled = true;
    // Both threads must report the device open within OpenWaitMs. On a timeout the object still
    // exists, with isOpen() false, and its destructor does the same teardown.
    mOpen = wait ([&]
                  { return reader->mDeviceOpen && mWriter->mDeviceOpen; },
                  OpenWaitMs);
}

BenchDeviceLink::~BenchDeviceLink()
{
    // Quitting first keeps either thread from making a new partner while they stop.
    gQuitRequested = true;
    DeviceWriterThread::releaseAll (ThreadStopWaitMs);
    DeviceReaderThread::releaseAll (ThreadStopWaitMs);
    CentralModel::resetForTests();
    CentralModel::setOptions ({});
    HidBackend::install (nullptr);
    mFolder.deleteRecursively();
}
