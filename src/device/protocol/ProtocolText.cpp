/*
 * Reads and writes text and raw byte fields of a report. The functions first clip their field to
 * the report, so an offset or length beyond its end touches no byte outside it. Both writers zero
 * what the text leaves free, and the reader relies on that zero to find the end of a short text.
 */
#include "ProtocolText.h"

namespace
{
/** The part of [offset, offset + length) that lies inside a report. */
int clippedLength (int offset, int length)
{
    if (offset < 0 || offset >= HidReportSize || length <= 0)
        return 0;
    return juce::jmin (length, HidReportSize - offset);
}
} // namespace

void ProtocolText::writeUtf8 (HidReport& report, int offset, int length, const juce::String& text, int maxCharacters)
{
    const int room = clippedLength (offset, length);
    const auto kept = text.substring (0, juce::jmax (0, maxCharacters));
    const auto utf8 = kept.toUTF8();
    // The size includes the terminator, hence the minus one. The cut counts bytes and can fall
    // inside a multi-byte character.
    const int byteCount = juce::jmin (room, (int) utf8.sizeInBytes() - 1);

    for (int i = 0; i < room; ++i)
        report[(size_t) (offset + i)] = i < byteCount ? (juce::uint8) utf8.getAddress()[i] : 0;
}

void ProtocolText::writeLowBytes (HidReport& report, int offset, int length, const juce::String& text)
{
    const int room = clippedLength (offset, length);
    auto character = text.getCharPointer();

    for (int i = 0; i < room; ++i)
    {
        // Only the low byte survives: U+0141 is written as 0x41.
        const auto codePoint = character.isEmpty() ? 0u : (juce::uint32) character.getAndAdvance();
        report[(size_t) (offset + i)] = (juce::uint8) (codePoint & 0xFF);
    }
}

juce::String ProtocolText::read (const HidReport& report, int offset, int length)
{
    const int room = clippedLength (offset, length);
    int size = 0;
    while (size < room && report[(size_t) (offset + size)] != 0)
        ++size;

    if (size == 0)
        return {};

    const auto* bytes = reinterpret_cast<const char*> (report.data() + offset);
    if (juce::CharPointer_UTF8::isValidString (bytes, size))
        return juce::String (juce::CharPointer_UTF8 (bytes), (size_t) size);

    // Not UTF-8: the device's own 8-bit characters, one per byte.
    juce::String text;
    // Characters from 128 to 255 take two bytes each in UTF-8, so twice the size is enough.
    text.preallocateBytes ((size_t) size * 2);
    for (int i = 0; i < size; ++i)
        text << juce::String::charToString ((juce::juce_wchar) report[(size_t) (offset + i)]);
    return text;
}

void ProtocolText::readBytes (const HidReport& report, int offset, int length, juce::uint8* destination)
{
    const int room = clippedLength (offset, length);
    // Runs to length, not room, so the destination must hold the full length even when the field
    // is clipped.
    for (int i = 0; i < length; ++i)
        destination[i] = i < room ? report[(size_t) (offset + i)] : 0;
}
