#include "editors/PelloLayout.h"
#include <gtest/gtest.h>
#include <set>

using PelloLayout::Kind;

TEST (PelloLayout, NamesAreUniqueAndEverythingLiesOnThePage)
{
    const juce::Rectangle<int> page (0, 0, PelloLayout::PageWidth, PelloLayout::PageHeight);
    std::set<juce::String> names;

    for (const auto& item : PelloLayout::getItems())
    {
        EXPECT_TRUE (names.insert (item.mName).second) << item.mName;
        EXPECT_FALSE (item.mBounds.isEmpty()) << item.mName;
        EXPECT_TRUE (page.contains (item.mBounds)) << item.mName;
    }
}

TEST (PelloLayout, ControlsNeverOverlapAndEachSitsInOnePanelOrTheStrip)
{
    std::vector<PelloLayout::Item> controls, holders;

    for (const auto& item : PelloLayout::getItems())
    {
        if (item.mKind == Kind::control)
            controls.push_back (item);
        if (item.mKind == Kind::panel || juce::String (item.mName) == "Source Strip")
            holders.push_back (item);
    }

    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE (controls[i].mBounds.intersects (controls[j].mBounds)) << controls[i].mName << " / " << controls[j].mName;

    // Title-band controls lie above every panel; the rest each need a panel that holds them.
    const auto firstPanelTop = holders.front().mBounds.getY();

    for (const auto& control : controls)
    {
        if (control.mBounds.getBottom() <= firstPanelTop)
            continue;

        const auto held = std::any_of (holders.begin(), holders.end(), [&] (const auto& holder)
                                       { return holder.mBounds.contains (control.mBounds); });
        EXPECT_TRUE (held) << control.mName;
    }
}

TEST (PelloLayout, PlacesAndSizesTheControlsAsThePageDrawsThem)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };

    // Places given for the page, and the sizes of the pictures each button shows.
    const Case placed[] = {
        { "Mic Positioner", { 312, 95, 262, 171 } },
        { "Save Dialog", { 41, 41, 90, 111 } },
        { "Entry Text", { 312, 177, 260, 100 } },
        { "Cabinet Repaint", { 195, 146, 95, 189 } },
        { "Orlo Logo", { 0, 0, 126, 33 } },
    };

    for (const auto& c : placed)
        EXPECT_EQ (PelloLayout::get (c.name), c.bounds) << c.name;

    const Case sized[] = {
        { "Power Amp OnOff", { 18, 11 } },
        { "Mixing OnOff", { 18, 11 } },
        { "EQ OnOff", { 18, 11 } },
        { "Power Amp Pentode Switch", { 9, 23 } },
        { "FrontBack Switch", { 9, 23 } },
        { "Preview Switch", { 23, 9 } },
        { "Guitar Bass EQ Switch", { 23, 9 } },
        { "Save Button", { 56, 13 } },
        { "Preset Target Button", { 56, 13 } },
        { "Preset Folder Button", { 20, 11 } },
        { "User Folder Button", { 20, 11 } },
        { "Memory Button", { 55, 12 } },
        { "Memory Presets Button", { 55, 12 } },
        { "Setup Button", { 55, 12 } },
        { "Mute", { 22, 15 } },
        { "Preview Send Button", { 30, 13 } },
        { "Pentode Indicator", { 22, 27 } },
        { "Source Strip", { 95, 282 } },
        { "User Impulse Picture", { 53, 60 } },
        { "Input Meter", { 28, 108 } },
        { "Output Meter", { 28, 108 } },
    };

    for (const auto& c : sized)
    {
        const auto bounds = PelloLayout::get (c.name);
        EXPECT_EQ (bounds.getWidth(), c.bounds.getWidth()) << c.name;
        EXPECT_EQ (bounds.getHeight(), c.bounds.getHeight()) << c.name;
    }

    // The cabinet, user-impulse and power-amp pictures are drawn where the page repaints them.
    EXPECT_TRUE (PelloLayout::get ("Cabinet Repaint").contains (PelloLayout::get ("Cabinet Picture")));
    EXPECT_TRUE (PelloLayout::get ("Cabinet Repaint").contains (PelloLayout::get ("User Impulse Picture")));
    EXPECT_TRUE (PelloLayout::get ("Source Strip").contains (PelloLayout::get ("Cabinet Repaint")));
}

TEST (PelloLayout, SourceButtonsAndArrowsByIndex)
{
    const int sourceWidths[] = { 28, 22, 12, 12, 12, 12, 22 };
    std::set<std::pair<int, int>> seen;

    for (int cabType = 0; cabType < 7; ++cabType)
    {
        const auto bounds = PelloLayout::getSourceButton (cabType);
        EXPECT_EQ (bounds.getWidth(), sourceWidths[cabType]) << cabType;
        EXPECT_EQ (bounds.getHeight(), 8) << cabType;
        EXPECT_TRUE (seen.insert ({ bounds.getX(), bounds.getY() }).second) << cabType;
    }

    for (int arrow = 0; arrow < 6; ++arrow)
        EXPECT_FALSE (PelloLayout::getArrow (arrow).isEmpty()) << arrow;

    EXPECT_TRUE (PelloLayout::getSourceButton (-1).isEmpty());
    EXPECT_TRUE (PelloLayout::getSourceButton (7).isEmpty());
    EXPECT_TRUE (PelloLayout::getArrow (6).isEmpty());
}
