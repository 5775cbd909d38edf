#include "InstallerStart.h"
#include "controls/DesktopOpener.h"
#include "data/UserFileStream.h"

namespace
{
const juce::uint8 ElfMagic[] { 0x7f, 'E', 'L', 'F' };
/** Only the magic is read; the bound keeps a sparse or endless file out all the same. */
constexpr juce::int64 MaxInstallerSize = (juce::int64) 2 * 1024 * 1024 * 1024;
} // namespace

bool InstallerStart::isProgramForThisSystem (const juce::File& file)
{
    const auto head = UserFileStream::readStart (file, sizeof (ElfMagic), MaxInstallerSize);
    return head.isOk() && head.mData.matches (ElfMagic, sizeof (ElfMagic));
}

InstallerStart::Result InstallerStart::startOrReveal (const juce::File& file)
{
    if (! file.existsAsFile())
        return Result::Failed;

    if (isProgramForThisSystem (file))
    {
        // A download arrives without the execute permission.
        return file.setExecutePermission (true) && startDetached ({ file.getFullPathName() })
                   ? Result::Started
                   : Result::Failed;
    }

    return openWithDefaultHandler (file.getParentDirectory()) ? Result::Revealed : Result::Failed;
}
