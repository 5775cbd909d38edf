/*
 * Gives each test a simulated HID layer, installed after the central model is set up and removed
 * before it is torn down. Selecting a device needs that layer to exist, and keeps the model's
 * serial, device model and parameter stores in step with it.
 */
#include "WriterTestSupport.h"
#include "device/ParameterStores.h"

void WriterDeviceFixture::SetUp()
{
    CentralModelFixture::SetUp();
    mBackend = std::make_shared<SimulatedHidBackend>();
    HidBackend::install (mBackend);
}

void WriterDeviceFixture::TearDown()
{
    HidBackend::install (nullptr);
    CentralModelFixture::TearDown();
}

void WriterDeviceFixture::selectDevice (DeviceModel deviceModel)
{
    if (mDevice != nullptr)
        mBackend->removeDevice (mDevice);

    mDevice = SimulatedDevice::create (deviceModel);
    mBackend->addDevice (mDevice);

    auto& central = model();
    central.setSerial (mDevice->getInfo().mSerial);
    central.mDeviceModel = deviceModel;
    clearParameterStoresForOpening (deviceModel);
}

std::shared_ptr<const juce::MemoryBlock> WriterDeviceFixture::makeData (int size, int start)
{
    auto data = std::make_shared<juce::MemoryBlock> ((size_t) size);
    // The i / 251 term stops the bytes from repeating every 256: with start 0, byte 256 is 1, not
    // 0 again.
    for (int i = 0; i < size; ++i)
        static_cast<juce::uint8*> (data->getData())[i] = (juce::uint8) ((start + i * 7 + i / 251) & 0xFF);
    return data;
}
