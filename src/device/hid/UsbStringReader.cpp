/*
 * Fetches a USB string descriptor for a hidraw node in steps: sysfs gives the node's bus number
 * and device address, libusb's device list is searched for the same pair, and the device found is
 * opened and asked for its first language, then for the string in that language. A failure at any
 * step ends in an empty string. The libusb context is made once in the constructor and used by
 * each read.
 */
#include "UsbStringReader.h"
#include <climits>
#include <cstdlib>
#include <libusb.h>

namespace
{
constexpr int DescriptorBufferSize = 255;
constexpr int StringDescriptorType = 3;
constexpr int LanguageListIndex = 0;
/** From the HID interface up to the USB device: interface, device, and a hub or two above. */
constexpr int MaxSysfsLevels = 8;

std::optional<int> readNumberFile (const juce::File& file)
{
    // trim drops the line end that sysfs puts after the number. At most three digits pass, so the
    // result lies in 0..999 and a sign gives nothing.
    const auto text = file.loadFileAsString().trim();
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 3)
        return std::nullopt;

    return text.getIntValue();
}

juce::File resolved (const juce::File& file)
{
    char path[PATH_MAX];
    if (::realpath (file.getFullPathName().toRawUTF8(), path) == nullptr)
        return {};

    return juce::File (juce::String::fromUTF8 (path));
}

/** Reads one string descriptor: its size, or a negative libusb error. */
int readDescriptor (libusb_device_handle* handle, int index, int language, juce::uint8 (&buffer)[DescriptorBufferSize])
{
    return libusb_get_string_descriptor (handle, (juce::uint8) index, (juce::uint16) language, buffer, DescriptorBufferSize);
}
} // namespace

UsbStringReader::UsbStringReader (const juce::File& sysfsRoot) : mSysfsRoot (sysfsRoot)
{
    // To libusb a null context means its default one, so read gives up when it finds null here.
    if (libusb_init (&mContext) != 0)
        mContext = nullptr;
}

UsbStringReader::~UsbStringReader()
{
    if (mContext != nullptr)
        libusb_exit (mContext);
}

std::optional<UsbAddress> UsbStringReader::findUsbAddress (const juce::String& hidrawPath) const
{
    const auto node = juce::File::isAbsolutePath (hidrawPath) ? juce::File (hidrawPath).getFileName() : juce::String();
    // "hidraw12" passes. The length test is for the bare word "hidraw", since containsOnly accepts
    // the empty rest.
    if (! node.startsWith ("hidraw") || ! node.substring (6).containsOnly ("0123456789") || node.length() == 6)
        return std::nullopt;

    // Both paths are resolved: the parent folders lead up to the USB device only on the real path,
    // and isAChildOf compares path text, so a root behind a symbolic link would not match.
    const auto root = resolved (mSysfsRoot);
    auto folder = resolved (mSysfsRoot.getChildFile ("class/hidraw").getChildFile (node).getChildFile ("device"));

    for (int level = 0; level < MaxSysfsLevels && folder != juce::File() && folder.isAChildOf (root); ++level)
    {
        const auto bus = readNumberFile (folder.getChildFile ("busnum"));
        const auto address = readNumberFile (folder.getChildFile ("devnum"));

        // The nearest folder with both files is the device itself; hubs further up have such files
        // too, so the search must stop at the first.
        if (bus.has_value() && address.has_value())
            return UsbAddress { *bus, *address };

        folder = folder.getParentDirectory();
    }

    return std::nullopt;
}

juce::String UsbStringReader::read (const juce::String& hidrawPath, int index)
{
    const auto address = findUsbAddress (hidrawPath);
    if (mContext == nullptr || ! address.has_value())
        return {};

    libusb_device** devices = nullptr;
    const auto count = libusb_get_device_list (mContext, &devices);
    juce::String text;

    for (ssize_t i = 0; i < count; ++i)
    {
        auto* device = devices[i];
        if (! (UsbAddress { libusb_get_bus_number (device), libusb_get_device_address (device) } == *address))
            continue;

        libusb_device_handle* handle = nullptr;
        if (libusb_open (device, &handle) == 0)
        {
            juce::uint8 buffer[DescriptorBufferSize] {};

            // Descriptor 0 lists the languages the device speaks: the first one is asked for.
            const int languages = readDescriptor (handle, LanguageListIndex, 0, buffer);
            // Two header bytes and one 16-bit language id make 4. The id comes low byte first: 09
            // 04 becomes 0x0409. A negative error fails this test too.
            if (languages >= 4 && buffer[1] == StringDescriptorType)
            {
                const int language = buffer[2] | (buffer[3] << 8);
                // After a failed transfer the buffer may still hold the language list; the
                // negative size makes the decoder return empty.
                const int size = readDescriptor (handle, index, language, buffer);
                text = decodeStringDescriptor (buffer, size);
            }

            libusb_close (handle);
        }
        break;
    }

    if (devices != nullptr)
        libusb_free_device_list (devices, 1);

    return text;
}

juce::String UsbStringReader::decodeStringDescriptor (const juce::uint8* data, int size)
{
    if (data == nullptr || size < 2 || data[1] != StringDescriptorType)
        return {};

    // bLength says how much is text; a short transfer gives less.
    const int end = juce::jmin (size, (int) data[0]) & ~1;
    juce::String text;

    // With size 5 and bLength 6, end is 4: one unit is read from bytes 2 and 3 and the odd byte is
    // left out.
    for (int i = 2; i + 1 < end; i += 2)
    {
        juce::juce_wchar unit = (juce::juce_wchar) (data[i] | (data[i + 1] << 8));

        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < end)
        {
            const auto low = (juce::juce_wchar) (data[i + 2] | (data[i + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step skips the low
                // half, which is already used.
                text += (juce::juce_wchar) (0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }

        if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF))
            continue; // padding, or half a character

        text += unit;
    }

    return text.trimEnd();
}
