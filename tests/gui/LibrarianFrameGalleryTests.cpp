// The librarian frame with a small test page, idle with a drag over it and in the middle of a
// run, and the alert window's three button sets: screenshots to look at. And a real drop on
// the frame on the desktop.
#include "controls/CorvaneAlertWindow.h"
#include "controls/CorvaneLookAndFeel.h"
#include "support/DesktopWindowScope.h"
#include "support/GalleryFixture.h"
#include "support/LibrarianTestBench.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/RepaintRecorder.h"
#include "support/ScreenScript.h"
#include "support/TestLibrarianPage.h"

class LibrarianGalleryTest : public GalleryFixture
{
protected:
    DesktopWindowScope mDesktop;
    RecordingMessageService mMessages;
};

TEST_F (LibrarianGalleryTest, PaintsTheFrameIdleAndRunning)
{
    LibrarianTestBench bench { "Cabinet 1", "Cabinet 4", "Greenback 25W closed back 4x12 (SM57 off axis)", "Alnico Blue 2x12", "Jazz 1x15" };
    TestLibrarianPage page (bench.makeContext (mMessages), bench.mFolder.getFolder(), 9);
    page.setLookAndFeel (CorvaneLookAndFeel::getInstance());
    auto& frame = page.mFrame;

    // A file dragged over slot 4, replacing it; two files selected.
    frame.getFileList().selectRow (1, false, false);
    frame.getFileList().selectRow (3, false, false);
    auto& devices = frame.getDeviceList();
    devices.mDragOver = true;
    devices.mDropRow = 4;
    devices.mDropRows.addRange ({ 4, 6 });
    frame.timerCallback (LibrarianFrame::EngineTimer);
    EXPECT_EQ (frame.getActionText(), "REPLACE");
    const auto idle = page.createComponentSnapshot (page.getLocalBounds());
    devices.clearDropState();

    // Erasing three slots: the first took 40 s, the second is under way.
    devices.selectRow (2, false, false);
    devices.selectRow (3, false, false);
    devices.selectRow (6, false, false);
    frame.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &devices);
    frame.timerCallback (LibrarianFrame::EngineTimer);
    bench.mNow += 40000;
    bench.mReader.mOperationDone = true;
    frame.timerCallback (LibrarianFrame::EngineTimer);
    frame.timerCallback (LibrarianFrame::EngineTimer);
    page.mProgress = 0.5f;
    frame.timerCallback (LibrarianFrame::EngineTimer);
    frame.getRun().updateTimeLeft();
    EXPECT_TRUE (frame.getRun().showsTimeLeft());
    const auto running = page.createComponentSnapshot (page.getLocalBounds());
    page.setLookAndFeel (nullptr);

    juce::Image gallery (juce::Image::RGB, LibrarianFrame::Width, 2 * LibrarianFrame::Height + 10, true);
    {
        juce::Graphics g (gallery);
        g.fillAll (juce::Colours::grey);
        g.drawImageAt (idle, 0, 0);
        g.drawImageAt (running, 0, LibrarianFrame::Height + 10);
    }
    EXPECT_TRUE (writeScreenshot (gallery, "librarian_frame.png"));
}

TEST_F (LibrarianGalleryTest, PaintsTheAlertWindowsButtonSets)
{
    const struct
    {
        CorvaneAlertWindow::ButtonSet mSet;
        const char* mText;
    } alerts[] = {
        { CorvaneAlertWindow::ButtonSet::Ok, "Unauthorized operation. Not enough free slot." },
        { CorvaneAlertWindow::ButtonSet::YesNo, "This operation will erase the impulse(s) from your device. Do you want to proceed ?" },
        { CorvaneAlertWindow::ButtonSet::YesAllNoCancel, "A file of this name exists. Do you want to proceed ?" },
    };

    juce::Image gallery (juce::Image::RGB, CorvaneAlertWindow::Width, 3 * (CorvaneAlertWindow::Height + 10), true);
    juce::Graphics g (gallery);
    g.fillAll (juce::Colours::grey);

    int y = 0;
    for (const auto& alert : alerts)
    {
        CorvaneAlertWindow window ("Warning", alert.mText, alert.mSet);
        g.drawImageAt (window.createComponentSnapshot (window.getLocalBounds()), 0, y);
        y += CorvaneAlertWindow::Height + 10;
    }
    EXPECT_TRUE (writeScreenshot (gallery, "alert_window.png"));
}

