#include "CorvaneComboBox.h"
#include "CorvaneLookAndFeel.h"
#include "PresetListRefresher.h"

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
    // The pop-up is modal from the moment it shows: its end is told to this box too.
    auto& modal = *juce::ModalComponentManager::getInstance();
    const int modalBefore = modal.getNumModalComponents();
    juce::ComboBox::showPopup();
    if (modal.getNumModalComponents() > modalBefore)
        modal.attachCallback (modal.getModalComponent (0), juce::ModalCallbackFunction::forComponent (popupClosed, this));
}

void CorvaneComboBox::popupClosed (int, CorvaneComboBox* box)
{
    if (box != nullptr)
        box->takeBackWindow();
}

void CorvaneComboBox::takeBackWindow()
{
    auto* window = getTopLevelComponent();
    if (window == nullptr)
        return;

    // A click into the pop-up gave it the keyboard. Taken back now, while the program is still
    // the one in front; otherwise the window's next click brings the keyboard back to this box
    // only, and what was clicked (a text field) does not get it.
    if (auto* peer = window->getPeer(); peer != nullptr && ! peer->isFocused() && isShowing() && juce::Process::isForegroundProcess())
        grabKeyboardFocus();

    // Without a window manager the toolkit can leave the closed pop-up's pixels on the window
    // under it: the whole window paints afresh once.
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
