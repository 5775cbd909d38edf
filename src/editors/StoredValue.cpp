/*
 * Each function compares what a control shows with the stored value and touches the control only
 * on a difference, so repeated refreshes cost little.
 */
#include "StoredValue.h"
#include <cmath>

bool moveSliderToStored (juce::Slider& slider, float deviceValue)
{
    const auto minimum = slider.getMinimum();
    const auto shown = (float) (slider.getValue() - minimum);
    const auto interval = (float) slider.getInterval();

    if (std::abs (shown - deviceValue) < interval)
        return false;

    slider.setValue ((double) deviceValue + minimum, juce::dontSendNotification);
    return true;
}

bool selectStoredItem (juce::ComboBox& box, int itemId)
{
    // A missing id counts as 0, the id of an empty selection; otherwise a box already showing
    // nothing would report a change every time.
    const auto shownId = box.indexOfItemId (itemId) >= 0 ? itemId : 0;
    if (box.getSelectedId() == shownId)
        return false;

    box.setSelectedId (itemId, juce::dontSendNotification);
    return true;
}

bool setToggleToStored (CorvaneEditorComponent& toggle, bool on)
{
    if ((toggle.getValue() != 0.0) == on)
        return false;

    toggle.setValue (on ? 1.0 : 0.0, false, false);
    return true;
}
