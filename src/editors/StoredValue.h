#pragma once

#include "controls/CorvaneEditorComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

// Moving a control to a value the device holds, without telling its listeners: the pages
// refresh from the stores this way, so a refresh never echoes a value back to the device.

/** Moves the knob to the device value (counted from the knob's minimum) when the two differ by
    one interval or more, compared in single precision. True when the knob was moved. */
bool moveSliderToStored (juce::Slider& slider, float deviceValue);

/** Selects the item id when the box shows another one; an id the box lacks (or 0) shows
    nothing. True when the shown selection changed. */
bool selectStoredItem (juce::ComboBox& box, int itemId);

/** Switches the control on or off when it shows the other state. True when it changed. */
bool setToggleToStored (CorvaneEditorComponent& toggle, bool on);
