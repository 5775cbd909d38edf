/*
 * Checks the KS640 editor's table of named rectangles from three sides: the channel hit test, the
 * page bounds with unique names, and the options stored for the background picture in the embedded
 * picture list. For the background, both sides are reduced to sets of top left corners, so a seat
 * without a control fails just as a control without a seat does. A last test pins the range,
 * suffix and unit picture that the second output gets for each output mode.
 */
#include "editors/KS640Layout.h"
#include "editors/KS640Levels.h"
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <set>

namespace
{
// Gives a void var when no entry has the name, which is why the caller asserts isObject() before
// it compares anything.
juce::var backgroundOptions()
{
    const auto list = juce::JSON::parse (juce::String::fromUTF8 (BinaryData::pictures_json, BinaryData::pictures_jsonSize));
    for (const auto& entry : *list["pictures"].getArray())
        if (entry["name"].toString() == "ks640_background")
            return entry["options"];
    return {};
}

/** The top left corners of a list of [x, y, ...] entries. */
std::set<std::pair<int, int>> cornersOf (const juce::var& entries)
{
    // Being a set, it ignores order and counts two entries at one corner once; a var that is no
    // array leaves it empty.
    std::set<std::pair<int, int>> corners;
    if (const auto* array = entries.getArray())
        for (const auto& entry : *array)
            corners.insert ({ (int) entry[0], (int) entry[1] });
    return corners;
}

std::set<std::pair<int, int>> layoutCorners (const std::function<bool (const juce::String&)>& chosen)
{
    std::set<std::pair<int, int>> corners;
    for (const auto& item : KS640Layout::getItems())
        if (chosen (item.mName))
            corners.insert ({ item.mBounds.getX(), item.mBounds.getY() });
    return corners;
}
} // namespace

TEST (KS640Layout, ThePressZonesEndAtTheChannelFrames)
{
    struct Press
    {
        int mX, mY, mChannel;
    };
    // Frame A covers x 50 to 448 and y 366 to 401, but its press zone starts one pixel further in:
    // 50 and 366 miss, 51 and 367 hit. At the far edges zone and frame agree: 448 and 401 hit, 449
    // and 402 miss.
    const Press presses[] = {
        { 50, 380, -1 },
        { 51, 380, 0 },
        { 448, 380, 0 },
        { 449, 380, -1 },
        { 500, 380, -1 },
        { 501, 380, 1 },
        { 898, 401, 1 },
        { 899, 380, -1 },
        { 200, 366, -1 },
        { 200, 367, 0 },
        { 200, 401, 0 },
        { 200, 402, -1 },
    };
    for (const auto& press : presses)
        EXPECT_EQ (KS640Layout::getChannelAt ({ press.mX, press.mY }), press.mChannel) << press.mX << ", " << press.mY;

    EXPECT_EQ (KS640Layout::get ("Frame A"), juce::Rectangle<int> (50, 366, 399, 36));
    EXPECT_EQ (KS640Layout::get ("Frame B"), juce::Rectangle<int> (500, 366, 399, 36));
}

TEST (KS640Layout, EverythingLiesOnThePageAndNamesAreUnique)
{
    const juce::Rectangle<int> page (0, 0, KS640Layout::PageWidth, KS640Layout::PageHeight);
    std::set<juce::String> names;
    for (const auto& item : KS640Layout::getItems())
    {
        // insert() returns false in second when the name is already in the set.
        EXPECT_TRUE (names.insert (item.mName).second) << item.mName;
        EXPECT_FALSE (item.mBounds.isEmpty()) << item.mName;
        EXPECT_TRUE (page.contains (item.mBounds)) << item.mName;
    }

    for (int channel = 0; channel < 2; ++channel)
        for (const auto& item : KS640Layout::getItems())
        {
            // Items off this channel's strip pass at once; those on it must lie wholly within the
            // channel's frame.
            const bool onStrip = item.mName.startsWith ("Channel ") && item.mName.endsWith (channel == 0 ? " A" : " B");
            EXPECT_TRUE (! onStrip || KS640Layout::getForChannel ("Frame", channel).contains (item.mBounds)) << item.mName;
        }
}

TEST (KS640Layout, TheBackgroundSeatsEveryKnobMeterAndPanel)
{
    const auto options = backgroundOptions();
    ASSERT_TRUE (options.isObject());

    EXPECT_EQ (cornersOf (options["knobs"]), layoutCorners ([] (const juce::String& name)
                                                            { return KS640Layout::isKnob (name); }));
    EXPECT_EQ (cornersOf (options["meters"]), layoutCorners ([] (const juce::String& name)
                                                             { return name.startsWith ("Meter "); }));
    EXPECT_EQ (cornersOf (options["gain_reduction"]), layoutCorners ([] (const juce::String& name)
                                                                     { return name == "Gain Reduction Meter"; }));
    EXPECT_EQ (cornersOf (options["panels"]), layoutCorners ([] (const juce::String& name)
                                                             { return name.startsWith ("Panel "); }));
    EXPECT_EQ (cornersOf (options["arrows"]), layoutCorners ([] (const juce::String& name)
                                                             { return name.startsWith ("Arrow "); }));
}

TEST (KS640Levels, TheOutputModeSetsUpTheSecondOutput)
{
    EXPECT_FALSE (KS640Levels::getSecondOutput (0).mShown);
    EXPECT_FALSE (KS640Levels::getSecondOutput (-1).mShown) << "no value yet";

    const auto db = KS640Levels::getSecondOutput (1);
    EXPECT_TRUE (db.mShown);
    // These limits are whole numbers, which a double holds exactly, so plain equality is enough.
    EXPECT_EQ (db.mMinimum, -95.0);
    EXPECT_EQ (db.mMaximum, 12.0);
    EXPECT_EQ (db.mSuffix, "dB");

    const auto percent = KS640Levels::getSecondOutput (2);
    EXPECT_TRUE (percent.mShown);
    EXPECT_EQ (percent.mMinimum, 0.0);
    EXPECT_EQ (percent.mMaximum, 100.0);
    EXPECT_EQ (percent.mSuffix, "%");
    EXPECT_NE (percent.mUnitPicture, db.mUnitPicture);
}
