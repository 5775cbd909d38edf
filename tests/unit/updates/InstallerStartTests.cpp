/*
 * Checks that InstallerStart tells a program this system can run from other files, and that
 * startOrReveal runs one that arrived without execute permission. It works in a temporary folder
 * on a copy of a real system program, two files that must be refused and a path that does not
 * exist.
 */
#include "support/CentralModelFixture.h"
#include "updates/InstallerStart.h"
#include <unistd.h>

TEST (InstallerStart, OnlyAProgramForThisSystemIsStarted)
{
    TemporaryFolder folder;
    const auto program = folder.getFolder().getChildFile ("TelvoSetup.run");
    const auto windowsInstaller = folder.getFolder().getChildFile ("TelvoSetup.exe");
    const auto shortFile = folder.getFolder().getChildFile ("short");

    // A program of this system's own, copied as a download arrives: without execute permission.
    ASSERT_TRUE (juce::File ("/bin/touch").copyFileTo (program));
    ASSERT_TRUE (program.setExecutePermission (false));
    ASSERT_TRUE (windowsInstaller.replaceWithText ("MZ, a program for another system"));
    // The literal is split because E is a hex digit and would join the \x7f escape. These three
    // bytes are one short of the four-byte ELF signature.
    ASSERT_TRUE (shortFile.replaceWithText ("\x7f"
                                            "EL"));

    EXPECT_TRUE (InstallerStart::isProgramForThisSystem (program));
    EXPECT_FALSE (InstallerStart::isProgramForThisSystem (windowsInstaller));
    EXPECT_FALSE (InstallerStart::isProgramForThisSystem (shortFile));
    EXPECT_FALSE (InstallerStart::isProgramForThisSystem (folder.getFolder().getChildFile ("missing")));
    EXPECT_EQ (InstallerStart::startOrReveal (folder.getFolder().getChildFile ("missing")), InstallerStart::Result::Failed);

    // Started without arguments (touch then only complains), given the permission it lacked.
    EXPECT_EQ (InstallerStart::startOrReveal (program), InstallerStart::Result::Started);
    EXPECT_EQ (access (program.getFullPathName().toRawUTF8(), X_OK), 0);
}
