#pragma once

#include <juce_core/juce_core.h>
#include <memory>

/** The one way to read a file from a folder the user controls (presets, impulses, Binaries,
    serial logs, downloads, Telvo.cfg). Only a regular file is opened (a link is followed, then
    checked), without ever blocking: a named pipe, a device node such as /dev/zero, a folder or a
    dangling link is refused before any byte is read, and so is a file larger than the largest
    valid file of its kind. */
class UserFileStream : public juce::InputStream
{
public:
    enum class Refusal
    {
        None,
        NotAFile, // missing, a folder, a pipe, a device, a dangling or looping link
        TooLarge,
        Unreadable
    };

    /** The file opened for reading, or null with the reason in refusal. */
    static std::unique_ptr<UserFileStream> open (const juce::File& file, juce::int64 maxFileSize, Refusal* refusal = nullptr);

    /** What a whole or partial read gives: the bytes, the file's length and why it failed. */
    struct Contents
    {
        juce::MemoryBlock mData;
        juce::int64 mFileSize = 0;
        Refusal mRefusal = Refusal::Unreadable;

        bool isOk() const { return mRefusal == Refusal::None; }
    };

    /** The first count bytes, or fewer when the file is shorter. */
    static Contents readStart (const juce::File& file, size_t count, juce::int64 maxFileSize);

    /** The whole file. */
    static Contents readWhole (const juce::File& file, juce::int64 maxFileSize);

    /** A regular file once links are followed; nothing is opened. */
    static bool isRegularFile (const juce::File& file);

    ~UserFileStream() override;

    juce::int64 getTotalLength() override { return mSize; }
    bool isExhausted() override { return mPosition >= mSize; }
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return mPosition; }
    bool setPosition (juce::int64 newPosition) override;

private:
    UserFileStream (int descriptor, juce::int64 size) : mDescriptor (descriptor), mSize (size) {}

    int mDescriptor;
    juce::int64 mSize;
    juce::int64 mPosition = 0;
};
