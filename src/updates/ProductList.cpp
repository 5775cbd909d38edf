/*
 * Turns the downloaded product list into typed entries and compares version numbers. The text is
 * parsed under a size limit into an element tree whose root name is checked; the read functions
 * then pick the application, firmware and impulse entries out of that tree. Each reads its fields
 * through an EntryReader and tests once at the end whether a required child was missing, so
 * incomplete entries are dropped whole. No state is kept between calls.
 */
#include "ProductList.h"
#include "data/LeadingNumber.h"
#include "data/XmlReader.h"

namespace
{
const char* const RootName = "ambrel";
const char* const ImpulseName = "impulse";
const char* const ApplicationId = "Telvo2";

/** Reads an entry's children by name; a missing required one spoils the whole entry. */
class EntryReader
{
public:
    explicit EntryReader (const juce::XmlElement& entry) : mEntry (entry) {}

    juce::String required (const juce::String& name)
    {
        // A child that is present but empty counts as found; only its absence spoils the entry.
        if (const auto* child = ProductList::findChild (mEntry, name))
            return child->getAllSubText();

        // Not reset, so a caller can read all its fields first and ask isComplete once.
        mComplete = false;
        return {};
    }

    /** Addresses lose surrounding blanks: a line break around one would break it. */
    juce::String requiredAddress (const juce::String& name) { return required (name).trim(); }

    juce::String optional (const juce::String& name) const
    {
        // A missing child gives an empty text and leaves the entry complete.
        const auto* child = ProductList::findChild (mEntry, name);
        return child != nullptr ? child->getAllSubText() : juce::String();
    }

    bool isComplete() const { return mComplete; }

private:
    // Only a reference: the tree must outlive the reader.
    const juce::XmlElement& mEntry;
    bool mComplete = true;
};

/** The list names a model's firmware entry as the user knows the model, without its hyphen. */
juce::String firmwareElementName (DeviceModel model)
{
    return getModelDisplayName (model).removeCharacters ("-");
}
} // namespace

std::unique_ptr<juce::XmlElement> ProductList::parse (const juce::MemoryBlock& text, juce::String* problem)
{
    XmlReader::Options options;
    options.mMaxBytes = MaxBytes;

    auto result = XmlReader::parse (text, options);
    if (result.mRoot != nullptr && result.mRoot->getTagName() == RootName)
        return std::move (result.mRoot);

    // Two cases: the reader's own error when there is no tree, or a well-formed document with
    // another root. On success the problem is left untouched.
    if (problem != nullptr)
        *problem = result.mRoot == nullptr ? result.mError : "its root element is not <" + juce::String (RootName) + ">";
    return nullptr;
}

const juce::XmlElement* ProductList::findChild (const juce::XmlElement& parent, const juce::String& name)
{
    // Case is ignored, and of several children with the same name the first wins.
    for (const auto* child : parent.getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (name))
            return child;

    return nullptr;
}

std::optional<ProductList::ApplicationEntry> ProductList::readApplication (const juce::XmlElement& root)
{
    const auto* products = findChild (root, "products");
    // A list without the products group is treated like one without the entry: there is nothing to
    // offer.
    const auto* entry = products != nullptr ? findChild (*products, ApplicationId) : nullptr;
    if (entry == nullptr)
        return std::nullopt;

    EntryReader values (*entry);
    ApplicationEntry result;
    const auto id = values.required ("id");
    result.mVersion[0] = leadingNumber (values.required ("vermaj"));
    result.mVersion[1] = leadingNumber (values.required ("verint"));
    result.mVersion[2] = leadingNumber (values.required ("vermin"));
    result.mUrl = values.requiredAddress ("winfileurl");
    result.mName = values.required ("name");
    result.mDescription = values.optional ("description");

    // The element was found whatever its case, but the id must match exactly.
    if (! values.isComplete() || id != ApplicationId)
        return std::nullopt;

    return result;
}

std::optional<ProductList::FirmwareEntry> ProductList::readFirmware (const juce::XmlElement& root, DeviceModel model)
{
    const auto elementName = firmwareElementName (model);
    const auto* firmware = findChild (root, "firmware");
    // An empty element name is not looked up, so a model without a display name has no firmware
    // entry.
    const auto* entry = firmware != nullptr && elementName.isNotEmpty() ? findChild (*firmware, elementName) : nullptr;
    if (entry == nullptr)
        return std::nullopt;

    EntryReader values (*entry);
    FirmwareEntry result;
    const auto id = values.required ("id");
    result.mMajor = leadingNumber (values.required ("vermaj"));
    result.mMinor = leadingNumber (values.required ("vermin"));
    result.mName = values.required ("name");
    result.mFileSize = leadingNumber (values.required ("filesize"));
    result.mDescription = values.optional ("description");

    // The order is kept in mUrls: for the HR family fwa comes first, then fwb. Both are required,
    // so one missing address drops the entry.
    const auto urlNames = isHRFamily (model) ? juce::StringArray { "fileurl_fwa", "fileurl_fwb" }
                                             : juce::StringArray { "fileurl" };
    for (const auto& urlName : urlNames)
        result.mUrls.add (values.requiredAddress (urlName));

    if (! values.isComplete() || id != elementName)
        return std::nullopt;

    return result;
}

std::vector<ProductList::ImpulseEntry> ProductList::readImpulses (const juce::XmlElement& root)
{
    std::vector<ImpulseEntry> entries;

    // Impulses stand directly under the root, not in a group, and their tag must match in exact
    // case, unlike in findChild.
    for (const auto* entry : root.getChildIterator())
    {
        if (entry->getTagName() != ImpulseName)
            continue;

        EntryReader values (*entry);
        ImpulseEntry result;
        result.mName = values.required ("name");
        result.mUrl = values.requiredAddress ("fileurl");
        result.mFileSize = leadingNumber (values.required ("filesize"));
        // Two numbers split at the first semicolon: "12;34" gives "12" and "34". Without a
        // semicolon the first part is the whole text and the second is empty.
        const auto checksum = values.required ("filechecksum");
        result.mChecksum[0] = leadingNumber (checksum.upToFirstOccurrenceOf (";", false, false));
        result.mChecksum[1] = leadingNumber (checksum.fromFirstOccurrenceOf (";", false, false));
        result.mDescription = values.optional ("description");

        // An empty name passes isComplete, so it is tested separately. A bad entry is skipped and
        // the rest are still read.
        if (! values.isComplete() || result.mName.isEmpty())
            continue;

        entries.push_back (std::move (result));
    }

    return entries;
}

bool ProductList::isNewerApplication (const int (&version)[3])
{
    // Compares from the left, and the first difference decides: with 1.2.9 installed, 1.3.0 is
    // newer because 2 < 3, and the 9 no longer counts. Equal versions are not newer.
    return std::lexicographical_compare (std::begin (InstalledApplicationVersion), std::end (InstalledApplicationVersion), std::begin (version), std::end (version));
}

bool ProductList::isNewerFirmware (int deviceMajor, int deviceMinor, int listMajor, int listMinor)
{
    // The minor number counts only when the major ones are equal: 1.9 on the device is older than
    // 2.0 in the list, while 2.3 against 2.3 gives false.
    return deviceMajor < listMajor || (deviceMajor == listMajor && deviceMinor < listMinor);
}
