#pragma once

#include <juce_core/juce_core.h>
#include <optional>

struct libusb_context;

/** Where a device sits on the USB: bus number and device address. */
struct UsbAddress
{
    int mBus = 0;
    int mAddress = 0;

    bool operator== (const UsbAddress& other) const { return mBus == other.mBus && mAddress == other.mAddress; }
};

/** Reads the string descriptors of the USB device behind a hidraw node, which hidraw itself
    cannot do for indexed strings. The device is opened with libusb only for a control transfer
    and closed again: no interface is claimed, so the hidraw handles stay undisturbed. */
class UsbStringReader
{
public:
    /** sysfsRoot is where the kernel's device tree is mounted; tests give their own. */
    explicit UsbStringReader (const juce::File& sysfsRoot = juce::File ("/sys"));
    ~UsbStringReader();

    /** String descriptor index in the device's first language; empty when the device cannot be
        found, opened (see the udev rule) or read. */
    juce::String read (const juce::String& hidrawPath, int index);

    /** The USB device that holds the node "/dev/hidrawN", found through sysfs. */
    std::optional<UsbAddress> findUsbAddress (const juce::String& hidrawPath) const;

    /** The text of a string descriptor as it came over the wire (bLength, type 3, UTF-16LE);
        empty when it is not one. */
    static juce::String decodeStringDescriptor (const juce::uint8* data, int size);

private:
    juce::File mSysfsRoot;
    libusb_context* mContext = nullptr;

    JUCE_DECLARE_NON_COPYABLE (UsbStringReader)
};
