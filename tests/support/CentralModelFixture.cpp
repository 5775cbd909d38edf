#include "CentralModelFixture.h"
#include "device/Clock.h"
#include "device/DeviceLink.h"

TemporaryFolder::TemporaryFolder()
    // Unique across processes: ctest runs tests side by side, and a name merely free at the
    // time of asking could be taken by two of them at once.
    : mFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("telvo-test-" + juce::Uuid().toString()))
{
    mFolder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    mFolder.deleteRecursively();
}

void CentralModelFixture::SetUp()
{
    CentralModel::resetForTests();
    CentralModel::setOptions ({ baseFolder(), false });
}

void CentralModelFixture::TearDown()
{
    // A page under test may reach the device threads through the model; they must not outlive
    // the model they read, nor run into the program's exit.
    releaseDeviceLink (3000);
    CentralModel::resetForTests();
    CentralModel::setOptions ({});
    Clock::resetForTests();
}

CentralModel& CentralModelFixture::model()
{
    auto* instance = CentralModel::getInstance();
    EXPECT_NE (instance, nullptr);
    return *instance;
}
