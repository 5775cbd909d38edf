// The librarians' list: drop targets, descriptions, tooltips and painting.
#include "controls/CorvaneListBox.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
constexpr int rowHeight = 16;

struct ListSetUp
{
    int mRows = 32;
    bool mDeviceList = true;
    int mHoldsPresets = 0;
    int mListMode = 0;
    DeviceModel mModel = DeviceModel::Pello;
    std::vector<int> mSelected {};
    std::vector<int> mEmptyRows {};
};

/** A list of mRows named rows, sized as on a page. */
std::unique_ptr<CorvaneListBox> makeList (const ListSetUp& setUp)
{
    auto list = std::make_unique<CorvaneListBox>();
    list->setRowHeight (rowHeight);
    list->setMultipleSelectionEnabled (true);
    list->setBounds (0, 0, 225, 200);
    list->mIsDeviceList = setUp.mDeviceList;
    list->mHoldsPresets = setUp.mHoldsPresets;
    list->mListMode = setUp.mListMode;
    list->setDeviceModel (setUp.mModel);

    for (int row = 0; row < setUp.mRows; ++row)
    {
        LibraryItem item;
        item.mText = "Row " + juce::String (row);
        item.mSlot = row;
        if (std::find (setUp.mEmptyRows.begin(), setUp.mEmptyRows.end(), row) != setUp.mEmptyRows.end())
            item.mKind = LibraryItem::EmptySlotKind;
        list->mItems.add (item);
    }
    list->updateContent();

    for (int row : setUp.mSelected)
        list->selectRow (row, false, false);

    return list;
}

/** The mouse at a pixel offset from the top of a row (scrolled into view first). */
juce::Point<float> atRow (CorvaneListBox& list, int row, int offset)
{
    list.scrollToEnsureRowIsOnscreen (row);
    return { 50.0f, (float) (list.getRowPosition (row, true).getY() + offset) };
}

juce::String description (std::initializer_list<int> rows)
{
    juce::StringArray numbers;
    for (int row : rows)
        numbers.add (juce::String (row));
    return numbers.joinIntoString (" ");
}

std::vector<int> targetRows (const CorvaneListBox& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.mDropRows.size(); ++i)
        rows.push_back (list.mDropRows[i]);
    return rows;
}

/** Drags from source (the list itself, or another component) to the point and optionally drops. */
void drag (CorvaneListBox& list, juce::Component& source, const juce::String& rows, juce::Point<float> at, bool drop)
{
    const juce::DragAndDropTarget::SourceDetails details (rows, &source, at.toInt());
    list.itemDragEnter (details);
    list.itemDragMove (details);
    if (drop)
        list.itemDropped (details);
}
} // namespace

struct TargetCase
{
    const char* mName;
    ListSetUp mSetUp;
    bool mFromSelf;
    juce::String mDescription;
    int mRow; // under the mouse; -1: below the last row
    int mOffset; // from the row's top
    int mExpectedRow;
    std::vector<int> mExpectedRows;
    bool mExpectedInsert;
};

