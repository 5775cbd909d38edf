#include "support/CentralModelFixture.h"
#include <sys/stat.h>
#include <unistd.h>

// A Telvo.cfg that is not a file the program can read: the start neither blocks nor reads it,
// the defaults are used and the user is told.
TEST_F (CentralModelFixture, ASettingsFileThatIsNoReadableFileGivesTheDefaults)
{
    struct Case
    {
        const char* what;
        std::function<bool (const std::string&)> make;
    };

    const Case cases[] = {
        { "a named pipe", [] (const std::string& path)
          { return ::mkfifo (path.c_str(), 0644) == 0; } },
        { "a link to /dev/zero", [] (const std::string& path)
          { return ::symlink ("/dev/zero", path.c_str()) == 0; } },
        { "a sparse 300 MB file", [] (const std::string& path)
          { return juce::File (path).create().wasOk() && ::truncate (path.c_str(), 300 * 1024 * 1024) == 0; } },
    };

    for (const auto& c : cases)
    {
        CentralModel::resetForTests();
        baseFolder().deleteRecursively();
        ASSERT_TRUE (baseFolder().createDirectory().wasOk());
        const auto config = baseFolder().getChildFile ("Telvo.cfg");
        ASSERT_TRUE (c.make (config.getFullPathName().toStdString())) << c.what;

        auto& central = model();
        EXPECT_EQ (central.mPresetFolder, baseFolder().getChildFile ("Presets")) << c.what;
        EXPECT_TRUE (central.takeConfigNotice().contains ("could not be read")) << c.what;
    }
    CentralModel::resetForTests();
}
