/*
 * Checks the rules that turn a listed address or name into a file inside a given folder. Addresses
 * go through fileNameOf and isAllowedAddress, which targetOf is expected to combine, while childOf
 * and childOfSafeName take a bare name. A refusal shows as an empty name or an empty juce::File,
 * so a caller has to test for that before it writes anything.
 */
#include "updates/DownloadTargets.h"
#include <gtest/gtest.h>

TEST (DownloadTargets, OnlyPlainNamesAndWebAddressesPass)
{
    // Query and fragment are dropped before the last slash is looked for: "Setup 2.exe?x=1/2#y/z"
    // gives "Setup 2.exe", not "z". Percent codes are decoded before the name is judged, so "%20"
    // becomes a space while "a%2Fb" is refused for its hidden slash.
    const std::pair<const char*, const char*> tails[] {
        { "http://h/fw/Corvane_HR310_v2_05.fwa", "Corvane_HR310_v2_05.fwa" },
        { "https://h/a/Setup 2.exe?x=1/2#y/z", "Setup 2.exe" },
        { "http://h/dir/../x", "x" },
        { "http://h/dir/..", "" },
        { "http://h/dir/.", "" },
        { "http://h/dir/", "" },
        { "http://h", "" },
        { "http://h/~", "" },
        { "http://h/a%2Fb", "" },
        { "http://h/%2e%2E", "" },
        { "http://h/Telvo%20Setup.exe", "Telvo Setup.exe" },
        { "http://h/a%zz", "" },
        { "http://h/.profile", "" },
        { "http://h/a\\b", "" },
        { "http://h/a:b", "" },
    };

    for (const auto& [address, name] : tails)
        EXPECT_EQ (DownloadTargets::fileNameOf (address), name) << address;

    const std::pair<const char*, bool> addresses[] {
        { "http://h/x", true },
        { "HTTPS://h/x", true },
        { "https://127.0.0.1:8080", true },
        { "file:///etc/passwd", false },
        { "ftp://h/x", false },
        { "http:///x", false },
        { "http://h/a b", false },
        { "http://h/\nx", false },
        { "", false },
    };

    for (const auto& [address, allowed] : addresses)
        EXPECT_EQ (DownloadTargets::isAllowedAddress (address), allowed) << address;

    const juce::File folder ("/tmp/telvo-folder");
    EXPECT_EQ (DownloadTargets::childOf (folder, "Cab01.spk"), folder.getChildFile ("Cab01.spk"));
    for (const auto* name : { "../x", "/x", "~", "", "a%2Fb", "..", "a/b" })
        EXPECT_EQ (DownloadTargets::childOf (folder, name), juce::File()) << name;

    EXPECT_EQ (DownloadTargets::targetOf (folder, "https://h/fw/Pello_2_10.fwu"), folder.getChildFile ("Pello_2_10.fwu"));
    EXPECT_EQ (DownloadTargets::targetOf (folder, "file:///tmp/Pello_2_10.fwu"), juce::File());
    EXPECT_EQ (DownloadTargets::targetOf (folder, "http://h/fw/.."), juce::File());
}

TEST (DownloadTargets, SafeNamesTakeAnyScriptAndSignsButNoPathOrControlCharacters)
{
    const juce::File folder ("/tmp/telvo-folder");

    // These names follow a looser rule than address names: "a:b" passes here but is refused by
    // fileNameOf. A "~" or a double dot is accepted when it does not lead the name.
    for (const auto* name : { "Cab (1)", "Room #2", u8"Grün Hall", u8"Зал", u8"部屋 4x12", "a:b", "a~", "x..y", "50% wet" })
    {
        const auto text = juce::String::fromUTF8 (name);
        EXPECT_TRUE (DownloadTargets::safeNameProblem (text).isEmpty()) << name;
        EXPECT_EQ (DownloadTargets::childOfSafeName (folder, text), folder.getChildFile (text)) << name;
    }

    // Each name is paired with a word its message must contain. "../x" breaks two rules and is
    // reported for its leading dot. Code 0x85 is a control character outside ASCII, and the last
    // name is 65 letters, or 130 bytes in UTF-8.
    const std::pair<juce::String, const char*> refused[] {
        { "", "empty" },
        { ".hidden", "dot" },
        { "..", "dot" },
        { "~", "\"~\"" },
        { "~root", "\"~\"" },
        { "../x", "dot" },
        { "a/b", "\"/\"" },
        { "a\\b", "\"\\\"" },
        { "a\nb", "control" },
        { juce::String ("a") + juce::String::charToString (0x85) + "b", "control" },
        { juce::String::repeatedString (juce::String::fromUTF8 (u8"ö"), 65), "too long" },
    };

    for (const auto& [name, reason] : refused)
    {
        EXPECT_TRUE (DownloadTargets::safeNameProblem (name).contains (reason)) << name << ": " << DownloadTargets::safeNameProblem (name);
        EXPECT_EQ (DownloadTargets::childOfSafeName (folder, name), juce::File()) << name;
    }
}
