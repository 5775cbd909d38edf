// The alert window on the desktop: each button ends the modal loop with its own code, the
// buttons sit where they belong, dragging keeps the window on the screen, and a report shows
// its heading whole and every entry in a list that scrolls.
#include "controls/CorvaneAlertWindow.h"
#include "support/DesktopWindowScope.h"
#include "support/WidgetTestEvents.h"
#include <gtest/gtest.h>

class AlertWindowTest : public ::testing::Test
{
protected:
    DesktopWindowScope mDesktop;
};

TEST_F (AlertWindowTest, EveryButtonReturnsItsCode)
{
    using Set = CorvaneAlertWindow::ButtonSet;
    struct Case
    {
        Set mSet;
        std::vector<const char*> mNames;
        std::vector<int> mCodes;
    };
    const std::vector<Case> cases {
        { Set::Ok, { "Ok" }, { 1 } },
        { Set::YesNo, { "Yes", "No" }, { 0, 1 } },
        { Set::YesAllNoCancel, { "Yes", "Yes for all", "No", "Cancel" }, { 0, 1, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        for (size_t i = 0; i < c.mNames.size(); ++i)
        {
            SCOPED_TRACE (c.mNames[i]);
            CorvaneAlertWindow window ("Question", "Do you want to proceed ?", c.mSet);
            ASSERT_EQ (window.getButtonCount(), (int) c.mNames.size());
            EXPECT_TRUE (window.isOnDesktop());
            EXPECT_EQ (window.getName(), "Question");
            EXPECT_EQ (window.getButton ((int) i)->getName(), c.mNames[i]);
            EXPECT_EQ (CorvaneAlertWindow::getResultOf (c.mSet, (int) i), c.mCodes[i]);

            window.centreWithSize (CorvaneAlertWindow::Width, CorvaneAlertWindow::Height);
            window.setVisible (true);
            window.getButton ((int) i)->triggerClick(); // handled inside the modal loop
            EXPECT_EQ (window.runModalLoop(), c.mCodes[i]);
        }
    }
}

TEST_F (AlertWindowTest, ButtonsAndMessageSitWhereTheyBelong)
{
    using Set = CorvaneAlertWindow::ButtonSet;
    const std::vector<std::pair<Set, std::vector<juce::Rectangle<int>>>> cases {
        { Set::Ok, { { 160, 120, 30, 13 } } },
        { Set::YesNo, { { 110, 120, 30, 13 }, { 225, 120, 30, 13 } } },
        { Set::YesAllNoCancel, { { 44, 120, 30, 13 }, { 104, 120, 56, 13 }, { 190, 120, 30, 13 }, { 250, 120, 56, 13 } } },
    };

    for (const auto& [set, bounds] : cases)
    {
        CorvaneAlertWindow window ("Warning", "Unauthorized operation. Not enough free slot.", set);
        EXPECT_EQ (window.getBounds().getWidth(), 350);
        EXPECT_EQ (window.getBounds().getHeight(), 150);
        EXPECT_EQ (window.getMessageLabel().getBounds(), juce::Rectangle<int> (5, 25, 345, 50));
        EXPECT_EQ (window.getMessageLabel().getText(), "Unauthorized operation. Not enough free slot.");
        ASSERT_EQ (window.getButtonCount(), (int) bounds.size());
        for (int i = 0; i < window.getButtonCount(); ++i)
            EXPECT_EQ (window.getButton (i)->getBounds(), bounds[(size_t) i]);
    }
}

TEST_F (AlertWindowTest, DraggingStopsAtTheScreenEdges)
{
    CorvaneAlertWindow window ("Warning", "Ok?", CorvaneAlertWindow::ButtonSet::Ok);
    window.setTopLeftPosition (100, 100);
    window.setVisible (true);
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);

    for (const auto& towards : { juce::Point<float> (-5000.0f, -5000.0f), juce::Point<float> (5000.0f, 5000.0f) })
    {
        window.mouseDown (makeMouseEvent (window, { 20.0f, 20.0f }));
        window.mouseDrag (makeMouseEvent (window, towards, {}, true));
        EXPECT_TRUE (screen.contains (window.getScreenBounds())) << window.getScreenBounds().toString();
    }
}

TEST_F (AlertWindowTest, AReportShowsEveryEntryInAListThatScrolls)
{
    // Few entries fit the list; many make it scroll, and every one of them stays in it.
    for (const int count : { 2, 40 })
    {
        SCOPED_TRACE (count);
        juce::Array<ReportEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.add ({ "Preset " + juce::String (i) + ".prs", "Cannot write file: /presets/Preset " + juce::String (i) + ".prs" });

        CorvaneAlertWindow window ("Warning", "These files were not saved or sent:", CorvaneAlertWindow::ButtonSet::Ok, entries);
        EXPECT_EQ (window.getName(), "Warning");
        EXPECT_EQ (window.getWidth(), 350);
        EXPECT_EQ (window.getHeight(), CorvaneAlertWindow::ReportHeight);
        EXPECT_EQ (window.getMessageLabel().getText(), "These files were not saved or sent:");

        auto* list = window.getReportList();
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getEntries(), entries);
        ASSERT_NE (list->getModel(), nullptr);
        EXPECT_EQ (list->getModel()->getNumRows(), count);

        // The list lies between the heading and the buttons, inside the window.
        const auto listArea = list->getBounds();
        EXPECT_TRUE (window.getLocalBounds().contains (listArea));
        EXPECT_GE (listArea.getY(), window.getMessageLabel().getBottom());
        ASSERT_EQ (window.getButtonCount(), 1);
        const auto ok = window.getButton (0)->getBounds();
        EXPECT_EQ (ok, juce::Rectangle<int> (160, CorvaneAlertWindow::ReportHeight - 30, 30, 13));
        EXPECT_LE (listArea.getBottom(), ok.getY());

        // Each row holds its name and a reason of one line.
        EXPECT_EQ (list->getRowHeight(), ReportList::rowHeightFor (1));

        // Scrolled to its last entry, the list has moved exactly when the entries outgrow it.
        auto* viewport = list->getViewport();
        list->scrollToEnsureRowIsOnscreen (count - 1);
        const bool outgrows = count * list->getRowHeight() > listArea.getHeight();
        EXPECT_EQ (viewport->getViewPositionY() > 0, outgrows);
        EXPECT_EQ (viewport->getVerticalScrollBar().isVisible(), outgrows);

        window.centreWithSize (window.getWidth(), window.getHeight());
        window.setVisible (true);
        window.getButton (0)->triggerClick();
        EXPECT_EQ (window.runModalLoop(), 1);
    }
}

