#include "CorvaneComboBox.h"
#include "CorvaneLookAndFeel.h"
#include "PresetListRefresher.h"

namespace
{
constexpr int PopupWatchIntervalMs = 50;
} // namespace

CorvaneComboBox::CorvaneComboBox (const juce::String& name)
    : juce::ComboBox (name)
{
    setLookAndFeel (CorvaneLookAndFeel::getInstance());
}

void CorvaneComboBox::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (isEnabled() && event.eventComponent == this)
        stepComboBoxByWheel (*this, wheel.deltaY);
}

void CorvaneComboBox::mouseDown (const juce::MouseEvent& event)
{
    const auto isPresetMenu = (int) getProperties().getWithDefault ("MenuPreset", -1) == 1;

    if (isPresetMenu && mPageModel != DeviceModel::None)
        if (auto* page = dynamic_cast<PresetListRefresher*> (getParentComponent()))
            page->refreshPresetList();

    juce::ComboBox::mouseDown (event);
}

void CorvaneComboBox::showPopup()
{
    juce::ComboBox::showPopup();
    startTimer (PopupWatchIntervalMs);
}

void CorvaneComboBox::timerCallback()
{
    if (isPopupActive())
        return;

    stopTimer();

    // Without a window manager the toolkit can leave the closed pop-up's pixels on the window
    // under it: the whole window paints afresh once.
    if (auto* window = getTopLevelComponent())
        window->repaint();
}

void stepComboBoxByWheel (juce::ComboBox& box, float verticalIncrement)
{
    const auto count = box.getNumItems();

    if (count <= 0)
        return;

    auto index = box.getSelectedItemIndex() + (verticalIncrement > 0.0f ? -1 : 1);

    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;

    box.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void setComboSelectedId (juce::ComboBox& box, int itemId, bool doNotNotify)
{
    box.setSelectedId (itemId, doNotNotify ? juce::dontSendNotification : juce::sendNotificationAsync);
}
