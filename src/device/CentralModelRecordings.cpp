// Recordings and user impulse files on their way to a device: file and transfer wrappers around
// the conversions of src/data.
#include "CentralModel.h"
#include "DeviceWriterThread.h"
#include "data/RawImpulse.h"
#include "data/RecordingImpulse.h"
#include "data/UserFileStream.h"
#include "data/UserImpulseFile.h"

namespace
{
constexpr int PelloRate = 48000;

/** Hands an impulse to the writer, named after its source file. */
bool startImpulseTransfer (TransferKind kind, const juce::uint8* bytes, size_t size, const juce::File& source, int bank, int slot)
{
    auto* writer = DeviceWriterThread::getInstance (false);
    // Without a writer nothing is started, and the send methods below return false.
    if (writer == nullptr)
        return false;

    // The bytes are copied into a block with shared ownership because the callers pass pointers
    // into short-lived impulses, which are gone once the send method returns while the transfer
    // may still be reading.
    auto data = std::make_shared<const juce::MemoryBlock> (bytes, size);
    return writer->startTransfer (kind, (int) size, bank, source.getFileNameWithoutExtension(), slot, std::move (data));
}

bool sendRawImpulse (const RawImpulse& impulse, const juce::File& source, int bank, int slot)
{
    return startImpulseTransfer (TransferKind::PelloUserImpulse, impulse.mBytes.data(), impulse.mBytes.size(), source, bank, slot);
}
} // namespace

// The buffer comes without a length, so the caller must provide room for the whole impulse;
// sendAudioFileAsImpulse makes it at least RawImpulse::SampleCount floats first.
bool CentralModel::readAudioFileImpulse (const juce::File& file, float* buffer, int rate)
{
    return RecordingImpulse::readSamples (file, rate, buffer);
}

bool CentralModel::sendAudioFileAsImpulse (const juce::File& file, int bank, int slot)
{
    if (! file.existsAsFile())
        return false;

    // A buffer left larger by a user impulse file serves as well.
    if (mConversionBuffer.size() < (size_t) RawImpulse::SampleCount)
        mConversionBuffer.assign ((size_t) RawImpulse::SampleCount, 0.0f);

    if (! readAudioFileImpulse (file, mConversionBuffer.data(), PelloRate))
        return false;

    return sendRawImpulse (RawImpulse::fromSamples (mConversionBuffer.data()), file, bank, slot);
}

// Unlike the Pello route this needs no conversion buffer, as the image is built straight from the
// file. An empty result ends in false before its bytes are touched.
bool CentralModel::sendAudioFileAsImage96k (const juce::File& file, int bank, int slot)
{
    if (! file.existsAsFile())
        return false;

    const auto image = RecordingImpulse::makeImage96k (file);
    return image && startImpulseTransfer (TransferKind::HRImpulse, image->mBytes.data(), image->mBytes.size(), file, bank, slot);
}

// Returns 0 on success and 1 on failure, the reverse of the bool methods here. The samples are
// left in mConversionBuffer, and the first spectrum block and FFT buffer serve as scratch space,
// so two calls must not overlap.
int CentralModel::readUserImpulseFile (const juce::File& file)
{
    auto in = UserFileStream::open (file, UserImpulseFile::MaxFileSize);
    if (in == nullptr)
        return 1;

    const auto impulse = UserImpulseFile::read (*in);
    if (! impulse)
        return 1;

    if (mConversionBuffer.size() < (size_t) UserImpulseFile::TimeDomainSampleCount)
        mConversionBuffer.assign ((size_t) UserImpulseFile::TimeDomainSampleCount, 0.0f);

    return impulse->synthesise (mSpectrumBlocks[0], mFft, mFftBuffers[0].data(), mConversionBuffer.data()) ? 0 : 1;
}

bool CentralModel::sendUserImpulseFile (const juce::File& file, int bank, int slot)
{
    if (! file.existsAsFile())
        return false;

    // Sized and zeroed on each send, so no samples of an earlier conversion remain, and the size
    // check in readUserImpulseFile finds the buffer large enough.
    mConversionBuffer.assign ((size_t) UserImpulseFile::TimeDomainSampleCount, 0.0f);
    if (readUserImpulseFile (file) != 0)
        return false;

    // Normalising can yield no impulse; then nothing is sent and the result is false.
    const auto impulse = RawImpulse::normalisedFrom (mConversionBuffer.data());
    return impulse && sendRawImpulse (*impulse, file, bank, slot);
}
