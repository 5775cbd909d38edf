#pragma once

#include "LibraryItem.h"
#include "data/DeviceModel.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** A librarian list: its own row model, the description of a drag of its selected rows, and
    the target of a drag over it. It moves nothing itself: a drop sets mDropPending, which the
    owning page reads and clears with the other drop fields on its timer. Message thread only. */
class CorvaneListBox : public juce::ListBox,
                       public juce::ListBoxModel,
                       public juce::DragAndDropTarget
{
public:
    /** The impulse pages' file list: it shows no drop target. */
    static constexpr int FileListMode = 5;
    /** Auto-scroll starts this close to an edge, in pixels. */
    static constexpr int AutoScrollMargin = 20;
    static constexpr int DragRepeatIntervalMs = 50;
    /** The top pixels of a row where a drop inserts instead of replacing. */
    static constexpr int InsertZoneHeight = 5;
    static constexpr int TooltipMinimumLength = 31;

    CorvaneListBox();
    ~CorvaneListBox() override;

    /** Copies of the selected rows in row order. */
    juce::Array<LibraryItem> getSelectedItems() const;

    /** The model whose memory sizes bound a replacing drop; set by the page. */
    void setDeviceModel (DeviceModel deviceModel) { mDeviceModel = deviceModel; }
    DeviceModel getDeviceModel() const { return mDeviceModel; }

    /** The rows a drop may fill on this list, from the model and the list's use. */
    int getDropCapacity() const;

    /** Forgets the target and the drop: what a page does once it has read them. */
    void clearDropState();

    void paint (juce::Graphics&) override;

    // ListBoxModel
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    juce::String getTooltipForRow (int row) override;

    // DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    juce::Array<LibraryItem> mItems;
    bool mInsertDrop = false;
    bool mDragOver = false;
    bool mDragEnterFromSelf = false;
    bool mIsDeviceList = false;
    int mHoldsPresets = 0;
    int mDropRow = -1;
    bool mDropPending = false;
    bool mDragMoveFromSelf = false;
    juce::SparseSet<int> mDropRows;
    int mListMode = 0;

    /** The target lies inside the dragged block: a drop there does nothing. */
    bool mDropSuppressed = false;

private:
    LibraryItem getItem (int row) const;

    DeviceModel mDeviceModel = DeviceModel::None;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneListBox)
};
