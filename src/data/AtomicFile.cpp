#include "AtomicFile.h"
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace
{
using SyncHook = std::function<bool (const juce::File&, const juce::File&)>;

std::mutex gHookLock;
std::condition_variable gHookReleased;
std::shared_ptr<const SyncHook> gHook;

/** fsync of one file or folder, opened read-only (a folder's sync holds its renames). Never
    blocks in the opening, should something else stand there by now. */
bool syncOnDisk (const juce::File& path)
{
    const int descriptor = ::open (path.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;

    const bool synced = ::fsync (descriptor) == 0;
    ::close (descriptor);
    return synced;
}

/** path is what is synced, target what it stands for (the same for a folder). */
bool syncPath (const juce::File& path, const juce::File& target)
{
    std::shared_ptr<const SyncHook> hook;
    {
        std::lock_guard<std::mutex> lock (gHookLock);
        hook = gHook;
    }

    if (hook == nullptr)
        return syncOnDisk (path);

    const bool synced = (*hook) (path, target);
    {
        // Let go under the lock, so that whoever replaces the hook sees the call ended.
        std::lock_guard<std::mutex> lock (gHookLock);
        hook.reset();
    }
    gHookReleased.notify_all();
    return synced;
}

// Unbuffered: every write reports its own failure, and nothing is left to flush (the stream's
// flush would sync the file outside syncPath).
constexpr size_t NoBuffer = 0;

bool writeTemporary (const juce::TemporaryFile& temporary, const juce::MemoryBlock& data)
{
    juce::FileOutputStream out (temporary.getFile(), NoBuffer);
    if (! out.openedOk())
        return false;

    if (data.getSize() > 0 && ! out.write (data.getData(), data.getSize()))
        return false;

    return ! out.getStatus().failed();
}

/** One rename, atomic on the same file system; never the toolkit's fallback that deletes the
    target first or copies. */
bool renameOver (const juce::File& from, const juce::File& to)
{
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

/** Syncs a temporary file written whole and renames it over its target. A sync the disk
    refuses still puts the file in place (it is whole, and what the program reads from now
    on), told as not confirmed. */
AtomicFile::Outcome putInPlace (const juce::TemporaryFile& temporary)
{
    const bool synced = syncPath (temporary.getFile(), temporary.getTargetFile());
    if (! renameOver (temporary.getFile(), temporary.getTargetFile()))
        return AtomicFile::Outcome::NotWritten;

    return synced ? AtomicFile::Outcome::Written : AtomicFile::Outcome::NotConfirmed;
}

/** Makes the missing folders down to folder; each one made is a new entry in its parent, which
    must reach the disk too: those parents are added to synced. */
void makeFolders (const juce::File& folder, juce::Array<juce::File>& synced)
{
    juce::Array<juce::File> missing;
    for (auto f = folder; ! f.exists() && f != f.getParentDirectory(); f = f.getParentDirectory())
        missing.insert (0, f);

    if (missing.isEmpty() || ! folder.createDirectory().wasOk())
        return;

    for (const auto& made : missing)
        synced.addIfNotAlreadyThere (made.getParentDirectory());
}
} // namespace

FileWrite FileWrite::ofText (const juce::File& target, const juce::String& text, bool createFolders)
{
    const auto utf8 = text.toUTF8();
    return { target, juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1), createFolders };
}

bool AtomicFile::write (const juce::File& target, const juce::MemoryBlock& data)
{
    if (! target.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    return writeTemporary (temporary, data) && renameOver (temporary.getFile(), target);
}

std::vector<AtomicFile::Outcome> AtomicFile::writeSynced (const std::vector<FileWrite>& files)
{
    std::vector<Outcome> outcomes;
    std::vector<juce::Array<juce::File>> foldersOf; // what each file's outcome waits for
    juce::Array<juce::File> folders;

    for (const auto& file : files)
    {
        const auto folder = file.mTarget.getParentDirectory();
        juce::Array<juce::File> needs;
        if (file.mCreateFolders)
            makeFolders (folder, needs);

        auto outcome = Outcome::NotWritten;
        if (folder.isDirectory())
        {
            juce::TemporaryFile temporary (file.mTarget, juce::TemporaryFile::useHiddenFile);
            if (writeTemporary (temporary, file.mData))
                outcome = putInPlace (temporary);
        }

        if (outcome != Outcome::NotWritten)
        {
            needs.addIfNotAlreadyThere (folder);
            for (const auto& needed : needs)
                folders.addIfNotAlreadyThere (needed);
        }

        outcomes.push_back (outcome);
        foldersOf.push_back (needs);
    }

    // Once per folder for the whole batch: a run's files share one.
    juce::Array<juce::File> unconfirmed;
    for (const auto& folder : folders)
        if (! syncPath (folder, folder))
            unconfirmed.add (folder);

    for (size_t i = 0; i < outcomes.size(); ++i)
        for (const auto& folder : foldersOf[i])
            if (outcomes[i] == Outcome::Written && unconfirmed.contains (folder))
                outcomes[i] = Outcome::NotConfirmed;

    return outcomes;
}

AtomicFile::Outcome AtomicFile::writeSynced (const FileWrite& file)
{
    return writeSynced (std::vector<FileWrite> { file }).front();
}

AtomicFile::Outcome AtomicFile::replaceSynced (const juce::TemporaryFile& temporary)
{
    const auto outcome = putInPlace (temporary);
    const auto folder = temporary.getTargetFile().getParentDirectory();
    if (outcome != Outcome::NotWritten && ! syncPath (folder, folder))
        return Outcome::NotConfirmed;

    return outcome;
}

void AtomicFile::setSyncForTests (std::function<bool (const juce::File& path, const juce::File& target)> sync)
{
    std::unique_lock<std::mutex> lock (gHookLock);
    auto replaced = std::exchange (gHook, sync != nullptr ? std::make_shared<const SyncHook> (std::move (sync)) : nullptr);

    // Only this copy left: no thread is in it any more, and none can enter it.
    gHookReleased.wait (lock, [&replaced]
                        { return replaced == nullptr || replaced.use_count() == 1; });
}
