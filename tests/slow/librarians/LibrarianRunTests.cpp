// A librarian run against a simulated Pello through the program's own reader, writer and
// supervisor: unplugged at every step, it stops cleanly and runs again once replugged.
#include "controls/PageContext.h"
#include "device/Clock.h"
#include "support/LiveConnectionFixture.h"
#include "support/RecordingMessageService.h"
#include "support/TestLibrarianPage.h"

using LibrarianRunTest = LiveConnectionFixture;

namespace
{
constexpr int StepCount = 3;
// Deadlines for a stuck run or link only.
constexpr int ConnectMs = 60000;
constexpr int RunMs = 90000;

void queueErases (TestLibrarianPage& page)
{
    auto& devices = page.mFrame.getDeviceList();
    devices.deselectAllRows();
    for (int row = 1; row <= StepCount; ++row)
        devices.selectRow (row, false, false);
    page.mFrame.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &devices);
}
} // namespace

TEST_F (LibrarianRunTest, AnUnplugAtAnyStepStopsTheRunAndLosesNothing)
{
    RecordingMessageService messages;
    auto pello = plug (DeviceModel::Pello);
    ASSERT_TRUE (connects (pello, ConnectMs));
    // Each step goes out once the one before is answered: answers come late enough for the
    // unplug to fall between two steps.
    pello->setLatencyMs (50);

    TemporaryFolder files;
    for (auto name : { "Cabinet 1", "Greenback" })
        files.getFolder().getChildFile (juce::String (name) + ".spk").replaceWithText ("impulse");

    for (int unplugAfter = 1; unplugAfter <= StepCount; ++unplugAfter)
    {
        SCOPED_TRACE ("unplugged after step " + juce::String (unplugAfter));
        TestLibrarianPage page (PageContext::forProgram (model()), files.getFolder(), 10);
        page.mFrame.startTimers();
        messages.clear();

        queueErases (page);
        ASSERT_TRUE (runUntil ([&]
                               { return (int) page.mSent.size() >= unplugAfter; },
                               RunMs));
        pello->unplug();

        ASSERT_TRUE (runUntil ([&]
                               { return page.mFrame.getRun().isIdle(); },
                               RunMs));
        EXPECT_LE ((int) page.mSent.size(), unplugAfter + 1);
        EXPECT_TRUE (page.mFrame.areControlsEnabled());
        EXPECT_FALSE (page.mFrame.areProgressBarsVisible());
        ASSERT_EQ (messages.getCalls().size(), 2u); // the question, then the warning
        EXPECT_EQ (messages.getCalls()[1].mTitle, "Warning");
        EXPECT_EQ (files.getFolder().getNumberOfChildFiles (juce::File::findFiles), 2);

        // Once the device is back, the same page runs the whole queue. A retry raised while
        // the device was away may still replace the link the threads opened on their own, so
        // wait, as a user would, until a supervisor tick has seen the connection stand.
        const auto replugged = Clock::nowMs();
        pello->replug();
        ASSERT_TRUE (runUntil ([&]
                               { return isConnectedTo (pello) && model().mLastOkTime > replugged; },
                               RunMs));
        const auto sentBefore = page.mSent.size();
        messages.clear();

        queueErases (page);
        ASSERT_TRUE (runUntil ([&]
                               { return page.mSent.size() == sentBefore + StepCount && page.mFrame.getRun().isIdle(); },
                               RunMs))
            << page.mSent.size() - sentBefore << " of " << StepCount << " steps sent";
        EXPECT_EQ (messages.getCalls().size(), 1u); // only the question
        EXPECT_TRUE (page.mFrame.areControlsEnabled());
    }
}

// A device that goes silent in the middle of a run: the step's limit stops the run before the
// link's own silence would.
TEST_F (LibrarianRunTest, AStepTheDeviceNeverAnswersStopsTheRunWithItsReport)
{
    RecordingMessageService messages;
    auto pello = plug (DeviceModel::Pello);
    ASSERT_TRUE (connects (pello, ConnectMs));
    pello->setLatencyMs (50);

    TemporaryFolder files;
    TestLibrarianPage page (PageContext::forProgram (model()), files.getFolder(), 10);
    page.mFrame.startTimers();
    queueErases (page);
    ASSERT_TRUE (runUntil ([&]
                           { return page.mSent.size() >= 1; },
                           RunMs));
    pello->setSilent (true);

    ASSERT_TRUE (runUntil ([&]
                           { return page.mFrame.getRun().isIdle(); },
                           RunMs));
    EXPECT_TRUE (page.mFrame.areControlsEnabled());
    ASSERT_EQ (messages.getCalls().size(), 2u); // the question, then the report
    EXPECT_EQ (messages.getCalls()[1].mTitle, "Warning");
    EXPECT_TRUE (messages.getCalls()[1].mText.startsWith ("The device did not answer in time and the run stopped: "))
        << messages.getCalls()[1].mText;
    EXPECT_LT ((int) page.mSent.size(), StepCount);
}
