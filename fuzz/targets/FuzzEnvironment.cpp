#include "FuzzEnvironment.h"
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
/** The scratch folder's path; until it is set, folders can be created anywhere. */
std::string gSandbox;
/** gSandbox is set: a plain flag that mkdir can read before the sanitizers are ready. */
volatile bool gSandboxSet = false;

/** Only paths inside the scratch folder, without a step up. */
bool mayCreate (const char* path)
{
    const std::string text (path);
    return text.compare (0, gSandbox.size(), gSandbox) == 0
           && (text.size() == gSandbox.size() || text[gSandbox.size()] == '/')
           && text.find ("/..") == std::string::npos;
}

struct Scratch
{
    Scratch()
        : mFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("telvo-fuzz-" + juce::Uuid().toString()))
    {
        gSandbox = mFolder.getFullPathName().toStdString();
        gSandboxSet = true;
        mFolder.createDirectory();
    }

    ~Scratch()
    {
        gSandboxSet = false;
        gSandbox.clear();
        mFolder.deleteRecursively();
    }

    juce::File mFolder;
};
} // namespace

// Telvo.cfg names folders that the central model creates when they are missing, so a fuzzed
// file would have the process create folders wherever it may write. Here, creating a folder
// outside the scratch folder fails as it would on a read-only disk: the reader still meets the
// failure, and nothing is left behind.
// The sanitizers' runtimes create their log folders with it before they are ready, so it is
// not instrumented itself, and calls into instrumented code only once the scratch folder is set.
extern "C" __attribute__ ((no_sanitize_thread, no_sanitize_address)) int mkdir (const char* path, mode_t mode)
{
    if (gSandboxSet && ! mayCreate (path))
    {
        errno = EACCES;
        return -1;
    }

    return (int) syscall (SYS_mkdir, path, mode);
}

const juce::File& FuzzEnvironment::scratchFolder()
{
    static Scratch scratch;
    return scratch.mFolder;
}

juce::File FuzzEnvironment::freshFolder (const juce::String& name)
{
    auto folder = scratchFolder().getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

juce::File FuzzEnvironment::inputFile (const juce::String& folderName, const juce::String& extension, const void* data, size_t size)
{
    const auto input = freshFolder (folderName).getChildFile ("input" + extension);
    check (writeFile (input, data, size), "the scratch folder takes the input");
    return input;
}

bool FuzzEnvironment::writeFile (const juce::File& file, const void* data, size_t size)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && (size == 0 || out.write (data, size));
}

bool FuzzEnvironment::writeWhole (const FileWrite& file)
{
    return AtomicFile::write (file.mTarget, file.mData);
}

void FuzzEnvironment::check (bool condition, const char* property)
{
    if (condition)
        return;

    std::fprintf (stderr, "\nBroken property: %s\n", property);
    std::abort();
}
