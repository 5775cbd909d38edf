#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The fuzz targets. Each hands one input to a reader of outside input through the entry point
    the program uses, on a scratch folder where a file is needed. An input the reader mishandles
    shows as a sanitizer report, or as an abort where a property of the reader breaks; every
    other outcome is a pass. */
namespace FuzzTargets
{
using Entry = void (*) (const uint8_t* data, size_t size);

/** Telvo.cfg, read by the central model; what it saves reads back the same. */
void config (const uint8_t* data, size_t size);
/** A ".prs" file (XML, or an older binary layout); save, load, save gives the same file. */
void presetFile (const uint8_t* data, size_t size);
/** An HR-310 ".preset" file, then the same round trip. */
void presetHR310 (const uint8_t* data, size_t size);
/** A KS-640 ".pks" file, then the same round trip. */
void presetKS640 (const uint8_t* data, size_t size);
/** A download folder of firmware files, and the newest-file choice for every model. */
void firmware (const uint8_t* data, size_t size);
/** A day's serial log; recording a serial keeps every entry, and an unreadable log stays as it
    was. */
void serialLog (const uint8_t* data, size_t size);
/** A sequence of input reports, read for one model. */
void reports (const uint8_t* data, size_t size);
/** The product list of the update checks; every name it gives stays in its folder. */
void productList (const uint8_t* data, size_t size);
/** A ".wav" recording turned into a Pello user impulse's samples and an HR-310 image. */
void recordingWav (const uint8_t* data, size_t size);
/** An ".aiff" recording, the same. */
void recordingAiff (const uint8_t* data, size_t size);
/** A ".usp" user impulse file, read and synthesised. */
void userImpulse (const uint8_t* data, size_t size);
/** A ".spk" cabinet file turned into both 48 kHz images with their sums. */
void cabinetFile (const uint8_t* data, size_t size);

struct Target
{
    const char* mName; // of its corpus folder, dictionary and libFuzzer executable
    Entry mEntry;
};

/** Every target. */
const std::vector<Target>& all();

/** The target by name, or null. */
const Target* find (const char* name);
} // namespace FuzzTargets
