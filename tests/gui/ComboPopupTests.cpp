// The pop-ups of the program's combo boxes: the save dialog's slot list, 10 px high on its
// plate, pops up with rows a user can read and hit, their text and highlight readable; and the
// window under a pop-up paints afresh once it closes.
#include "controls/CorvaneLookAndFeel.h"
#include "device/ParameterStores.h"
#include "editors/SavePreset.h"
#include "support/DesktopWindowScope.h"
#include "support/GalleryFixture.h"
#include "support/IdleWriter.h"
#include "support/RecordingMessageService.h"
#include "support/RepaintRecorder.h"
#include "support/TextContrastShots.h"
#include "support/WriterOnlyContext.h"
#include "support/Xdotool.h"

namespace
{
constexpr int deadlineMs = 30000;
// A pop-up that has not closed by then is clicked again.
constexpr int closeWaitMs = 3000;

/** The pop-up's window on the desktop, or null. */
juce::Component* findPopup()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu")
            return window;
    return nullptr;
}

template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = deadlineMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

class ComboPopupTest : public GalleryFixture
{
protected:
    /** A KS-640 whose slots are named after their numbers, the save dialog's target. */
    CentralModel& connectKS640WithNamedPresets()
    {
        auto& central = model();
        central.mDeviceModel = DeviceModel::KS640;
        central.mPresetTargetIsDevice = true;
        for (int slot = 0; slot < PresetSlotCount; ++slot)
            central.setPresetName (slot, "Preset " + juce::String (slot + 1));
        return central;
    }

    DesktopWindowScope mDesktop;
    IdleWriter mWriter;
    RecordingMessageService mMessages;
};
} // namespace

TEST_F (ComboPopupTest, TheSaveDialogsSlotListPopsUpWithRowsToReadAndHit)
{
    auto& central = connectKS640WithNamedPresets();

    juce::Component page;
    page.setSize (172, 193);
    page.addToDesktop (0);
    page.setVisible (true);
    auto context = writerOnlyContext (central, mWriter, mMessages);
    auto* dialog = SavePreset::openOn (page, context, context.bindLink());
    auto& box = dialog->mPresetComboBox;
    ASSERT_LT (box.getHeight(), CorvaneLookAndFeel::MinimumPopupRowHeight);
    box.setSelectedId (4, juce::dontSendNotification); // its row opens highlighted

    box.showPopup();
    ASSERT_TRUE (pumpUntil ([]
                            { return findPopup() != nullptr; }));
    auto* popup = findPopup();
    // The rows lay themselves out once the window is shown.
    ASSERT_TRUE (pumpUntil ([popup]
                            { return popup->getNumChildComponents() > 1; }));

    int rows = 0;
    juce::Rectangle<int> firstRows;
    for (auto* row : popup->getChildren())
    {
        if (row->getWidth() == 0 || row->getHeight() == 0)
            continue;
        EXPECT_GE (row->getHeight(), CorvaneLookAndFeel::MinimumPopupRowHeight) << row->getName();
        if (++rows <= 10)
            firstRows = firstRows.isEmpty() ? row->getBounds() : firstRows.getUnion (row->getBounds());
    }
    EXPECT_GT (rows, 1);

    // The first rows, clear of the scroll mark that fades the last one out.
    TextContrastShots shots ("text-contrast-popup");
    EXPECT_TRUE (shots.shoot (*popup, firstRows, "save-preset-slot-list"));
    juce::String report;
    EXPECT_TRUE (shots.measure (report)) << report;
    EXPECT_TRUE (writeScreenshot (popup->createComponentSnapshot (popup->getLocalBounds()), "save-preset-slot-list.png"));

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([]
                            { return findPopup() == nullptr; }));
    page.deleteAllChildren();
}

