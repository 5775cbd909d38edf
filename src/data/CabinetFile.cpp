/*
 * Reads a cabinet file's header for listing and gives access to the bytes of a file already
 * loaded.
 */
#include "CabinetFile.h"
#include "UserFileStream.h"

std::optional<std::array<juce::uint8, CabinetFile::HeaderSize>> CabinetFile::readHeader (const juce::File& file)
{
    const auto contents = UserFileStream::readStart (file, HeaderSize, MaxFileSize);
    // A file that ends inside the header is refused, not padded with zeros.
    if (! contents.isOk() || contents.mData.getSize() < (size_t) HeaderSize)
        return std::nullopt;

    std::array<juce::uint8, HeaderSize> header {};
    contents.mData.copyTo (header.data(), 0, header.size());
    return header;
}

const juce::uint8* CabinetFile::bytesAt (int offset) const
{
    jassert (isComplete() && offset >= 0 && offset < CompleteSize);
    return static_cast<const juce::uint8*> (mBytes.getData()) + offset;
}