TEST (ListBox, DragTargetsOfThePartsEdgeCases)
{
    const std::vector<TargetCase> cases {
        // Three rows replacing at the last row of a Pello cabinet list (32) are pushed up.
        { "push-up at the end", { 32 }, false, "4 5 6", 31, 8, 29, { 29, 30, 31 }, false },
        { "replace in the middle", { 32 }, false, "4 5 6", 10, 8, 10, { 10, 11, 12 }, false },
        // The top five pixels of a row insert; the sixth replaces.
        { "top pixel 4 inserts", { 32 }, false, "0", 10, 4, 10, { 10 }, true },
        { "pixel 5 replaces", { 32 }, false, "0", 10, 5, 10, { 10 }, false },
        // An inserting drop is not pushed up, whatever its end.
        { "insert at the end", { 32 }, false, "1 2 3", 31, 0, 31, { 31, 32, 33 }, true },
        // On its own rows, or between two of them, the block has no target.
        { "onto its own row", { 32, true, 0, 0, DeviceModel::Pello, { 3, 4, 5 } }, true, "3 4 5", 4, 8, -1, {}, true },
        { "between its rows", { 32, true, 0, 0, DeviceModel::Pello, { 3, 6 } }, true, "3 6", 5, 8, -1, {}, true },
        { "just past its rows", { 32, true, 0, 0, DeviceModel::Pello, { 3, 4 } }, true, "3 4", 7, 8, 7, { 7, 8 }, true },
        // User banks of a Pello hold 128; an HR-310 list 50: no push-up below those.
        { "bank capacity 128", { 40, true, 0, 1 }, false, "1 2 3", 39, 8, 39, { 39, 40, 41 }, false },
        { "HR-310 capacity 50", { 50, true, 0, 0, DeviceModel::HR310 }, false, "1 2 3", 49, 8, 47, { 47, 48, 49 }, false },
        // The impulse pages' file list shows no target.
        { "file list mode 5", { 10, false, 0, CorvaneListBox::FileListMode }, false, "1", 2, 8, -1, {}, false },
        // Preset lists replace from elsewhere and hold 100.
        { "presets replace at the end", { 100, true, 1 }, false, "1 2", 99, 0, 98, { 98, 99 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        auto list = makeList (c.mSetUp);
        juce::Component other;
        drag (*list, c.mFromSelf ? (juce::Component&) *list : other, c.mDescription, atRow (*list, c.mRow, c.mOffset), false);

        EXPECT_EQ (list->mDropRow, c.mExpectedRow);
        EXPECT_EQ (targetRows (*list), c.mExpectedRows);
        EXPECT_EQ (list->mInsertDrop, c.mExpectedInsert);
        EXPECT_TRUE (list->mDragOver);
        EXPECT_EQ (list->mDragEnterFromSelf, c.mFromSelf);
    }
}

TEST (ListBox, InsertOrReplaceMatrix)
{
    for (bool deviceList : { false, true })
        for (int holdsPresets : { 0, 1 })
            for (bool fromSelf : { false, true })
                for (int offset : { 2, 10 })
                {
                    SCOPED_TRACE (juce::String (deviceList ? "device" : "file") + " presets " + juce::String (holdsPresets)
                                  + (fromSelf ? " self" : " other") + " offset " + juce::String (offset));
                    auto list = makeList ({ 20, deviceList, holdsPresets, 0, DeviceModel::Pello, { 1 } });
                    juce::Component other;
                    drag (*list, fromSelf ? (juce::Component&) *list : other, "1", atRow (*list, 8, offset), false);

                    if (fromSelf && ! deviceList)
                    {
                        // A file list takes no drags from itself.
                        EXPECT_EQ (list->mDropRow, -1);
                        EXPECT_FALSE (list->mInsertDrop);
                        continue;
                    }

                    bool insert = offset < 5 || ! deviceList;
                    if (deviceList && holdsPresets == 0 && fromSelf)
                        insert = true;
                    if (deviceList && holdsPresets == 1 && ! fromSelf)
                        insert = false;

                    EXPECT_EQ (list->mDropRow, 8);
                    EXPECT_EQ (list->mInsertDrop, insert);
                    EXPECT_EQ (list->mDragMoveFromSelf, fromSelf);
                }
}

TEST (ListBox, DropsRecordTheirRowOrNothing)
{
    juce::Component other;

    // No row under the mouse: row 0.
    auto shortList = makeList ({ 5 });
    drag (*shortList, other, "0", { 50.0f, 150.0f }, true);
    EXPECT_TRUE (shortList->mDropPending);
    EXPECT_EQ (shortList->mDropRow, 0);
    EXPECT_FALSE (shortList->mDragOver);

    // An empty slot inserts wherever the mouse is in the row, even on a preset list.
    auto presets = makeList ({ 10, true, 1, 0, DeviceModel::Pello, {}, { 6 } });
    drag (*presets, other, "0", atRow (*presets, 6, 10), true);
    EXPECT_TRUE (presets->mDropPending);
    EXPECT_EQ (presets->mDropRow, 6);
    EXPECT_TRUE (presets->mInsertDrop);

    // Released inside the dragged block: nothing happens.
    auto block = makeList ({ 10, true, 0, 0, DeviceModel::Pello, { 2, 3 } });
    drag (*block, *block, "2 3", atRow (*block, 3, 8), true);
    EXPECT_FALSE (block->mDropPending);
    EXPECT_EQ (block->mDropRow, -1);
    EXPECT_EQ (block->mDropRows.size(), 0);

    // The impulse file list records the drop without a target.
    auto files = makeList ({ 4, false, 0, CorvaneListBox::FileListMode });
    drag (*files, other, "1", atRow (*files, 2, 8), true);
    EXPECT_TRUE (files->mDropPending);
    EXPECT_EQ (files->mDropRow, 0);

    // A file list ignores its own rows dropped on it.
    auto plain = makeList ({ 4, false });
    plain->selectRow (1);
    drag (*plain, *plain, "1", atRow (*plain, 2, 8), true);
    EXPECT_FALSE (plain->mDropPending);

    // Leaving the list forgets the target.
    auto left = makeList ({ 10 });
    drag (*left, other, "1", atRow (*left, 4, 8), false);
    left->itemDragExit ({ "1", &other, {} });
    EXPECT_FALSE (left->mDragOver);
    EXPECT_EQ (left->mDropRow, -1);
    EXPECT_EQ (left->mDropRows.size(), 0);
}

TEST (ListBox, DescriptionTooltipsAndSelection)
{
    auto list = makeList ({ 10 });

    juce::SparseSet<int> rows;
    rows.addRange ({ 7, 8 });
    rows.addRange ({ 0, 1 });
    rows.addRange ({ 2, 3 });
    EXPECT_EQ (list->getDragSourceDescription (rows).toString(), description ({ 0, 2, 7 }));
    EXPECT_EQ (list->getDragSourceDescription ({}).toString(), "");

    const juce::String thirty = juce::String::repeatedString ("x", 30);
    list->mItems.getReference (1).mText = thirty;
    list->mItems.getReference (2).mText = thirty + "y";
    EXPECT_EQ (list->getTooltipForRow (1), "");
    EXPECT_EQ (list->getTooltipForRow (2), thirty + "y");
    EXPECT_EQ (list->getTooltipForRow (50), "");
    EXPECT_EQ (list->getTooltipForRow (-1), "");

    list->selectRow (5, false, false);
    list->selectRow (2, false, false);
    const auto selected = list->getSelectedItems();
    ASSERT_EQ (selected.size(), 2);
    EXPECT_EQ (selected[0].mSlot, 2);
    EXPECT_EQ (selected[1].mSlot, 5);
}

TEST (ListBox, PaintsRowsPastTheEnd)
{
    for (bool deviceList : { false, true })
    {
        auto list = makeList ({ 3, deviceList });
        list->mItems.getReference (1).mDetail = "Guitar 4x12";
        list->mItems.getReference (2).mOnDevice = 1;
        list->mDropRow = 5;
        list->mInsertDrop = true;

        juce::Image image (juce::Image::ARGB, 225, rowHeight, true);
        juce::Graphics g (image);
        for (int row : { -1, 0, 1, 2, 3, 5, 40 })
            list->paintListBoxItem (row, g, 225, rowHeight, row == 1);

        const auto snapshot = list->createComponentSnapshot (list->getLocalBounds());
        EXPECT_EQ (snapshot.getWidth(), 225);
    }
}

TEST (ListBox, RowNumbersOfAHundredAndMoreShowAllTheirDigits)
{
    // A user bank of 128 slots with nameless rows: only the number column holds ink.
    auto list = makeList ({ 128, true, 0, 1 });
    for (auto& item : list->mItems)
        item.mText.clear();

    constexpr int numberColumn = 25; // left of the grid line
    const auto paintNumber = [&] (int row)
    {
        juce::Image image (juce::Image::RGB, 225, rowHeight, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        list->paintListBoxItem (row, g, 225, rowHeight, false);
        return image;
    };
    // The leftmost column with a dark pixel in the number column, below the grid line.
    const auto inkStart = [&] (const juce::Image& image)
    {
        for (int x = 0; x < numberColumn; ++x)
            for (int y = 1; y < rowHeight; ++y)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                    return x;
        return numberColumn;
    };
    const auto numberPixels = [&] (const juce::Image& image)
    {
        std::vector<juce::uint32> pixels;
        for (int x = 0; x < numberColumn; ++x)
            for (int y = 1; y < rowHeight; ++y)
                pixels.push_back (image.getPixelAt (x, y).getARGB());
        return pixels;
    };

    // Rows 100 to 109 differ only in their last digit: ten different numbers are drawn.
    std::set<std::vector<juce::uint32>> drawn;
    for (int row = 100; row <= 109; ++row)
        drawn.insert (numberPixels (paintNumber (row)));
    EXPECT_EQ (drawn.size(), 10u);

    // Three digits take more room than two, and 127 is drawn as wide as 100.
    EXPECT_LT (inkStart (paintNumber (100)), inkStart (paintNumber (10)));
    EXPECT_LT (inkStart (paintNumber (127)), inkStart (paintNumber (10)));
}
