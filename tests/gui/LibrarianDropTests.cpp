// A drag between the rows of a librarian list, made through the X server as a user makes it:
// once dropped, its image, which fades out in a window of its own, is not left drawn on the
// list: the window under it paints afresh when the fading is over.
#include "support/DesktopWindowScope.h"
#include "support/GalleryFixture.h"
#include "support/LibrarianTestBench.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/RepaintRecorder.h"
#include "support/ScreenScript.h"
#include "support/TestLibrarianPage.h"

class LibrarianDropTest : public GalleryFixture
{
protected:
    DesktopWindowScope mDesktop;
    RecordingMessageService mMessages;
};

TEST_F (LibrarianDropTest, TheWindowUnderADroppedRowPaintsAfreshOnceItsImageHasFaded)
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
