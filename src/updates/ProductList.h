#pragma once

#include "data/DeviceModel.h"
#include <juce_core/juce_core.h>
#include <optional>
#include <vector>

/** The maker's product list: an XML document with the root "ambrel" naming the newest program,
    the newest firmware per model and the factory impulses. The root, the "impulse" entries
    and the "id" texts are matched exactly; every other name ignoring case, the first of a
    name counting. A value is all the text inside an element. */
namespace ProductList
{
/** Where the list lies on the update server. */
inline const char* const Path = "/products.xml";

/** No list comes near this; a longer answer is refused unread. */
constexpr size_t MaxBytes = 1024 * 1024;

/** The list's document element, or null when the text is not a well-formed list with the
    root "ambrel"; problem (when given) then says why. */
std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& text, juce::String* problem = nullptr);

/** The first child element named name, ignoring case; null when there is none. */
const juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& name);

struct ApplicationEntry
{
    int mVersion[3] {};
    juce::String mUrl, mName, mDescription;
};

struct FirmwareEntry
{
    int mMajor = 0, mMinor = 0;
    juce::StringArray mUrls; // the ".fwu", or part A and part B
    juce::String mName, mDescription;
    juce::int64 mFileSize = 0;
};

struct ImpulseEntry
{
    juce::String mName, mUrl, mDescription;
    juce::int64 mFileSize = 0;
    int mChecksum[2] {};
};

/** "products" / "Telvo2" with its required elements, or nothing. */
std::optional<ApplicationEntry> readApplication (const juce::XmlElement& root);

/** The model's entry under "firmware" with its required elements, or nothing (also for a
    model without firmware entries). */
std::optional<FirmwareEntry> readFirmware (const juce::XmlElement& root, DeviceModel model);

/** Every complete "impulse" entry with a name, in document order. */
std::vector<ImpulseEntry> readImpulses (const juce::XmlElement& root);

/** The program version the list is compared with: offers must be newer than this. */
constexpr int InstalledApplicationVersion[3] { 2, 0, 13 };

/** True when version is greater than the installed one, compared from the left. */
bool isNewerApplication (const int (&version)[3]);

/** True when the listed version is above the device's, major first. */
bool isNewerFirmware (int deviceMajor, int deviceMinor, int listMajor, int listMinor);
} // namespace ProductList