TEST_F (AlertWindowTest, AReportsHeadingIsShownWholeOverAsManyLinesAsItNeeds)
{
    // A stopped run's heading as long as it gets, and a short one.
    for (const juce::String heading : { "The link to the device was lost and the run stopped: 100 of 100 steps were done, 100 were sent "
                                        "but not confirmed, and nothing more was sent. Not done or not confirmed:",
                                        "These 2 files were not saved or sent:" })
    {
        SCOPED_TRACE (heading);
        juce::Array<ReportEntry> entries;
        entries.add ({ "Slot 85", "Not written." });
        CorvaneAlertWindow window ("Warning", heading, CorvaneAlertWindow::ButtonSet::Ok, entries);
        const auto& layout = window.getHeadingLayout();
        const auto area = window.getMessageLabel().getBounds();

        // Every character is laid out, on lines that fit the heading's place above the list.
        int laidOut = 0;
        for (int i = 0; i < layout.getNumLines(); ++i)
        {
            const auto& line = layout.getLine (i);
            laidOut += line.stringRange.getLength();
            EXPECT_LE (line.getLineBoundsX().getLength(), (float) area.getWidth());
        }
        EXPECT_EQ (laidOut, heading.length());
        EXPECT_LE (layout.getHeight(), (float) area.getHeight());
        EXPECT_LE (area.getBottom(), window.getReportList()->getY());
        EXPECT_EQ (window.getMessageLabel().getText(), heading);

        // The long one needs several lines; the short one keeps the alert's size of text.
        EXPECT_EQ (layout.getNumLines() > 1, heading.length() > 60);
        if (heading.length() <= 60)
        {
            EXPECT_FLOAT_EQ (layout.getLine (0).ascent + layout.getLine (0).descent, juce::Font (15.0f).getHeight());
        }
    }
}

TEST_F (AlertWindowTest, AnAlertWithoutEntriesHasNoList)
{
    CorvaneAlertWindow window ("Warning", "Unauthorized operation. Not enough free slot.", CorvaneAlertWindow::ButtonSet::Ok);
    EXPECT_EQ (window.getReportList(), nullptr);
    EXPECT_EQ (window.getHeight(), CorvaneAlertWindow::Height);
}