TEST_F (ComboPopupTest, TheWindowUnderAClosedPopupPaintsAfresh)
{
    juce::Component window;
    window.setSize (300, 200);
    CorvaneComboBox box ("Choice");
    box.addItemList ({ "Off", "On" }, 1);
    box.setBounds (20, 20, 120, 20);
    window.addAndMakeVisible (box);
    window.addToDesktop (0);
    auto& recorder = RepaintRecorder::attachTo (window);

    box.showPopup();
    ASSERT_TRUE (pumpUntil ([]
                            { return findPopup() != nullptr; }));
    recorder.takeAreas();

    juce::PopupMenu::dismissAllActiveMenus();
    bool wholeWindow = false;
    EXPECT_TRUE (pumpUntil ([&]
                            {
                                wholeWindow = wholeWindow || recorder.takeAreas().contains (window.getLocalBounds());
                                return wholeWindow; }));
}

namespace
{
juce::Point<int> screenCentreOf (const juce::Component& component)
{
    return component.getScreenBounds().getCentre();
}
} // namespace

TEST_F (ComboPopupTest, AfterASlotIsChosenFromTheListTheNameFieldTakesTheFirstClick)
{
    auto& central = connectKS640WithNamedPresets();
    gParameters[94] = 3;

    juce::Component page;
    page.setBounds (200, 200, 172, 193);
    page.addToDesktop (0);
    page.setVisible (true);
    auto context = writerOnlyContext (central, mWriter, mMessages);
    auto* dialog = SavePreset::openOn (page, context, context.bindLink());
    auto& box = dialog->mPresetComboBox;
    auto& field = dialog->mTxtPreset;
    ASSERT_EQ (box.getSelectedId(), 4);

    // The list opens on a click (the window may still be on its way up: clicked again).
    bool opened = false;
    for (int attempt = 0; attempt < 10 && ! opened; ++attempt)
    {
        clickAtScreen (screenCentreOf (box));
        opened = pumpUntil ([]
                            { return findPopup() != nullptr; },
                            closeWaitMs);
    }
    ASSERT_TRUE (opened);
    ASSERT_TRUE (pumpUntil ([]
                            { auto* popup = findPopup();
                              return popup != nullptr && popup->getNumChildComponents() > 1; }));

    // A row below the chosen one, picked with the mouse; the list closes. A list ignores a
    // click that comes right after it opened: clicked again.
    for (int attempt = 0; attempt < 10 && findPopup() != nullptr; ++attempt)
    {
        auto* popup = findPopup();
        juce::Component* row = nullptr;
        for (auto* child : popup->getChildren())
            if (child->getHeight() > 0 && child->getY() > popup->getHeight() / 2 && (row == nullptr || child->getY() < row->getY()))
                row = child;
        ASSERT_NE (row, nullptr);
        clickAtScreen (screenCentreOf (*row));
        pumpUntil ([]
                   { return findPopup() == nullptr; },
                   closeWaitMs);
    }
    ASSERT_EQ (findPopup(), nullptr);
    ASSERT_NE (box.getSelectedId(), 4);
    const int slot = box.getSelectedId() - 1;

    // One click into the name field, and what is typed goes there.
    clickAtScreen (screenCentreOf (field));
    EXPECT_TRUE (pumpUntil ([&]
                            { return field.hasKeyboardFocus (false); }))
        << "the name field did not take the click";
    runXdotool ({ "key", "ctrl+a" });
    runXdotool ({ "type", "Fresh Tone" });
    EXPECT_TRUE (pumpUntil ([&]
                            { return field.getText() == "Fresh Tone"; }))
        << field.getText();

    EXPECT_TRUE (writeScreenshot (dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 3.0f), "save-preset-after-slot-list.png"));

    // The closed dialog deletes itself from the message loop, maybe before the name is seen.
    juce::Component::SafePointer<SavePreset> closed (dialog);
    clickAtScreen (screenCentreOf (dialog->mButtonSave));
    int sentSlot = -1;
    EXPECT_TRUE (pumpUntil ([&]
                            { return mWriter.presetName (sentSlot) == "FRESH TONE"; }));
    EXPECT_EQ (sentSlot, slot);

    EXPECT_TRUE (pumpUntil ([&closed]
                            { return closed == nullptr; }));
    page.deleteAllChildren();
    gParameters[94] = -1;
}
