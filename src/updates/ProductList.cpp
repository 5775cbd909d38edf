#include "ProductList.h"
#include "data/XmlReader.h"

namespace
{
const char* const RootName = "ambrel";
const char* const ImpulseName = "impulse";
const char* const ApplicationId = "Telvo2";

/** The value of the child named name, or nothing when the child is missing. */
std::optional<juce::String> childValue (const juce::XmlElement& parent, const juce::String& name)
{
    if (const auto* child = ProductList::findChild (parent, name))
        return child->getAllSubText();

    return std::nullopt;
}

/** Addresses lose surrounding blanks: a line break around one would break it. */
std::optional<juce::String> childAddress (const juce::XmlElement& parent, const juce::String& name)
{
    if (auto value = childValue (parent, name))
        return value->trim();

    return std::nullopt;
}

juce::String firmwareElementName (DeviceModel model)
{
    switch (model)
    {
        case DeviceModel::Pello:
            return "Pello";
        case DeviceModel::Orlo:
            return "Orlo";
        case DeviceModel::HR310:
            return "HR310";
        case DeviceModel::KS640:
            return "KS640";
        case DeviceModel::None:
            break;
    }

    return {};
}
} // namespace

std::unique_ptr<juce::XmlElement> ProductList::parse (const juce::MemoryBlock& text)
{
    XmlReader::Options options;
    options.mMaxBytes = MaxBytes;

    auto result = XmlReader::parse (text, options);
    if (result.mRoot == nullptr || result.mRoot->getTagName() != RootName)
        return nullptr;

    return std::move (result.mRoot);
}

const juce::XmlElement* ProductList::findChild (const juce::XmlElement& parent, const juce::String& name)
{
    for (const auto* child : parent.getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (name))
            return child;

    return nullptr;
}

int ProductList::leadingNumber (const juce::String& text)
{
    juce::int64 value = 0;

    for (auto character : text)
    {
        if (! juce::CharacterFunctions::isDigit (character))
            break;

        value = juce::jmin<juce::int64> (value * 10 + (character - '0'), std::numeric_limits<int>::max());
    }

    return (int) value;
}

std::optional<ProductList::ApplicationEntry> ProductList::readApplication (const juce::XmlElement& root)
{
    const auto* products = findChild (root, "products");
    const auto* entry = products != nullptr ? findChild (*products, ApplicationId) : nullptr;
    if (entry == nullptr)
        return std::nullopt;

    const auto id = childValue (*entry, "id");
    const auto major = childValue (*entry, "vermaj");
    const auto intermediate = childValue (*entry, "verint");
    const auto minor = childValue (*entry, "vermin");
    const auto url = childAddress (*entry, "winfileurl");
    const auto name = childValue (*entry, "name");

    if (id != juce::String (ApplicationId) || ! major || ! intermediate || ! minor || ! url || ! name)
        return std::nullopt;

    ApplicationEntry result;
    result.mVersion[0] = leadingNumber (*major);
    result.mVersion[1] = leadingNumber (*intermediate);
    result.mVersion[2] = leadingNumber (*minor);
    result.mUrl = *url;
    result.mName = *name;
    result.mDescription = childValue (*entry, "description").value_or (juce::String());
    return result;
}

std::optional<ProductList::FirmwareEntry> ProductList::readFirmware (const juce::XmlElement& root, DeviceModel model)
{
    const auto elementName = firmwareElementName (model);
    const auto* firmware = findChild (root, "firmware");
    const auto* entry = firmware != nullptr && elementName.isNotEmpty() ? findChild (*firmware, elementName) : nullptr;
    if (entry == nullptr)
        return std::nullopt;

    const auto id = childValue (*entry, "id");
    const auto major = childValue (*entry, "vermaj");
    const auto minor = childValue (*entry, "vermin");
    const auto name = childValue (*entry, "name");
    const auto fileSize = childValue (*entry, "filesize");

    if (id != elementName || ! major || ! minor || ! name || ! fileSize)
        return std::nullopt;

    FirmwareEntry result;

    const auto urlNames = isHRFamily (model) ? juce::StringArray { "fileurl_fwa", "fileurl_fwb" }
                                             : juce::StringArray { "fileurl" };

    for (const auto& urlName : urlNames)
    {
        const auto url = childAddress (*entry, urlName);
        if (! url)
            return std::nullopt;

        result.mUrls.add (*url);
    }

    result.mMajor = leadingNumber (*major);
    result.mMinor = leadingNumber (*minor);
    result.mName = *name;
    result.mDescription = childValue (*entry, "description").value_or (juce::String());
    result.mFileSize = leadingNumber (*fileSize);
    return result;
}

std::vector<ProductList::ImpulseEntry> ProductList::readImpulses (const juce::XmlElement& root)
{
    std::vector<ImpulseEntry> entries;

    for (const auto* entry : root.getChildIterator())
    {
        if (entry->getTagName() != ImpulseName)
            continue;

        const auto name = childValue (*entry, "name");
        const auto url = childAddress (*entry, "fileurl");
        const auto fileSize = childValue (*entry, "filesize");
        const auto checksum = childValue (*entry, "filechecksum");

        if (! name || name->isEmpty() || ! url || ! fileSize || ! checksum)
            continue;

        ImpulseEntry result;
        result.mName = *name;
        result.mUrl = *url;
        result.mDescription = childValue (*entry, "description").value_or (juce::String());
        result.mFileSize = leadingNumber (*fileSize);
        result.mChecksum[0] = leadingNumber (checksum->upToFirstOccurrenceOf (";", false, false));
        result.mChecksum[1] = leadingNumber (checksum->fromFirstOccurrenceOf (";", false, false));
        entries.push_back (std::move (result));
    }

    return entries;
}

bool ProductList::isNewerApplication (const int (&version)[3])
{
    return std::lexicographical_compare (std::begin (InstalledApplicationVersion), std::end (InstalledApplicationVersion), std::begin (version), std::end (version));
}

bool ProductList::isNewerFirmware (int deviceMajor, int deviceMinor, int listMajor, int listMinor)
{
    return deviceMajor < listMajor || (deviceMajor == listMajor && deviceMinor < listMinor);
}
