#include "CentralModelFixture.h"
#include "device/Clock.h"

TemporaryFolder::TemporaryFolder()
    : mFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("telvo-test", "", false))
{
    mFolder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    mFolder.deleteRecursively();
}

void CentralModelFixture::SetUp()
{
    MainTraitement::resetForTests();
    MainTraitement::setOptions ({ baseFolder(), false });
}

void CentralModelFixture::TearDown()
{
    MainTraitement::resetForTests();
    MainTraitement::setOptions ({});
    Clock::resetForTests();
}

MainTraitement& CentralModelFixture::model()
{
    auto* instance = MainTraitement::getInstance();
    EXPECT_NE (instance, nullptr);
    return *instance;
}
