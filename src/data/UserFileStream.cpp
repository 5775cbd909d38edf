/*
 * Reads regular files through a POSIX descriptor, with a size limit set by the caller. open checks
 * the name, opens it and checks the descriptor again; the stream then owns the descriptor until it
 * is destroyed. readStart and readWhole build on open and read, and give either all the bytes
 * wanted or a refusal with no data.
 */
#include "UserFileStream.h"
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool statRegular (const juce::File& file, struct stat& info)
{
    // stat follows links, so the type and size are those of the target.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

bool UserFileStream::isRegularFile (const juce::File& file)
{
    struct stat info = {};
    return statRegular (file, info);
}

std::unique_ptr<UserFileStream> UserFileStream::open (const juce::File& file, juce::int64 maxFileSize, Refusal* refusal)
{
    auto refuse = [refusal] (Refusal why)
    {
        if (refusal != nullptr)
            *refusal = why;
        return nullptr;
    };

    // Checked before opening: opening a pipe or a device can block or act on the device.
    struct stat before = {};
    if (file == juce::File() || ! statRegular (file, before))
        return refuse (Refusal::NotAFile);
    if (before.st_size > maxFileSize)
        return refuse (Refusal::TooLarge);

    // Non-blocking, in case the name was replaced by a pipe after the check.
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // ENXIO comes from names such as sockets, ELOOP from links that lead in a circle; other
    // errors, such as missing permission, count as Unreadable.
    if (descriptor < 0)
        return refuse (errno == ENXIO || errno == ELOOP ? Refusal::NotAFile : Refusal::Unreadable);

    struct stat after = {};
    // Asked of the descriptor, since the name may have come to mean another file since the first
    // check. The size kept for the stream is this one.
    if (::fstat (descriptor, &after) != 0 || ! S_ISREG (after.st_mode))
    {
        ::close (descriptor);
        return refuse (Refusal::NotAFile);
    }
    if (after.st_size > maxFileSize)
    {
        ::close (descriptor);
        return refuse (Refusal::TooLarge);
    }

    if (refusal != nullptr)
        *refusal = Refusal::None;
    // From here the destructor closes the descriptor; the refusals above had to close it
    // themselves.
    return std::unique_ptr<UserFileStream> (new UserFileStream (descriptor, (juce::int64) after.st_size));
}

UserFileStream::~UserFileStream()
{
    ::close (mDescriptor);
}

int UserFileStream::read (void* destination, int maxBytes)
{
    // Never past the length seen at opening: a file that grows meanwhile stays within its bound.
    const auto wanted = (size_t) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, maxBytes), mSize - mPosition);
    size_t done = 0;

    while (done < wanted)
    {
        // pread takes its offset from mPosition and leaves the descriptor's own alone, so
        // setPosition needs no system call. With 100 bytes, position 90 and maxBytes 30, wanted is
        // 10.
        const auto got = ::pread (mDescriptor, static_cast<char*> (destination) + done, wanted - done, (off_t) (mPosition + (juce::int64) done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file has become shorter since it was opened. Either way the caller gets
        // the count read so far.
        if (got <= 0)
            break;
        done += (size_t) got;
    }

    mPosition += (juce::int64) done;
    return (int) done;
}

bool UserFileStream::setPosition (juce::int64 newPosition)
{
    // Position 150 in a file of 100 bytes becomes 100, and the result is false.
    mPosition = juce::jlimit ((juce::int64) 0, mSize, newPosition);
    return mPosition == newPosition;
}

UserFileStream::Contents UserFileStream::readStart (const juce::File& file, size_t count, juce::int64 maxFileSize)
{
    Contents contents;
    auto stream = open (file, maxFileSize, &contents.mRefusal);
    if (stream == nullptr)
        return contents;

    contents.mFileSize = stream->getTotalLength();
    // An empty file gives 0: the loop is skipped and the result is an empty block that counts as
    // ok.
    const auto wanted = (size_t) juce::jmin ((juce::int64) count, contents.mFileSize);
    contents.mData.setSize (wanted);

    // In pieces an int can count, whatever the bound.
    for (size_t done = 0; done < wanted;)
    {
        const auto piece = (int) juce::jmin (wanted - done, (size_t) std::numeric_limits<int>::max());
        if (stream->read (static_cast<char*> (contents.mData.getData()) + done, piece) != piece)
        {
            // A short read fails the whole request, so that a caller never takes a partial block
            // for the full content.
            contents.mData.reset();
            contents.mRefusal = Refusal::Unreadable;
            break;
        }
        done += (size_t) piece;
    }
    return contents;
}

UserFileStream::Contents UserFileStream::readWhole (const juce::File& file, juce::int64 maxFileSize)
{
    // The bound is count enough, since open refuses anything larger. A negative bound is raised to
    // 0 first, as the cast would turn it into a huge count.
    return readStart (file, (size_t) juce::jmax ((juce::int64) 0, maxFileSize), maxFileSize);
}
