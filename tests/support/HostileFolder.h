#pragma once

#include "CentralModelFixture.h"
#include <string>
#include <vector>

/** A temporary folder filled with what a user's folder may hold besides good files: for each
    extension a named pipe and a link to it, a link to /dev/zero, a dangling and a looping link,
    a folder named like a file, an empty, a garbage and a sparse 300 MB file, and garbage files
    whose names are not UTF-8 or hold a line break. Removed byte-name by byte-name at the end. */
class HostileFolder
{
public:
    HostileFolder();
    ~HostileFolder();

    const juce::File& getFolder() const { return mTemporary.getFolder(); }

    /** Adds the hostile entries for each extension (".spk") to the folder, or to a subfolder
        by that name (created when missing). */
    void populate (const juce::StringArray& extensions, const juce::String& subfolder = {});

    /** Every entry under the folder with its type, size, time and link target, without
        following a link or opening a file: equal snapshots mean nothing changed. */
    std::vector<std::string> snapshot() const;

    /** The names populate gives, for tests that expect them: the stem of each entry. */
    static constexpr const char* GarbageStem = "garbage";
    static constexpr const char* EmptyStem = "empty";
    static constexpr juce::int64 SparseSize = 300 * 1024 * 1024;

private:
    TemporaryFolder mTemporary;
};
