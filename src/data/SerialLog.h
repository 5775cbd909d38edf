#pragma once

#include "AtomicFile.h"
#include "DeviceModel.h"
#include <juce_core/juce_core.h>
#include <memory>
#include <optional>
#include <vector>

/** What a device serial number holds: two decimal digits of model, then in hexadecimal the day,
    the month, the year after 2008 and the daily index. Read as one hexadecimal number, the
    fields lie in bits 31-24, 23-16, 15-12, 11-8 and 7-0. */
struct SerialFields
{
    int mModel = 0; // the DeviceModel value
    int mDay = 0; // 1..31
    int mMonth = 0; // 1..12
    int mYear = 0; // 2008..2023 fit the four bits of the field
    int mIndex = 0; // 1..255

    bool operator== (const SerialFields& other) const
    {
        return mModel == other.mModel && mDay == other.mDay && mMonth == other.mMonth && mYear == other.mYear
               && mIndex == other.mIndex;
    }
};

constexpr int FirstSerialYear = 2008;
constexpr int LastSerialYear = 2023; // the year field has four bits
constexpr int SerialTextLength = 8;
constexpr int MaxDailyIndex = 255;

/** The serial of these fields, upper-case hexadecimal. A year past the last one that fits
    gives nine characters, which no device takes. */
juce::String formatSerial (const SerialFields& fields);

/** The fields of an eight-digit hexadecimal serial, or nothing for any other text. The fields
    are read as the bits lie; whether they name a real model or date is not checked. */
std::optional<SerialFields> parseSerial (const juce::String& serial);

/** The serials written into devices, one XML file per model and day. A log that exists but
    cannot be read is never rewritten: every serial recorded must stay on record. */
class SerialLog
{
public:
    enum class Status : int
    {
        Sent = 0,
        Confirmed = 1
    };

    /** "Serial_Logs" under the base folder. */
    static juce::File getFolder (const juce::File& baseFolder);

    /** The log of this model and day, e.g. Corvane_Pello/seriallog_0F33_2011_3_15.xml. */
    static juce::File getFile (const juce::File& logFolder, DeviceModel model, int day, int month, int year);

    /** Reads the log; a missing file gives an empty log. */
    static SerialLog read (const juce::File& file);

    /** The file could be read (or does not exist yet). */
    bool isReadable() const { return mError.isEmpty(); }
    /** Why the file could not be read; empty when it could. */
    juce::String getError() const { return mError; }
    juce::File getFile() const { return mFile; }

    /** One past every index the log records, by an entry's "index" or by the index field of its
        serial, whichever is higher (a log edited by hand may hold them apart); 1 for an empty
        log. */
    int getNextIndex() const;

    /** Every serial an entry anywhere in the log holds, trimmed and in upper case. */
    juce::StringArray getRecordedSerials() const;

    /** The logs of every model under logFolder ("seriallog_" files), readable or not. */
    static juce::Array<juce::File> listLogs (const juce::File& logFolder);

    /** The status recorded for this serial, if it is recorded. */
    std::optional<Status> getStatus (const juce::String& serial) const;
    int getEntryCount() const;

    /** Records the serial: the status of its entry changes, or a new entry is appended. Refused
        for an unreadable log. */
    bool record (const juce::String& serial, Status status, int index);

    /** The log as it is written back, its folders made on the way (FileFlusher); nothing for
        an unreadable log, which is never rewritten. */
    std::optional<FileWrite> toFileWrite() const;

    /** The document as it would be written. */
    juce::String toText() const;

    /** A copy is a log of its own: recording into it leaves the original as it was. */
    SerialLog (const SerialLog& other);
    SerialLog& operator= (const SerialLog& other);
    SerialLog (SerialLog&&) = default;
    SerialLog& operator= (SerialLog&&) = default;

private:
    SerialLog() = default;

    juce::XmlElement* getSerials() const;
    /** Every "Serial" element, wherever the document holds it. */
    std::vector<const juce::XmlElement*> getAllEntries() const;

    juce::File mFile;
    juce::String mError;
    std::unique_ptr<juce::XmlElement> mDocument;
};
