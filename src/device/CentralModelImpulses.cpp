// Impulse files and device impulse images: thin file and transfer wrappers around the image
// builders of src/data.
#include "CentralModel.h"
#include "DeviceReaderThread.h"
#include "DeviceWriterThread.h"
#include "data/AtomicFile.h"
#include "data/Cabinet48Images.h"
#include "data/UserFileStream.h"

namespace
{
/** The first size bytes of a file of at most maxFileSize bytes; false when it cannot be read,
    is shorter or longer. */
bool readFileStart (const juce::File& file, int size, juce::int64 maxFileSize, juce::MemoryBlock& bytes)
{
    auto contents = UserFileStream::readStart (file, (size_t) size, maxFileSize);
    if (! contents.isOk() || contents.mFileSize < size)
        return false;

    bytes = std::move (contents.mData);
    return true;
}

/** Reads a complete cabinet file, builds an image from it and writes it beside the source. */
int writeImage (const juce::File& source, const std::function<juce::MemoryBlock (const CabinetFile&)>& build)
{
    juce::MemoryBlock bytes;
    if (! readFileStart (source, CabinetFile::CompleteSize, CabinetFile::MaxFileSize, bytes))
        return 1;

    const auto image = build (CabinetFile (std::move (bytes)));
    if (image.isEmpty())
        return 1;

    return AtomicFile::write (Cabinet48File::imageFileFor (source), image) ? 0 : 1;
}

/** Fills the sums of the image beside the source; only an image of exactly its form's size
    is touched. */
int writeImageSums (const juce::File& source, int size, bool (*writeSums) (juce::MemoryBlock&))
{
    const auto imageFile = Cabinet48File::imageFileFor (source);
    juce::MemoryBlock image;
    if (! readFileStart (imageFile, size, size, image) || ! writeSums (image))
        return 1;

    return AtomicFile::write (imageFile, image) ? 0 : 1;
}
} // namespace

int CentralModel::convertCabinetFileTo48k (const juce::File& source)
{
    return writeImage (source, [] (const CabinetFile& cabinet)
                       { return Cabinet48File::build (cabinet); });
}

int CentralModel::writeCabinet48Checksums (const juce::File& source)
{
    return writeImageSums (source, Cabinet48File::Size, Cabinet48File::writeSums);
}

int CentralModel::extractSingleImpulse48k (const juce::File& source, int microphone, int side)
{
    return writeImage (source, [=] (const CabinetFile& cabinet)
                       { return SingleImpulse48File::build (cabinet, microphone, side); });
}

int CentralModel::writeSingleImpulse48Checksums (const juce::File& source)
{
    return writeImageSums (source, SingleImpulse48File::Size, SingleImpulse48File::writeSums);
}

void CentralModel::sendCabinetImpulse (const juce::File& source, int microphone, int side)
{
    // A preview chosen while another is still on its way takes the place of any that waits.
    auto* writer = DeviceWriterThread::getInstance (false);
    if (writer == nullptr)
        return;

    // A failed conversion leaves whatever lay beside the source alone, and sends nothing.
    if (! source.existsAsFile() || extractSingleImpulse48k (source, microphone, side) != 0)
        return;

    const auto imageFile = Cabinet48File::imageFileFor (source);
    auto image = std::make_shared<juce::MemoryBlock>();

    if (writeSingleImpulse48Checksums (source) == 0 && readFileStart (imageFile, SingleImpulse48File::Size, SingleImpulse48File::Size, *image))
    {
        if (auto* reader = DeviceReaderThread::getInstance (false))
            reader->mOperationDone = false;

        writer->startPreviewTransfer (TransferKind::PelloCabinet, (int) image->getSize(), ShortCabinetHeaderArg, source.getFileNameWithoutExtension(), 0, image);
    }

    imageFile.deleteFile();
}
