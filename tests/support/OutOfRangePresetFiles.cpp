#include "OutOfRangePresetFiles.h"
#include <gtest/gtest.h>

namespace
{
/** A number of one instance, and where each format keeps it. */
struct Number
{
    const char* mKey;
    int mId;
    int mInstance;
    int mHR310Integer; // k of a ".preset" integer; -1: the format has none
    int mKS640Integer; // k of a ".pks" channel record's integer
};

const Number Numbers[] = {
    { "PRS_AMP_MODEL", 11, 0, -1, 32 },
    { "PRS_AMP_GAIN", 12, 0, -1, 33 },
    { "PRS_MIC", 273, 0, 3, 3 },
    { "PRS_DISTANCE", 274, 0, 4, 4 },
    { "PRS_EQ_F0", 284, 0, 27, 11 },
    { "PRS_COMP_THRESHOLD", 293, 0, 12, 20 },
    { "PRS_MIC", 273, 1, -1, 3 },
};

/** The row a number goes to on a model, as the model tables give it: its text up to "holds",
    and its largest device value. No row: the model does not take it. */
struct Row
{
    const char* mText;
    int mLargest;
};

Row rowOf (DeviceModel model, int id, int instance)
{
    struct Entry
    {
        int mId;
        int mInstance;
        Row mRow;
    };
    static const Entry pello[] = {
        { 11, 0, { "Row 1 \"PwAmp Model\"", 7 } },
        { 12, 0, { "Row 2 \"PwAmp Volume\"", 30 } },
        { 273, 0, { "Row 13 \"Microphone\"", 7 } },
        { 274, 0, { "Row 14 \"Distance\"", 127 } },
        { 284, 0, { "Row 19 \"EQ Gain1\"", 40 } },
    };
    static const Entry hr310[] = {
        { 11, 0, { "Row 35 \"PwAmp Model\"", 7 } },
        { 12, 0, { "Row 36 \"PwAmp Volume\"", 30 } },
        { 273, 0, { "Row 2 \"Microphone\" (side A)", 7 } },
        { 274, 0, { "Row 5 \"Distance\" (side A)", 127 } },
        { 284, 0, { "Row 14 \"EQ Gain1\"", 40 } },
        { 293, 0, { "Row 23 \"Comp Threshold\"", 63 } },
        { 273, 1, { "Row 41 \"Microphone\" (side B)", 7 } },
    };
    static const Entry ks640[] = {
        { 11, 0, { "Row 2 \"PwAmp Model\" (channel A)", 7 } },
        { 12, 0, { "Row 3 \"PwAmp Volume\" (channel A)", 30 } },
        { 273, 0, { "Row 8 \"Microphone\" (channel A)", 7 } },
        { 274, 0, { "Row 11 \"Distance\" (channel A)", 127 } },
        { 284, 0, { "Row 20 \"EQ Gain1\" (channel A)", 40 } },
        { 293, 0, { "Row 29 \"Comp Threshold\" (channel A)", 63 } },
        { 273, 1, { "Row 49 \"Microphone\" (channel B)", 7 } },
    };

    const auto find = [&] (const auto& entries) -> Row
    {
        for (const auto& entry : entries)
            if (entry.mId == id && entry.mInstance == instance)
                return entry.mRow;
        return { nullptr, 0 };
    };

    switch (model)
    {
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            return find (pello);
        case DeviceModel::HR310:
            return find (hr310);
        case DeviceModel::KS640:
            return find (ks640);
        case DeviceModel::None:
            break;
    }
    return { nullptr, 0 };
}

/** The refusal's line for a number, or empty when the file is taken: a row refuses what lies
    outside 0 to its largest value; a number no row takes is refused only when a signed byte
    cannot hold it, which a file of bytes never states. */
juce::String problemOf (DeviceModel model, const Number& number, juce::int64 value, bool fileOfBytes)
{
    const auto row = rowOf (model, number.mId, number.mInstance);
    const auto holds = " holds " + juce::String (value) + ", outside ";

    if (row.mText != nullptr)
        return (value < 0 || value > row.mLargest) ? row.mText + holds + "0 to " + juce::String (row.mLargest) + "." : juce::String();

    if (fileOfBytes || (value >= -128 && value <= 127))
        return {};
    return juce::String ("Key \"") + number.mKey + "\" of instance " + juce::String (number.mInstance) + holds + "-128 to 127.";
}

void putInt (juce::MemoryBlock& bytes, size_t offset, juce::int64 value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = (char) (juce::uint8) ((juce::uint64) value >> (8 * i));
}

juce::MemoryBlock xmlFile (const Number& number, juce::int64 value)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRS><PRS_VERSION value=\"4\"/><PRS_NB_INST value=\"2\"/><INSTANCES>");
    for (int instance = 0; instance < 2; ++instance)
    {
        text << "<INSTANCE ID=\"" << instance << "\"><PRS_AMP_BYPASS value=\"1\"/>";
        if (instance == number.mInstance)
            text << "<" << number.mKey << " value=\"" << value << "\"/>";
        text << "</INSTANCE>";
    }
    text << "</INSTANCES></PRS>\n";
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

