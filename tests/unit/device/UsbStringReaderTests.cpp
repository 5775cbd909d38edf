/*
 * Tests how a hidraw path leads to a USB bus and address, how the bytes of a string descriptor
 * become text, and what the device table shows when no name can be read. The lookups run on a
 * folder tree built in a temporary place, whose root is handed to the reader, so no hardware is
 * needed. Decoding is static and works on plain byte arrays.
 */
#include "device/DeviceEnumerator.h"
#include "device/hid/UsbStringReader.h"
#include "support/CentralModelFixture.h"
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
/** A kernel device tree in a temporary folder: hidraw nodes linked to a USB device folder
    holding busnum and devnum, as sysfs lays them out. */
class FakeSysfs
{
public:
    juce::File root() const { return mFolder.getFolder(); }

    /** Adds hidrawN under a USB device at bus and address. */
    void addNode (const juce::String& node, int bus, int address)
    {
        const auto usbDevice = root().getChildFile ("devices/pci0000:00/usb" + juce::String (bus) + "/" + juce::String (bus) + "-" + node);
        // The link target lies two folders below busnum and devnum, so a lookup has to climb from
        // it to find them.
        const auto hidDevice = usbDevice.getChildFile (juce::String (bus) + "-2:1.0/0003:0483:5710.0001");
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE (hidDevice.createDirectory());
        ASSERT_TRUE (usbDevice.getChildFile ("busnum").replaceWithText (juce::String (bus) + "\n"));
        ASSERT_TRUE (usbDevice.getChildFile ("devnum").replaceWithText (juce::String (address) + "\n"));

        const auto classFolder = root().getChildFile ("class/hidraw/" + node);
        ASSERT_TRUE (classFolder.createDirectory());
        ASSERT_EQ (::symlink (hidDevice.getFullPathName().toRawUTF8(), classFolder.getChildFile ("device").getFullPathName().toRawUTF8()), 0);
    }

private:
    TemporaryFolder mFolder;
};

// Puts the two header bytes, bLength and type 3, before UTF-16LE text. By default bLength counts
// the header too: the 10 bytes of "Stage" give 12. An explicit length lets it disagree with the
// bytes present.
std::vector<juce::uint8> descriptor (std::vector<juce::uint8> text, int length = -1)
{
    text.insert (text.begin(), { (juce::uint8) (length < 0 ? text.size() + 2 : (size_t) length), 3 });
    return text;
}
} // namespace

TEST (UsbStringReader, FindsTheUsbDeviceAboveAHidrawNode)
{
    FakeSysfs sysfs;
    sysfs.addNode ("hidraw3", 1, 7);
    sysfs.addNode ("hidraw12", 3, 114);
    const UsbStringReader reader (sysfs.root());

    EXPECT_EQ (reader.findUsbAddress ("/dev/hidraw3"), (UsbAddress { 1, 7 }));
    EXPECT_EQ (reader.findUsbAddress ("/dev/hidraw12"), (UsbAddress { 3, 114 }));

    // The first path is well formed but has no node in the tree; the others break the form of
    // /dev/hidraw plus a number.
    for (auto path : { "/dev/hidraw4", "hidraw3", "/dev/hidraw", "/dev/hidraw3x", "/dev/../hidraw3/../x", "" })
        EXPECT_FALSE (reader.findUsbAddress (path).has_value()) << path;
}

TEST (UsbStringReader, DecodesStringDescriptors)
{
    struct Case
    {
        const char* mName;
        std::vector<juce::uint8> mBytes;
        juce::String mText;
    };

    // The surrogate pair D83D DE38 joins to 1F638. A bLength of 6 covers the header and two
    // characters, so X is dropped; one of 200 is cut to the bytes passed in.
    const Case cases[] = {
        { "plain", descriptor ({ 'S', 0, 't', 0, 'a', 0, 'g', 0, 'e', 0 }), "Stage" },
        { "beyond the BMP", descriptor ({ 'A', 0, 0x3D, 0xD8, 0x38, 0xDE }), juce::String ("A") + (juce::juce_wchar) 0x1F638 },
        { "accented", descriptor ({ 0xE9, 0, 't', 0, 0xE9, 0 }), juce::String::fromUTF8 ("\xC3\xA9t\xC3\xA9") },
        { "padding and trailing blanks", descriptor ({ 'B', 0, ' ', 0, 0, 0, 0, 0 }), "B" },
        { "bLength shorter than the transfer", descriptor ({ 'O', 0, 'K', 0, 'X', 0 }, 6), "OK" },
        { "bLength longer than the transfer", descriptor ({ 'O', 0, 'K', 0 }, 200), "OK" },
        { "odd length", descriptor ({ 'O', 0, 'K' }), "O" },
        { "lone surrogate", descriptor ({ 0x3D, 0xD8, 'x', 0 }), "x" },
        { "not a string descriptor", { 4, 2, 'x', 0 }, "" },
        { "too short", { 2 }, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UsbStringReader::decodeStringDescriptor (c.mBytes.data(), (int) c.mBytes.size()), c.mText) << c.mName;

    EXPECT_EQ (UsbStringReader::decodeStringDescriptor (nullptr, 4), "");
    // The bytes are valid here, so the negative count alone must give the empty text.
    EXPECT_EQ (UsbStringReader::decodeStringDescriptor (cases[0].mBytes.data(), -5), "") << "a libusb error";
}

TEST (UsbStringReader, ANameThatCannotBeReadFallsBackToTheSerial)
{
    // The node leads to a bus and address where no USB device is, as after an unplug.
    FakeSysfs sysfs;
    sysfs.addNode ("hidraw0", 250, 127);
    UsbStringReader reader (sysfs.root());

    HidDeviceInfo info;
    info.mPath = "/dev/hidraw0";
    info.mVendorId = CorvaneVendorId;
    info.mProductId = CorvaneProductId;
    info.mManufacturer = "Ambrel Audio Engineering";
    info.mProduct = "Corvane HR-310";
    info.mSerial = "HR3101001";
    info.mName = reader.read (info.mPath, 4);
    EXPECT_EQ (info.mName, "");

    // With mName empty, the row takes the serial even though mProduct is filled in.
    const auto table = DeviceEnumerator::makeDeviceTable ({ info });
    ASSERT_EQ (table.size(), 1u);
    EXPECT_EQ (table[0].mName, "HR3101001");
}
