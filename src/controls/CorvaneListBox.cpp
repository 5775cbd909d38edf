#include "CorvaneListBox.h"
#include "data/ModelProfile.h"
#include "device/DeviceRecords.h"

namespace
{
const juce::Colour selectionColour { 0xFFADD8E6 };
const juce::Colour insertMarkColour { 0xFF008000 };
const juce::Colour replaceColour { 0xFF90EE90 };
const juce::Colour gridColour { 0xFF555555 };

/** The name from left (in the current colour) and, when there is one, the detail in the right
    half. */
void drawRowTexts (juce::Graphics& g, const LibraryItem& item, int left, int width, int height)
{
    const int half = width / 2;
    if (item.mDetail.isEmpty())
    {
        g.drawText (item.mText, left, 0, width, height, juce::Justification::centredLeft, true);
        return;
    }

    g.drawText (item.mText, left, 0, half, height, juce::Justification::centredLeft, true);
    g.setColour (gridColour);
    g.drawText (item.mDetail, half, 0, half, height, juce::Justification::centredRight, true);
}

int countDraggedRows (const juce::var& description)
{
    return juce::StringArray::fromTokens (description.toString(), " ", "").size();
}
} // namespace

CorvaneListBox::CorvaneListBox()
    : juce::ListBox ({}, nullptr)
{
    // The model is set once this object is whole: the list asks it for rows at once.
    setModel (this);
    setMultipleSelectionEnabled (false);
    // The toolkit paints the area under the rows in this colour, whatever paint() does; a
    // dark default scheme would leave the black row texts unreadable.
    setColour (juce::ListBox::backgroundColourId, juce::Colours::white);
}

CorvaneListBox::~CorvaneListBox()
{
    setModel (nullptr);
}

LibraryItem CorvaneListBox::getItem (int row) const
{
    // The toolkit paints and asks about rows past the end to fill the visible area.
    return juce::isPositiveAndBelow (row, mItems.size()) ? mItems.getReference (row) : LibraryItem {};
}

juce::Array<LibraryItem> CorvaneListBox::getSelectedItems() const
{
    juce::Array<LibraryItem> items;
    const auto rows = getSelectedRows();

    for (int i = 0; i < rows.size(); ++i)
        if (juce::isPositiveAndBelow (rows[i], mItems.size()))
            items.add (mItems.getReference (rows[i]));

    return items;
}

int CorvaneListBox::getDropCapacity() const
{
    if (mHoldsPresets == 1)
        return PresetSlotCount;

    const auto& profile = getModelProfile (mDeviceModel);
    const int size = mListMode == 0 ? profile.mCabinetListSize : profile.mUserListSize;

    // With no model known, the sizes of the HR-310 and KS-640.
    return size > 0 ? size : HRFamilyListSize;
}

void CorvaneListBox::clearDropState()
{
    mDropPending = false;
    mInsertDrop = false;
    mDropRow = -1;
    mDropRows.clear();
    mDragOver = false;
    mDragEnterFromSelf = false;
    mDragMoveFromSelf = false;
    mDropSuppressed = false;
    repaint();
}

void CorvaneListBox::paint (juce::Graphics& g)
{
    // Light, so that the rows' black texts read.
    g.fillAll (juce::Colours::white);
}

int CorvaneListBox::getNumRows()
{
    return mItems.size();
}

void CorvaneListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    const auto item = getItem (row);
    const int listWidth = getWidth();

    if (rowIsSelected)
        g.fillAll (selectionColour);

    auto textColour = juce::Colours::black;

    if (row == mDropRow && mInsertDrop)
    {
        g.setColour (insertMarkColour);
        g.drawHorizontalLine (1, 0.0f, (float) listWidth);
        g.drawHorizontalLine (2, 0.0f, (float) listWidth);
        textColour = insertMarkColour;
    }

    if (mDropRows.contains (row) && ! mInsertDrop)
        g.fillAll (replaceColour);

    g.setFont ((float) height * 0.7f);

    if (mIsDeviceList)
    {
        g.setColour (gridColour);
        g.drawHorizontalLine (0, 0.0f, (float) listWidth);
        g.drawVerticalLine (25, 0.0f, (float) height);

        g.setColour (juce::Colours::black);
        // Three digits in the 128-slot banks: squeezed into the column, never cut short.
        g.drawFittedText (juce::String (row), 3, 0, 17, height, juce::Justification::centredRight, 1, 0.5f);

        drawRowTexts (g, item, 30, width, height);

        if (row == getNumRows() - 1)
        {
            g.setColour (gridColour);
            g.drawHorizontalLine (height - 1, 0.0f, (float) listWidth);
        }
        return;
    }

    g.setColour (item.mOnDevice == 1 ? gridColour : textColour);

    drawRowTexts (g, item, 5, width, height);
}

