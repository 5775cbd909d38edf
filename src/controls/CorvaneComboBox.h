#pragma once

#include "data/DeviceModel.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** The program's combo box: the mouse wheel steps through its items, wrapping at both ends, and
    the editors' preset box (property "MenuPreset" = 1) asks its page to refresh the preset list
    before the pop-up opens, once the page has told it the model it edits. When its pop-up
    closes, its window takes the keyboard back and paints afresh. */
class CorvaneComboBox : public juce::ComboBox
{
public:
    explicit CorvaneComboBox (const juce::String& name);

    /** The model of the page that holds the box; None: there is no preset list to refresh. */
    void setPageModel (DeviceModel model) { mPageModel = model; }

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void showPopup() override;

private:
    static void popupClosed (int result, CorvaneComboBox* box);
    void takeBackWindow();

    DeviceModel mPageModel = DeviceModel::None;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneComboBox)
};

/** One wheel step: wheel up selects the previous item, anything else the next one, wrapping
    round; listeners are told at once. With nothing selected, up gives the last item. */
void stepComboBoxByWheel (juce::ComboBox& box, float verticalIncrement);

/** Selects an item by id, telling the listeners (asynchronously) unless doNotNotify is set. */
void setComboSelectedId (juce::ComboBox& box, int itemId, bool doNotNotify);
