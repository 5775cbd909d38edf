#pragma once

#include "device/CentralModel.h"
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/** A fresh folder under the system's temporary folder, deleted with the object. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    const juce::File& getFolder() const { return mFolder; }

private:
    juce::File mFolder;
};

/** Gives each test its own central model in a temporary base folder, without timers, and
    forgets it (with the quit flag) afterwards. */
class CentralModelFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CentralModel& model();
    /** The model's base folder; it does not exist until the model is first built. */
    juce::File baseFolder() const { return mTemporary.getFolder().getChildFile ("base"); }

private:
    TemporaryFolder mTemporary;
};
