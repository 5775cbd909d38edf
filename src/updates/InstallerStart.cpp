#include "InstallerStart.h"
#include "controls/DesktopOpener.h"

namespace
{
const juce::uint8 ElfMagic[] { 0x7f, 'E', 'L', 'F' };
}

bool InstallerStart::isProgramForThisSystem (const juce::File& file)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;

    juce::uint8 head[sizeof (ElfMagic)] {};
    return stream.read (head, (int) sizeof (head)) == (int) sizeof (head) && std::equal (std::begin (head), std::end (head), std::begin (ElfMagic));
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
