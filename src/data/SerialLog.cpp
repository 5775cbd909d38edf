/*
 * Converts serial fields to and from their eight-character text and keeps an XML document of the
 * serials used for one model and day. read gives a log with either a document or an error text,
 * and isReadable, which tests the error, guards record and toFileWrite. Recording changes only the
 * document in memory; toFileWrite then passes its text on for the file the log was read from.
 * getAllEntries walks the whole document to find used indices and serials, while record, getStatus
 * and getEntryCount look only inside the first Serials element.
 */
#include "SerialLog.h"
#include "FolderListing.h"
#include "XmlReader.h"

namespace
{
const char* const FolderName = "Serial_Logs";
// The tags are the format of the logs on disk: with another root tag read would refuse existing
// files, and with another Serial tag getAllEntries would find nothing and indices would start
// again at 1.
const char* const RootTag = "TelvoSerialLog";
const char* const SerialsTag = "Serials";
const char* const SerialTag = "Serial";
const char* const VersionAttribute = "Version";
const char* const ValueAttribute = "value";
const char* const StatusAttribute = "status";
const char* const IndexAttribute = "index";
// Written into new documents; read compares the root tag but not this number.
constexpr int LogVersion = 2;

const juce::String FilePrefix = "seriallog_";

juce::File getModelFolder (const juce::File& logFolder, DeviceModel model)
{
    // The display name is part of the path, so a model given a new one would no longer find its
    // earlier logs.
    return logFolder.getChildFile ("Corvane_" + getModelDisplayName (model));
}

std::unique_ptr<juce::XmlElement> makeEmptyDocument()
{
    auto root = std::make_unique<juce::XmlElement> (RootTag);
    root->setAttribute (VersionAttribute, LogVersion);
    return root;
}
} // namespace

juce::String formatSerial (const SerialFields& fields)
{
    // For 15 March 2011 and index 10 the last six characters are 0F330A: the year digit is 2011 -
    // 2008 = 3.
    return juce::String::formatted ("%02d%02X%X%X%02X", fields.mModel, fields.mDay, fields.mMonth, fields.mYear - FirstSerialYear, fields.mIndex);
}