juce::var CorvaneListBox::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    juce::StringArray numbers;
    for (int i = 0; i < rows.size(); ++i)
        numbers.add (juce::String (rows[i]));

    // A sparse set keeps its values in ascending order.
    return numbers.joinIntoString (" ");
}

juce::String CorvaneListBox::getTooltipForRow (int row)
{
    const auto text = getItem (row).mText;
    return text.length() >= TooltipMinimumLength ? text : juce::String();
}

bool CorvaneListBox::isInterestedInDragSource (const SourceDetails&)
{
    return true;
}

bool CorvaneListBox::shouldDrawDragImageWhenOver()
{
    return true;
}

void CorvaneListBox::itemDragEnter (const SourceDetails& details)
{
    mDragOver = true;
    mDragEnterFromSelf = details.sourceComponent.get() == this;
}

void CorvaneListBox::itemDragMove (const SourceDetails& details)
{
    const bool fromSelf = details.sourceComponent.get() == this;

    if ((fromSelf && ! mIsDeviceList) || mListMode == FileListMode)
        return;

    const auto position = details.localPosition.toInt();
    mDropRow = getRowContainingPosition (position.x, position.y);

    mInsertDrop = ! mIsDeviceList;
    if (mDropRow >= 0)
    {
        const int rowTop = getRowPosition (mDropRow, true).getY();
        if (position.y >= rowTop && position.y < rowTop + InsertZoneHeight)
            mInsertDrop = true;
    }

    if (mIsDeviceList && mHoldsPresets == 0 && fromSelf)
        mInsertDrop = true;
    if (mIsDeviceList && mHoldsPresets == 1 && ! fromSelf)
        mInsertDrop = false;

    // Whether the target lies within the dragged block, from the row under the mouse.
    mDragMoveFromSelf = fromSelf;
    bool selectedAtOrAbove = false, selectedAtOrBelow = false;
    if (fromSelf)
    {
        const auto selectedRows = getSelectedRows();
        for (int i = 0; i < selectedRows.size(); ++i)
        {
            selectedAtOrAbove = selectedAtOrAbove || selectedRows[i] <= mDropRow;
            selectedAtOrBelow = selectedAtOrBelow || selectedRows[i] >= mDropRow;
        }
    }

    mDropRows.clear();
    const int dragged = countDraggedRows (details.description);
    int end = mDropRow + dragged;

    if (end > getDropCapacity() && ! mInsertDrop)
    {
        mDropRow = getNumRows() - dragged;
        end = getNumRows();
    }

    mDropSuppressed = selectedAtOrAbove && selectedAtOrBelow;
    if (mDropSuppressed)
        mDropRow = -1;
    else if (end > mDropRow)
        mDropRows.addRange ({ juce::jmax (0, mDropRow), end });

    if (auto* listViewport = getViewport())
        listViewport->autoScroll (position.x, position.y, AutoScrollMargin, 3 * getRowHeight());

    juce::Desktop::getInstance().beginDragAutoRepeat (DragRepeatIntervalMs);
    repaint();
}

void CorvaneListBox::itemDragExit (const SourceDetails&)
{
    mDragOver = false;
    juce::Desktop::getInstance().beginDragAutoRepeat (0);
    repaint();

    mInsertDrop = false;
    mDropRow = -1;
    mDropRows.clear();
    mDropSuppressed = false;
    repaint();
}

void CorvaneListBox::itemDropped (const SourceDetails& details)
{
    mDragOver = false;

    if (details.sourceComponent.get() == this && ! mIsDeviceList)
        return;

    // Released inside the dragged block: there is no target, so nothing happens.
    if (mDropSuppressed)
    {
        clearDropState();
        return;
    }

    if (mDropRow < 0)
        mDropRow = 0;

    if (getItem (mDropRow).mKind == LibraryItem::EmptySlotKind && juce::isPositiveAndBelow (mDropRow, mItems.size()))
        mInsertDrop = true;

    mDropPending = true;
    repaint();
}
