// The download folder as the update page sees it: the newest firmware for each model, then the
// chosen file's check before it is sent.
//
// An input is a list of files, each a name-length byte, the name's bytes (one character each),
// a 16-bit little-endian content length and the content; the last one may be cut short.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "data/FirmwareFiles.h"

namespace
{
class InputReader
{
public:
    InputReader (const uint8_t* data, size_t size) : mData (data), mSize (size) {}

    bool atEnd() const { return mPosition >= mSize; }

    /** Up to count bytes, fewer at the end of the input. */
    juce::MemoryBlock take (size_t count)
    {
        count = juce::jmin (count, mSize - mPosition);
        juce::MemoryBlock bytes (mData + mPosition, count);
        mPosition += count;
        return bytes;
    }

    size_t takeLength (size_t bytes)
    {
        const auto field = take (bytes);
        size_t length = 0;
        for (size_t i = field.getSize(); i-- > 0;)
            length = length * 256 + (uint8_t) field[i];
        return length;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

/** A file name from its bytes; empty for one that names no file of the folder (".", ".."). */
juce::String fileName (const juce::MemoryBlock& bytes)
{
    juce::String name;
    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        // A file name holds any character but the separator and NUL.
        const auto byte = (uint8_t) bytes[i];
        name += (byte == '/' || byte == 0) ? (juce::juce_wchar) '_' : (juce::juce_wchar) byte;
    }

    return name == "." || name == ".." ? juce::String() : name;
}
} // namespace

void FuzzTargets::firmware (const uint8_t* data, size_t size)
{
    const auto folder = FuzzEnvironment::freshFolder ("firmware");

    for (InputReader input (data, size); ! input.atEnd();)
    {
        const auto name = fileName (input.take (input.takeLength (1)));
        const auto contents = input.take (input.takeLength (2));

        // Not getChildFile: it takes a name starting with "~" for a path of its own. A name
        // too long for the folder is a file that cannot be there.
        const juce::File file (folder.getFullPathName() + "/" + name);
        if (name.isNotEmpty() && file.getParentDirectory() == folder)
            FuzzEnvironment::writeFile (file, contents.getData(), contents.getSize());
    }

    for (auto model : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
    {
        const auto choice = FirmwareFiles::choose (folder, model);
        if (! choice)
            continue;

        FuzzEnvironment::check (choice->mFile.existsAsFile() && choice->mFile.getParentDirectory() == folder,
                                "the chosen firmware is a file of the folder");
        FuzzEnvironment::check (isPelloFamily (model) || choice->mFileB.existsAsFile(),
                                "an HR-310 or KS-640 firmware comes with its part B");

        juce::MemoryBlock contents;
        FuzzEnvironment::check (choice->mFile.loadFileAsData (contents), "the chosen firmware reads");
        FirmwareFiles::checkBeforeSending (choice->mFile, model, contents);
        choice->mVersion.toString();
    }
}