std::optional<SerialFields> parseSerial (const juce::String& serial)
{
    // Checked before the conversion, which skips characters that are not hexadecimal digits
    // instead of failing. Eight digits fill the 32 bits exactly.
    if (serial.length() != SerialTextLength || ! serial.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;

    const auto value = (juce::uint32) serial.getHexValue32();
    SerialFields fields;
    fields.mModel = (int) ((value >> 24) & 0xFF);
    fields.mDay = (int) ((value >> 16) & 0xFF);
    fields.mMonth = (int) ((value >> 12) & 0xF);
    fields.mYear = (int) ((value >> 8) & 0xF) + FirstSerialYear;
    fields.mIndex = (int) (value & 0xFF);
    return fields;
}

//==============================================================================
juce::File SerialLog::getFolder (const juce::File& baseFolder)
{
    return baseFolder.getChildFile (FolderName);
}

juce::File SerialLog::getFile (const juce::File& logFolder, DeviceModel model, int day, int month, int year)
{
    // The first four characters are the same day, month and year digits that formatSerial puts
    // into the serials of that day.
    const auto stamp = juce::String::formatted ("%02X%X%X_%d_%d_%d", day, month, year - FirstSerialYear, year, month, day);
    return getModelFolder (logFolder, model).getChildFile (FilePrefix + stamp + ".xml");
}

SerialLog SerialLog::read (const juce::File& file)
{
    SerialLog log;
    log.mFile = file;

    // A day without a file counts as readable, so that its first serial can be recorded.
    if (! file.exists())
    {
        log.mDocument = makeEmptyDocument();
        return log;
    }

    auto result = XmlReader::readFile (file);
    // The error text must not stay empty here: isReadable would then be true with a null document,
    // which record dereferences.
    if (result.mRoot == nullptr)
        log.mError = result.mError.isNotEmpty() ? result.mError : juce::String ("it cannot be read");
    else if (! result.mRoot->hasTagName (RootTag))
        log.mError = "its root element is not <" + juce::String (RootTag) + ">";
    else
        log.mDocument = std::move (result.mRoot);

    return log;
}

// The document has a single owner, so it is cloned with all its elements; the null document of an
// unreadable log stays null.
SerialLog::SerialLog (const SerialLog& other)
    : mFile (other.mFile),
      mError (other.mError),
      mDocument (other.mDocument != nullptr ? std::make_unique<juce::XmlElement> (*other.mDocument) : nullptr)
{
}

SerialLog& SerialLog::operator= (const SerialLog& other)
{
    // The temporary is an rvalue, so this calls the defaulted move assignment and not this
    // operator again.
    if (this != &other)
        *this = SerialLog (other);
    return *this;
}

juce::XmlElement* SerialLog::getSerials() const
{
    // Also null for a new document, which has no such element until record adds it.
    return mDocument != nullptr ? XmlReader::getFirstChild (*mDocument, SerialsTag) : nullptr;
}

std::vector<const juce::XmlElement*> SerialLog::getAllEntries() const
{
    // Every entry counts, wherever the file holds it: a serial once written is never offered
    // again, even from an entry outside the first <Serials> element. The reader caps the depth.
    std::vector<const juce::XmlElement*> entries, pending;
    if (mDocument != nullptr)
        pending.push_back (mDocument.get());

    while (! pending.empty())
    {
        // Taking from the back visits the last child first, so entries do not come in document
        // order; the callers need only a maximum and a set. The pointers belong to mDocument and
        // last no longer than its elements.
        const auto* element = pending.back();
        pending.pop_back();
        if (element->hasTagName (SerialTag))
            entries.push_back (element);
        for (auto* child : element->getChildIterator())
            pending.push_back (child);
    }

    return entries;
}

int SerialLog::getNextIndex() const
{
    // Starting at 0 ignores negative indices and gives 1 for an empty log. An entry with index 7
    // whose serial ends in 0A counts as 10, so the next is 11; a log that has reached 255 or more
    // gives 256.
    juce::int64 highest = 0;
    for (const auto* entry : getAllEntries())
    {
        highest = juce::jmax (highest, XmlReader::getIntAttribute (*entry, IndexAttribute));
        if (const auto fields = parseSerial (entry->getStringAttribute (ValueAttribute).trim()))
            highest = juce::jmax (highest, (juce::int64) fields->mIndex);
    }

    // A day past its last index has no next one that a device could take.
    return (int) juce::jmin (highest, (juce::int64) MaxDailyIndex) + 1;
}

juce::StringArray SerialLog::getRecordedSerials() const
{
    juce::StringArray serials;
    for (const auto* entry : getAllEntries())
        serials.addIfNotAlreadyThere (entry->getStringAttribute (ValueAttribute).trim().toUpperCase());
    return serials;
}

juce::Array<juce::File> SerialLog::listLogs (const juce::File& logFolder)
{
    juce::Array<juce::File> logs;
    // A model left out of this list would have its logs missed by SerialLogIndex::read, and its
    // used serials would not be known there.
    for (auto model : { DeviceModel::HR310, DeviceModel::KS640, DeviceModel::Pello, DeviceModel::Orlo })
        for (const auto& file : listFilesWithExtension (getModelFolder (logFolder, model), ".xml"))
            if (file.getFileName().startsWith (FilePrefix))
                logs.add (file);
    return logs;
}

std::optional<SerialLog::Status> SerialLog::getStatus (const juce::String& serial) const
{
    // The serial must match exactly, including the case of its digits, and any status other than 1
    // reads as Sent.
    if (auto* serials = getSerials())
        for (auto* entry : serials->getChildWithTagNameIterator (SerialTag))
            if (entry->getStringAttribute (ValueAttribute) == serial)
                return XmlReader::getIntAttribute (*entry, StatusAttribute) == 1 ? Status::Confirmed : Status::Sent;

    return std::nullopt;
}

int SerialLog::getEntryCount() const
{
    int count = 0;
    if (auto* serials = getSerials())
        for (auto* entry : serials->getChildWithTagNameIterator (SerialTag))
        {
            juce::ignoreUnused (entry);
            ++count;
        }
    return count;
}

bool SerialLog::record (const juce::String& serial, Status status, int index)
{
    if (! isReadable())
        return false;

    auto* serials = getSerials();
    if (serials == nullptr)
        serials = mDocument->createNewChildElement (SerialsTag);

    for (auto* entry : serials->getChildWithTagNameIterator (SerialTag))
    {
        if (entry->getStringAttribute (ValueAttribute) == serial)
        {
            // The index argument is not used here: a serial already listed keeps the index of its
            // entry.
            entry->setAttribute (StatusAttribute, (int) status);
            return true;
        }
    }

    auto* entry = serials->createNewChildElement (SerialTag);
    entry->setAttribute (ValueAttribute, serial);
    entry->setAttribute (StatusAttribute, (int) status);
    entry->setAttribute (IndexAttribute, index);
    return true;
}

juce::String SerialLog::toText() const
{
    return mDocument != nullptr ? mDocument->toString() : juce::String();
}

std::optional<FileWrite> SerialLog::toFileWrite() const
{
    // Without this check the null document would give an empty text, and writing that would wipe
    // the file.
    if (! isReadable())
        return std::nullopt;

    return FileWrite::ofText (mFile, toText(), true);
}
