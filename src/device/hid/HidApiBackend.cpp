#include "HidApiBackend.h"
#include <hidapi/hidapi.h>
#include <map>

namespace
{
juce::String fromWide (const wchar_t* text)
{
    return text != nullptr ? juce::String (text) : juce::String();
}

constexpr int IndexedNameString = 4;

class HidApiHandle : public HidHandle
{
public:
    explicit HidApiHandle (hid_device* device) : mDevice (device) {}
    ~HidApiHandle() override { close(); }

    HidReadResult read (juce::uint8* buffer, int timeoutMs) override
    {
        if (mDevice == nullptr)
            return HidReadResult::Gone;

        // hidapi drops the report id of unnumbered reports: put it back in byte 0.
        const int count = hid_read_timeout (mDevice, buffer + 1, HidBufferSize - 1, timeoutMs);
        if (count < 0)
            return HidReadResult::Gone;
        if (count == 0)
            return HidReadResult::Timeout;

        buffer[0] = 0;
        std::fill (buffer + 1 + count, buffer + HidBufferSize, (juce::uint8) 0);
        return HidReadResult::Report;
    }

    bool write (const juce::uint8* buffer) override
    {
        return mDevice != nullptr && hid_write (mDevice, buffer, HidBufferSize) >= 0;
    }

    void close() override
    {
        if (mDevice != nullptr)
            hid_close (mDevice);
        mDevice = nullptr;
    }

private:
    hid_device* mDevice = nullptr;
};
} // namespace

HidApiBackend::HidApiBackend()
{
    mInitialised = hid_init() == 0;
}

HidApiBackend::~HidApiBackend()
{
    if (mInitialised)
        hid_exit();
}

std::vector<HidDeviceInfo> HidApiBackend::enumerate()
{
    std::vector<HidDeviceInfo> devices;
    if (! mInitialised)
        return devices;

    auto* list = hid_enumerate (0, 0);
    for (auto* info = list; info != nullptr; info = info->next)
    {
        HidDeviceInfo device;
        device.mPath = juce::String (info->path);
        device.mVendorId = info->vendor_id;
        device.mProductId = info->product_id;
        device.mManufacturer = fromWide (info->manufacturer_string);
        device.mProduct = fromWide (info->product_string);
        device.mSerial = fromWide (info->serial_number);
        devices.push_back (device);
    }
    hid_free_enumeration (list);

    // The name lives in an indexed string, which hidraw cannot read: it is read over USB, for
    // ours only, and kept while the device stays plugged in (same node and serial). A failed
    // read is tried again at the next pass, as after the udev rule was installed.
    std::map<juce::String, juce::String> names;

    for (auto& device : devices)
    {
        if (device.mVendorId != CorvaneVendorId || device.mProductId != CorvaneProductId)
            continue;

        const auto key = device.mPath + "\n" + device.mSerial;
        const auto known = mNames.find (key);
        device.mName = known != mNames.end() ? known->second : mUsbStrings.read (device.mPath, IndexedNameString);
        if (device.mName.isNotEmpty())
            names[key] = device.mName;
    }

    mNames = std::move (names);
    return devices;
}

std::unique_ptr<HidHandle> HidApiBackend::open (const juce::String& path)
{
    if (! mInitialised)
        return nullptr;

    auto* device = hid_open_path (path.toRawUTF8());
    if (device == nullptr)
        return nullptr;

    return std::make_unique<HidApiHandle> (device);
}
