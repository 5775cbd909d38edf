// Cabinet files (".spk") as the lists and the impulse conversions read them: the header a list
// shows, and both 48 kHz forms written beside the file and sealed with their sums. A cabinet
// file is only taken whole, so a short input is also tried as the head of a whole file, the
// rest of its samples zero.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "data/Cabinet48Images.h"
#include "data/CabinetFile.h"
#include "device/CentralModel.h"
#include <algorithm>

namespace
{
void convert (CentralModel& central, const juce::File& source, bool whole)
{
    const auto image = Cabinet48File::imageFileFor (source);

    const bool converted = central.convertCabinetFileTo48k (source) == 0;
    FuzzEnvironment::check (converted == whole, "only a whole cabinet file is converted");
    if (converted)
    {
        FuzzEnvironment::check (image.getSize() == Cabinet48File::Size, "the full image has its size");
        FuzzEnvironment::check (central.writeCabinet48Checksums (source) == 0, "the full image takes its sums");
    }

    const bool extracted = central.extractSingleImpulse48k (source, 3, 1) == 0;
    FuzzEnvironment::check (extracted == whole, "only a whole cabinet file gives a single image");
    if (extracted)
    {
        FuzzEnvironment::check (image.getSize() == SingleImpulse48File::Size, "the single image has its size");
        FuzzEnvironment::check (central.writeSingleImpulse48Checksums (source) == 0, "the single image takes its sums");
    }
}
} // namespace

void FuzzTargets::cabinetFile (const uint8_t* data, size_t size)
{
    const auto folder = FuzzEnvironment::freshFolder ("cabinet");
    {
        CentralModel central ({ folder, false });

        const auto asGiven = FuzzEnvironment::inputFile ("cabinet-input", ".spk", data, size);
        const auto header = CabinetFile::readHeader (asGiven);
        FuzzEnvironment::check (header.has_value() == (size >= (size_t) CabinetFile::HeaderSize && (juce::int64) size <= CabinetFile::MaxFileSize),
                                "a list reads the header of every file that holds one");
        FuzzEnvironment::check (! header || std::equal (header->begin(), header->end(), data), "the header is the file's first bytes");
        convert (central, asGiven, size >= (size_t) CabinetFile::CompleteSize);

        juce::MemoryBlock padded (data, std::min (size, (size_t) CabinetFile::CompleteSize));
        padded.setSize ((size_t) CabinetFile::CompleteSize, true);
        const auto whole = FuzzEnvironment::inputFile ("cabinet-whole", ".spk", padded.getData(), padded.getSize());
        convert (central, whole, true);
    }
    CentralModel::resetForTests();
}
