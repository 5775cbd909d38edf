#pragma once

#include "HidBackend.h"

/** The system's HID devices through hidapi's hidraw backend, which lets the reader, the
    writer and the enumeration open one device at the same time. */
class HidApiBackend : public HidBackend
{
public:
    HidApiBackend();
    ~HidApiBackend() override;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidHandle> open (const juce::String& path) override;

private:
    bool mInitialised = false;
};
