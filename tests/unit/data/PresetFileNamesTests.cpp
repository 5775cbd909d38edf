// Device preset names made into file names: always a file directly in its folder, or none.
#include "data/FolderListing.h"
#include "data/PresetFileNames.h"
#include "support/CentralModelFixture.h"

// Separators and control characters are dropped, and leading dots and tildes too, so "../../evil"
// comes down to "evil". A name with nothing left, such as "..", is refused.
TEST (PresetFileNames, DeviceNamesStayInsideTheirFolder)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();

    struct Case
    {
        const char* mName;
        const char* mFileName; // nullptr: refused
    };
    const Case cases[] = {
        { "Clean", "Clean.prs" },
        { "CRUNCH 2", "CRUNCH 2.prs" },
        { "AC/DC", "ACDC.prs" },
        { "/etc/passwd", "etcpasswd.prs" },
        { "../../evil", "evil.prs" },
        { "..", nullptr },
        { ".hidden", "hidden.prs" },
        { "~root", "root.prs" },
        { "a\\b", "ab.prs" },
        { "tab\there", "tabhere.prs" },
        { "", nullptr },
        { "   ", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        const auto file = PresetFileNames::presetFileFor (folder, c.mName);
        if (c.mFileName == nullptr)
        {
            // A refusal is an empty file object, which callers must check for before they write.
            EXPECT_EQ (file, juce::File());
            continue;
        }
        EXPECT_EQ (file.getParentDirectory(), folder);
        EXPECT_EQ (file.getFileName(), juce::String (c.mFileName));
    }

    // The backup names its files after the slot.
    EXPECT_EQ (PresetFileNames::presetFileFor (folder, "Clean", "7 ").getFileName(), "7 Clean.prs");
    // The prefix comes before the dots here, so the name must be cleaned even when it doesn't
    // start the file name.
    EXPECT_EQ (PresetFileNames::presetFileFor (folder, "../x", "7 ").getParentDirectory(), folder);
}

// The extension has to match at the end of the name: "d.prs.bak" contains ".prs" but is left out,
// and so is "c.preset".
TEST (FolderListing, ListsOneExtensionWhateverItsCaseInNameOrder)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();
    for (auto name : { "b.prs", "A.PRS", "c.preset", "d.prs.bak", "e.pks" })
        folder.getChildFile (name).replaceWithText ("x");
    // A folder whose name ends in the extension must not be listed as a preset.
    folder.getChildFile ("sub.prs").createDirectory();

    juce::StringArray names;
    for (const auto& file : listFilesWithExtension (folder, ".prs"))
        names.add (file.getFileName());
    EXPECT_EQ (names, juce::StringArray ({ "A.PRS", "b.prs" }));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE (listFilesWithExtension (folder.getChildFile ("missing"), ".prs").isEmpty());
}

// The order of the extensions comes first and the name order applies within each group, so "z.prs"
// precedes "m.preset" and "a.PKS" comes near the end.
TEST (FolderListing, ListsSeveralExtensionsGroupedInTheOrderGiven)
{
    TemporaryFolder temporary;
    const auto folder = temporary.getFolder();
    for (auto name : { "b.pks", "z.prs", "a.PKS", "m.preset", "y.prs", "n.wav" })
        folder.getChildFile (name).replaceWithText ("x");

    juce::StringArray names;
    for (const auto& file : listFilesWithExtensions (folder, { ".prs", ".preset", ".pks" }))
        names.add (file.getFileName());
    EXPECT_EQ (names, juce::StringArray ({ "y.prs", "z.prs", "m.preset", "a.PKS", "b.pks" }));
}
