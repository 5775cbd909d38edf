#pragma once

#include <functional>
#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

/** Size of every HID report the program exchanges, report id 0 in byte 0 included. */
constexpr int HidBufferSize = 65;

/** The USB identity the devices enumerate with. */
constexpr int CorvaneVendorId = 0x0483;
constexpr int CorvaneProductId = 0x5710;

/** One present HID device, as enumeration sees it. */
struct HidDeviceInfo
{
    juce::String mPath;
    int mVendorId = 0;
    int mProductId = 0;
    juce::String mManufacturer;
    juce::String mProduct;
    juce::String mSerial;
    juce::String mName; // indexed string 4, or empty
};

enum class HidReadResult
{
    Report,
    Timeout,
    Gone
};

/** An opened device. Reads and writes take 65-byte buffers with the report id 0 in byte 0. */
class HidHandle
{
public:
    virtual ~HidHandle() = default;

    virtual HidReadResult read (juce::uint8* buffer, int timeoutMs) = 0;
    /** False when the device is gone or refused the report. */
    virtual bool write (const juce::uint8* buffer) = 0;
    virtual void close() = 0;
};

/** The operating system's HID devices, or simulated ones. */
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    /** Null when the device cannot be opened. */
    virtual std::unique_ptr<HidHandle> open (const juce::String& path) = 0;

    /** How well a present device fits: a higher rank is tried first. */
    using Rank = std::function<int (const HidDeviceInfo&)>;

    /** Opens the Corvane device (our vendor and product ids) whose serial is serial, telling
        which one it was through opened; null when none is present or it cannot be opened.
        Devices that share the serial (blank ones) are told apart by rank, when given. */
    std::unique_ptr<HidHandle> openBySerial (const juce::String& serial, HidDeviceInfo& opened, const Rank& rank = {});

    /** The backend the program uses: the system's unless another was installed. */
    static std::shared_ptr<HidBackend> get();
    static void install (std::shared_ptr<HidBackend> backend);
};
