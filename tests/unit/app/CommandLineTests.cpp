/*
 * Checks the command line in two stages: parsing arguments into options, then applying options to
 * the running program. The parsing tests need no fixture, as they only look at the returned
 * options. The applying test uses the central model fixture, because it installs a simulated
 * backend and moves the base folder.
 */
#include "app/CommandLine.h"
#include "device/hid/SimulatedHidBackend.h"
#include "support/CentralModelFixture.h"
#include "support/FileWrites.h"
#include <gtest/gtest.h>

TEST (MainComponentCommandLine, ReadsModelsAndBaseFolder)
{
    // Mixed case and a space after a comma are accepted, and the repeated hr310 stays in the list
    // as a second device.
    const auto options = parseCommandLine ({ "--simulate", "pello,Orlo, hr310,ks640,hr310", "--base-folder", "/tmp/telvo base" });

    ASSERT_TRUE (options.isValid()) << options.mError;
    const std::vector<DeviceModel> expected { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640, DeviceModel::HR310 };
    EXPECT_EQ (options.mSimulatedModels, expected);
    EXPECT_EQ (options.mBaseFolder, juce::File ("/tmp/telvo base"));

    const auto none = parseCommandLine ({});
    EXPECT_TRUE (none.isValid());
    EXPECT_TRUE (none.mSimulatedModels.empty());
    EXPECT_EQ (none.mBaseFolder, juce::File());
}

TEST (MainComponentCommandLine, RelativeBaseFolderIsTakenFromTheWorkingFolder)
{
    const auto options = parseCommandLine ({ "--base-folder", "telvo-here" });
    EXPECT_EQ (options.mBaseFolder, juce::File::getCurrentWorkingDirectory().getChildFile ("telvo-here"));
}

TEST (MainComponentCommandLine, RefusesWhatItDoesNotKnow)
{
    // Covers missing and empty values, an unknown option and a bare word. One bad entry refuses
    // the whole list, even after a valid hr310; a trailing comma counts as such an entry.
    const juce::StringArray refused[] = {
        { "--simulate" },
        { "--simulate", "" },
        { "--simulate", "hr310,mx200" },
        { "--simulate", "hr310," },
        { "--base-folder" },
        { "--verbose" },
        { "hr310" },
    };

    for (const auto& arguments : refused)
        EXPECT_FALSE (parseCommandLine (arguments).isValid()) << arguments.joinIntoString (" ");
}

class MainComponentCommandLineApply : public CentralModelFixture
{
protected:
    void TearDown() override
    {
        // The backend is global, so the simulated one is removed before the next test can meet it.
        HidBackend::install (nullptr);
        CentralModelFixture::TearDown();
    }
};

TEST_F (MainComponentCommandLineApply, InstallsOneSimulatedDevicePerModelAndTheBaseFolder)
{
    CommandLineOptions options;
    options.mSimulatedModels = { DeviceModel::HR310, DeviceModel::Pello, DeviceModel::HR310 };
    options.mBaseFolder = baseFolder().getChildFile ("chosen");

    // Must come before the first use of the central model below, which takes its configuration
    // path from the base folder.
    applyCommandLine (options);

    const auto devices = HidBackend::get()->enumerate();
    ASSERT_EQ (devices.size(), 3u);
    EXPECT_TRUE (devices[0].mProduct.startsWith ("Corvane HR-310"));
    EXPECT_TRUE (devices[1].mProduct.startsWith ("Corvane Pello"));
    EXPECT_TRUE (devices[2].mProduct.startsWith ("Corvane HR-310"));
    // Two devices of one model must still be told apart by serial and by name.
    EXPECT_NE (devices[0].mSerial, devices[2].mSerial);
    EXPECT_NE (devices[0].mName, devices[2].mName);

    // The central model built afterwards keeps its configuration in the chosen folder.
    EXPECT_EQ (CentralModel::getInstance()->getConfigFile(), options.mBaseFolder.getChildFile ("Telvo.cfg"));
    // The file is looked for only after its pending writes are reported done.
    ASSERT_TRUE (filesWritten (*CentralModel::getInstance()));
    EXPECT_TRUE (options.mBaseFolder.getChildFile ("Telvo.cfg").existsAsFile());
}