TEST_F (LibrarianGalleryTest, PaintsARunsReportWithItsList)
{
    juce::Array<ReportEntry> entries;
    for (const auto* name : { "Clean", "Lead", "Crunch", "Ambient Wash" })
        entries.add ({ juce::String (name) + ".prs", "Cannot write file: /home/guitarist/Presets/" + juce::String (name) + ".prs" });
    entries.add ({ "Random.pks", "Cannot load file: /home/guitarist/Presets/Random.pks\nRow 2 \"PwAmp Model\" (channel A) holds 76, outside 0 to 7." });

    // As it opens, and scrolled to its last entry; then a stopped run's report, whose long
    // heading takes several lines.
    CorvaneAlertWindow window ("Warning", "These 5 files were not saved or sent:", CorvaneAlertWindow::ButtonSet::Ok, entries);
    const auto top = window.createComponentSnapshot (window.getLocalBounds());
    window.getReportList()->scrollToEnsureRowIsOnscreen (entries.size() - 1);
    const auto end = window.createComponentSnapshot (window.getLocalBounds());
    juce::Array<ReportEntry> steps;
    steps.add ({ "Slot 13", "Sent, not confirmed: Crunch.prs" });
    steps.add ({ "Slot 14", "Not written: Lead.prs" });
    CorvaneAlertWindow stopped ("Warning",
                                "The link to the device was lost and the run stopped: 12 of 40 steps were done, 1 was sent but not "
                                "confirmed, and nothing more was sent. Not done or not confirmed:",
                                CorvaneAlertWindow::ButtonSet::Ok,
                                steps);
    const auto stoppedRun = stopped.createComponentSnapshot (stopped.getLocalBounds());

    juce::Image gallery (juce::Image::RGB, 3 * CorvaneAlertWindow::Width + 20, CorvaneAlertWindow::ReportHeight, true);
    {
        juce::Graphics g (gallery);
        g.fillAll (juce::Colours::grey);
        g.drawImageAt (top, 0, 0);
        g.drawImageAt (end, CorvaneAlertWindow::Width + 10, 0);
        g.drawImageAt (stoppedRun, 2 * (CorvaneAlertWindow::Width + 10), 0);
    }
    EXPECT_TRUE (writeScreenshot (gallery, "alert_report.png"));
}

// A drag between the rows of a librarian list, made through the X server as a user makes it:
// once dropped, its image, which fades out in a window of its own, is not left drawn on the
// list: the window under it paints afresh when the fading is over.
TEST_F (LibrarianGalleryTest, TheWindowUnderADroppedRowPaintsAfreshOnceItsImageHasFaded)
{
    LibrarianTestBench bench { "Cabinet 1", "Cabinet 2", "Cabinet 3", "Cabinet 4", "Cabinet 5" };
    TestLibrarianPage page (bench.makeContext (mMessages), bench.mFolder.getFolder(), 3);
    page.setTopLeftPosition (200, 200);
    page.addToDesktop (0);
    page.setVisible (true);
    auto& recorder = RepaintRecorder::attachTo (page);
    auto& files = page.mFrame.getFileList();

    // The first file dragged down over the fourth and let go there.
    const int rowHeight = LibrarianFrame::RowHeight;
    ScreenScript::dragOnScreen (files, { 60, rowHeight / 2 }, { 60, 3 * rowHeight + rowHeight / 2 });

    // Asked while the drag image still fades out, a repaint would come too early: it counts only
    // once the fading is over.
    bool paintedAfresh = false;
    EXPECT_TRUE (runMessagesUntil ([&]
                                   {
                                       const bool fading = juce::Desktop::getInstance().getAnimator().isAnimating();
                                       for (const auto& area : recorder.takeAreas())
                                           paintedAfresh = paintedAfresh || (! fading && area.contains (files.getBoundsInParent()));
                                       return paintedAfresh; }));
    EXPECT_TRUE (mMessages.getCalls().empty());
}
