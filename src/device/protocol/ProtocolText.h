#pragma once

#include "DeviceProtocol.h"

/** The text fields of the reports.

    Text goes out either as UTF-8 (transfer names) or as one byte per character (preset names,
    impulse names of presets), cut to the field and zero padded. Text from the device is read
    up to its first zero byte or the end of its field.
*/
namespace ProtocolText
{
/** The UTF-8 bytes of the first maxCharacters characters, cut to length bytes, zero padded. */
void writeUtf8 (HidReport& report, int offset, int length, const juce::String& text, int maxCharacters);

/** The low 8 bits of each of the first length characters, zero padded. */
void writeLowBytes (HidReport& report, int offset, int length, const juce::String& text);

/** The bytes from offset up to the first zero or length bytes; offsets outside the report
    give what lies inside it. UTF-8 when the bytes are valid UTF-8, else one character per byte. */
juce::String read (const HidReport& report, int offset, int length);

/** Copies length raw bytes (clipped to the report) into destination, zero filling the rest. */
void readBytes (const HidReport& report, int offset, int length, juce::uint8* destination);
} // namespace ProtocolText
