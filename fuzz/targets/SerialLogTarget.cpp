// A day's serial log as the serial form reads it before it offers an index and records a
// serial.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "data/SerialLog.h"
#include <cstring>

void FuzzTargets::serialLog (const uint8_t* data, size_t size)
{
    const auto folder = FuzzEnvironment::freshFolder ("serial_log");
    const auto file = SerialLog::getFile (folder, DeviceModel::Pello, 15, 3, 2011);
    // The log's own folder has to exist before the input can be written into it.
    FuzzEnvironment::check (file.getParentDirectory().createDirectory().wasOk()
                                && FuzzEnvironment::writeFile (file, data, size),
                            "the scratch folder takes the input");

    auto log = SerialLog::read (file);
    const int next = log.getNextIndex();
    // One past MaxDailyIndex is accepted too, so a log whose last index is used up still passes.
    FuzzEnvironment::check (next >= 1 && next <= MaxDailyIndex + 1, "the next index lies in the daily range");

    const juce::String serial ("030F3301");
    if (! log.isReadable())
    {
        juce::MemoryBlock kept;
        // Recording has to fail and offer nothing to write, and the file must still hold the input
        // byte for byte. The size test comes before memcmp because an empty input may have no
        // valid data pointer.
        FuzzEnvironment::check (! log.record (serial, SerialLog::Status::Sent, 1) && ! log.toFileWrite().has_value()
                                    && file.loadFileAsData (kept) && kept.getSize() == size
                                    && (size == 0 || std::memcmp (kept.getData(), data, size) == 0),
                                "an unreadable log is left as it was");
        return;
    }

    // Recorded twice, the serial has one entry, with its last status; nothing else is lost.
    const int entries = log.getEntryCount();
    // Asked before recording, since afterwards the serial is there in either case.
    const bool known = log.getStatus (serial).has_value();
    // The write is dereferenced only once record has succeeded, which the order of the && operands
    // ensures.
    FuzzEnvironment::check (log.record (serial, SerialLog::Status::Sent, 1) && FuzzEnvironment::writeWhole (*log.toFileWrite()), "a readable log is recorded");
    auto again = SerialLog::read (file);
    // The second status goes onto the log parsed back from disk, so this also tests what the first
    // write produced.
    FuzzEnvironment::check (again.isReadable() && again.record (serial, SerialLog::Status::Confirmed, 1) && FuzzEnvironment::writeWhole (*again.toFileWrite()),
                            "the log as written reads back");

    const auto written = SerialLog::read (file);
    FuzzEnvironment::check (written.getStatus (serial) == SerialLog::Status::Confirmed, "the confirmation is kept");
    // With 3 entries before, a new serial must give 4 and a known one 3, although it was recorded
    // twice.
    FuzzEnvironment::check (written.getEntryCount() == entries + (known ? 0 : 1), "no entry is added twice or lost");
    FuzzEnvironment::check (written.getNextIndex() >= next, "the next index never goes back");
}
