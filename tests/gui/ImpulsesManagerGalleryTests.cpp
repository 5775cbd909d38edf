// The Pello page on a user bank with files, in the middle of a run that writes three of them,
// and the HR-310 page on its user list: screenshots to look at.
#include "controls/CorvaneLookAndFeel.h"
#include "librarians/ImpulsesManager.h"
#include "librarians/ImpulsesManagerHR310.h"
#include "support/DesktopWindowScope.h"
#include "support/GalleryFixture.h"
#include "support/LibrarianTestBench.h"
#include "support/RecordingMessageService.h"

// Builds librarian pages on made-up data and paints them off screen into PNG files. A test fills a
// user bank in the model, creates a page on the bench's context and switches it to its second list
// mode. It then sets the page's state by hand, with no mouse and no real timer, and takes its
// picture. The images record the look for a person to judge; the checks cover only the number of
// operations and the writing of the files.
class ImpulsesGalleryTest : public GalleryFixture
{
protected:
    // Writes every slot of the bank, not just the first ones: slots from count on get a zeroed
    // record, so a smaller second fill leaves no names of the first behind. Names count from 1, so
    // slot 0 becomes "My room 1". The list is refreshed once, after the last record.
    void fillBank (int count, const juce::String& prefix)
    {
        for (int slot = 0; slot < UserBankSize; ++slot)
        {
            UserImpulseRecord record {};
            if (slot < count)
            {
                record.mStatus = 1;
                record.setName (prefix + " " + juce::String (slot + 1));
            }
            model().setReceivedUserRecord (1, slot, record);
        }
        model().refreshList (ImpulseList::UserBank1);
    }

    // The look is set only for the painting and taken off again before returning, so the page
    // keeps no pointer to it.
    juce::Image snapshot (juce::Component& page)
    {
        page.setLookAndFeel (CorvaneLookAndFeel::getInstance());
        auto image = page.createComponentSnapshot (page.getLocalBounds());
        page.setLookAndFeel (nullptr);
        return image;
    }

    DesktopWindowScope mDesktop;
    RecordingMessageService mMessages;
    TemporaryFolder mUser;
};

TEST_F (ImpulsesGalleryTest, PaintsBothPagesOnTheirUserLists)
{
    LibrarianTestBench bench {};
    const auto context = bench.makeContext (mMessages);
    model().mUserImpulseFolder = mUser.getFolder();
    for (auto name : { "Vintage room.wav", "Closet 57.wav", "Plate (bright).aif", "Studio A.usp", "Attic.wav" })
        mUser.getFolder().getChildFile (name).replaceWithText ("x");
    fillBank (6, "My room");

    // Three files dropped on the free slot; the first written, the second under way.
    ImpulsesManager pello (context);
    pello.listModeChosen (1);
    auto& frame = pello.getFrame();
    frame.getFileList().selectRangeOfRows (0, 2);
    auto& devices = frame.getDeviceList();
    // The drop is set directly in the list's fields, and the next timer call picks it up. Rows
    // count from 0: six slots are filled, 0 to 5, so row 6 is the first free one.
    devices.mDropPending = true;
    devices.mDropRow = 6;
    devices.mInsertDrop = true;
    frame.timerCallback (LibrarianFrame::EngineTimer);
    ASSERT_EQ (frame.getRun().getOperations().size(), 3);
    frame.timerCallback (LibrarianFrame::EngineTimer);
    // The order matters: the first operation is reported done only after a second timer call, and
    // the bench's clock moves 6 s before the third.
    bench.mReader.mOperationDone = true;
    bench.mNow += 6000;
    frame.timerCallback (LibrarianFrame::EngineTimer);
    bench.mReader.mProgress = 0.4f;
    frame.timerCallback (LibrarianFrame::EngineTimer);
    frame.getRun().updateTimeLeft();
    const auto running = snapshot (pello);

    // The first page's picture is already taken, so changing the model here cannot alter it.
    model().mDeviceModel = DeviceModel::HR310;
    fillBank (3, "Cab IR");
    ImpulsesManagerHR310 hr (context);
    hr.listModeChosen (1);
    hr.getFrame().timerCallback (LibrarianFrame::EngineTimer);
    const auto user = snapshot (hr);

    juce::Image gallery (juce::Image::RGB, LibrarianFrame::Width, 2 * LibrarianFrame::Height + 10, true);
    {
        // The inner block ends the drawing before the image is written out.
        juce::Graphics g (gallery);
        g.fillAll (juce::Colours::grey);
        g.drawImageAt (running, 0, 0);
        g.drawImageAt (user, 0, LibrarianFrame::Height + 10);
    }
    EXPECT_TRUE (writeScreenshot (gallery, "impulses_manager.png"));
}

TEST_F (ImpulsesGalleryTest, PaintsTheEndOfAFullerBankWithThreeDigitRows)
{
    LibrarianTestBench bench {};
    const auto context = bench.makeContext (mMessages);
    model().mUserImpulseFolder = mUser.getFolder();
    fillBank (112, "Room");

    ImpulsesManager pello (context);
    pello.listModeChosen (1);
    auto& devices = pello.getFrame().getDeviceList();
    // Rows count from 0, so the last is the number of rows less one.
    devices.scrollToEnsureRowIsOnscreen (devices.getNumRows() - 1);
    EXPECT_TRUE (writeScreenshot (snapshot (pello), "impulses_manager_rows_past_100.png"));
}