/** Layout 3: product and layout bytes, then the block from its byte 1 (11-byte header whose
    byte 4 is the instance count, instance k at block byte 11 + 1,322 k), bytes with no value
    0xFF. */
juce::MemoryBlock legacyFile (const Number& number, juce::uint8 value)
{
    constexpr int instanceSize = 1322;
    juce::MemoryBlock bytes ((size_t) (2 + 10 + 2 * instanceSize));
    bytes.fillWith (0xFF);
    bytes[0] = 3;
    bytes[1] = 3;
    for (size_t i = 2; i < 12; ++i)
        bytes[i] = 0;
    bytes[5] = 2;
    bytes[(size_t) (1 + 1 + number.mId + instanceSize * number.mInstance)] = (char) value;
    return bytes;
}

juce::MemoryBlock hr310File (const Number& number, juce::int64 value)
{
    juce::MemoryBlock bytes (146, true);
    bytes.copyFrom ("Imported", 0, 8);
    putInt (bytes, (size_t) (10 + 4 * number.mHR310Integer), value);
    return bytes;
}

juce::MemoryBlock ks640File (const Number& number, juce::int64 value)
{
    const size_t channels[] = { 20, 186 };
    juce::MemoryBlock bytes (352, true);
    putInt (bytes, 0, 2);
    bytes.copyFrom ("Channel A", 20, 9);
    bytes.copyFrom ("Channel B", 186, 9);
    putInt (bytes, channels[number.mInstance] + (size_t) (10 + 4 * number.mKS640Integer), value);
    return bytes;
}
} // namespace

juce::File OutOfRangePresetFiles::File::writeInto (const juce::File& folder) const
{
    const auto file = folder.getChildFile (mName);
    EXPECT_TRUE (file.replaceWithData (mContent.getData(), mContent.getSize())) << mName;
    return file;
}

std::vector<OutOfRangePresetFiles::File> OutOfRangePresetFiles::forModel (DeviceModel model)
{
    std::vector<File> files;
    const auto add = [&] (const juce::String& format, const Number& number, juce::int64 value, const juce::String& extension, juce::MemoryBlock content)
    {
        const auto problem = problemOf (model, number, value, format == "Binary");
        if (problem.isNotEmpty())
            files.push_back ({ format + " " + number.mKey + " " + juce::String (number.mInstance) + " " + juce::String (value) + extension, std::move (content), problem });
    };

    for (const auto& number : Numbers)
    {
        for (const juce::int64 value : { 300, 999, -5 })
        {
            add ("Xml", number, value, ".prs", xmlFile (number, value));
            if (number.mHR310Integer >= 0 && number.mInstance == 0)
                add ("Import", number, value, ".preset", hr310File (number, value));
            add ("Import", number, value, ".pks", ks640File (number, value));
        }
        add ("Binary", number, 200, ".prs", legacyFile (number, 200));
    }
    return files;
}
