#pragma once

#include "HidBackend.h"
#include "UsbStringReader.h"
#include <map>

/** The system's HID devices through hidapi's hidraw backend, which lets the reader, the
    writer and the enumeration open one device at the same time. Enumeration passes are
    serialised by the caller. */
class HidApiBackend : public HidBackend
{
public:
    HidApiBackend();
    ~HidApiBackend() override;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidHandle> open (const juce::String& path) override;

private:
    bool mInitialised = false;
    UsbStringReader mUsbStrings;
    std::map<juce::String, juce::String> mNames; // device names by node and serial, as last read
};
