/*
 * Decides where a downloaded file may be saved, using string and path checks alone, without
 * touching the disk or network. An address passes through a scheme and host check, then its last
 * path segment is cut out, decoded and checked, and only then joined to the folder. Each failure
 * comes back as false, an empty string or an empty File, so the last step refuses whatever an
 * earlier one refused.
 */
#include "DownloadTargets.h"

namespace
{
// File systems take 255 bytes; the temporary file of a download adds to the name.
constexpr int MaxFileNameLength = 128;

const char* const FileNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._- ";

/** The text with its "%XX" escapes turned into the characters they stand for ("%20" is a
    space), so the name is checked as it will be saved. */
juce::String decodeEscapes (const juce::String& text)
{
    juce::String result;

    for (int i = 0; i < text.length(); ++i)
    {
        const auto high = juce::CharacterFunctions::getHexDigitValue (text[i + 1]);
        const auto low = juce::CharacterFunctions::getHexDigitValue (text[i + 2]);

        if (text[i] == '%' && high >= 0 && low >= 0)
        {
            // "%41" gives 4 * 16 + 1 = 65, "A". Each escape becomes one character, so UTF-8
            // sequences are not joined.
            result << juce::String::charToString ((juce::juce_wchar) (high * 16 + low));
            // With the loop's own step this passes the whole escape, so nothing is decoded twice:
            // "%2541" ends as "%41".
            i += 2;
        }
        else
        {
            result << juce::String::charToString (text[i]);
        }
    }

    return result;
}
} // namespace

bool DownloadTargets::isAllowedAddress (const juce::String& address)
{
    for (auto character : address)
        if (character <= ' ' || character == 0x7f)
            return false;

    juce::String rest;
    if (address.startsWithIgnoreCase ("http://"))
        rest = address.substring (7);
    else if (address.startsWithIgnoreCase ("https://"))
        rest = address.substring (8);
    else
        return false;

    const auto host = rest.upToFirstOccurrenceOf ("/", false, false)
                          .upToFirstOccurrenceOf ("?", false, false)
                          .upToFirstOccurrenceOf ("#", false, false);
    return host.isNotEmpty();
}

bool DownloadTargets::isPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name.length() <= MaxFileNameLength && ! name.startsWithChar ('.')
           && name.containsOnly (FileNameCharacters);
}

juce::String DownloadTargets::safeNameProblem (const juce::String& name)
{
    if (name.isEmpty())
        return "the name is empty";
    // Counted in bytes, because a letter outside ASCII takes two to four of them in UTF-8.
    if ((int) name.getNumBytesAsUTF8() > MaxFileNameLength)
        return "the name is too long";
    if (name.startsWithChar ('.'))
        return "the name starts with a dot";
    if (name.startsWithChar ('~'))
        return "the name starts with \"~\"";
    if (name.containsAnyOf ("/\\"))
        return "the name contains \"/\" or \"\\\"";

    for (auto character : name)
        if (character < ' ' || (character >= 0x7f && character <= 0x9f))
            return "the name contains a control character";

    return {};
}

juce::File DownloadTargets::childOfSafeName (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File() || safeNameProblem (name).isNotEmpty())
        return {};

    const auto child = folder.getChildFile (name);
    // getChildFile takes an absolute path as it stands, so the result's parent is compared with
    // the folder as well.
    return child.getParentDirectory() == folder ? child : juce::File();
}

juce::String DownloadTargets::fileNameOf (const juce::String& address)
{
    const auto path = address.upToFirstOccurrenceOf ("#", false, false)
                          .upToFirstOccurrenceOf ("?", false, false)
                          .fromFirstOccurrenceOf ("://", false, false);

    // "http://host" names no file: the host is not a name to save under.
    if (! path.containsChar ('/'))
        return {};

    // Decoded only after the split: "a%2Fb" becomes "a/b" and is refused, rather than shortened to
    // "b".
    const auto name = decodeEscapes (path.fromLastOccurrenceOf ("/", false, false));
    return isPlainFileName (name) ? name : juce::String();
}

juce::File DownloadTargets::childOf (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File() || ! isPlainFileName (name))
        return {};

    const auto child = folder.getChildFile (name);
    return child.getParentDirectory() == folder ? child : juce::File();
}

juce::File DownloadTargets::targetOf (const juce::File& folder, const juce::String& address)
{
    // fileNameOf does not check the scheme, so the address is tested first.
    return isAllowedAddress (address) ? childOf (folder, fileNameOf (address)) : juce::File();
}
