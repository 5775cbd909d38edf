/*
 * Sends synthetic mouse events to a combo box and checks the selection, the change notifications
 * and the page refreshes that follow. The fixture gives each test a fresh three-item box with a
 * counting listener; a wheel event reaches the box either directly or through a catcher component
 * that was given a pointer to it. Starting selections are set without notification, so the counter
 * shows only the step under test. Tests that put the fixture's box on a local page take it off
 * again before the page goes. The last test stands apart and paints a half-transparent veil into
 * an image.
 */
#include "support/WidgetTestEvents.h"
#include "controls/CorvaneComboBox.h"
#include "controls/CorvaneLookAndFeel.h"
#include "controls/CorvaneMenuComponent.h"
#include "controls/HideComponent.h"
#include "controls/PresetListRefresher.h"
#include <gtest/gtest.h>

namespace
{
class CountingComboListener : public juce::ComboBox::Listener
{
public:
    void comboBoxChanged (juce::ComboBox*) override { ++mChanges; }

    int mChanges = 0;
};

/** A box of three items, as the editors fill theirs, with a listener that counts changes. */
class WidgetComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ids count from 1 because JUCE reserves id 0 for "nothing selected"; index 0 therefore
        // has id 1 and index 2 has id 3.
        mBox.addItemList ({ "One", "Two", "Three" }, 1);
        mBox.setSize (120, 20);
        mBox.addListener (&mListener);
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order, so the listener goes before the box; without
        // this line the box would hold a dangling pointer for a moment.
        mBox.removeListener (&mListener);
    }

    // Uses the target both as receiver and as the event's own component, so the event counts as
    // aimed at it. Tests that need the two to differ call mouseWheelMove themselves.
    void wheel (juce::Component& target, float deltaY)
    {
        target.mouseWheelMove (makeMouseEvent (target), makeWheel (deltaY));
    }

    CorvaneComboBox mBox { "box" };
    CountingComboListener mListener;
};

/** An editor page stand-in that counts its preset-list refreshes. */
struct RefreshingPage : public juce::Component,
                        public PresetListRefresher
{
    void refreshPresetList() override { ++mRefreshes; }

    int mRefreshes = 0;
};
} // namespace

TEST_F (WidgetComboBoxTest, WheelStepsAndWrapsAtBothEnds)
{
    struct Case
    {
        int selectedIndex; // -1: nothing selected
        float deltaY;
        int expectedIndex;
    };

    // Up lowers the index by one and down raises it, wrapping within 0..2. With nothing selected
    // the index is -1: down gives -1 + 1 = 0, and up goes to the last item, 2.
    const Case cases[] = {
        { 0, 1.0f, 2 }, // up on the first item: the last
        { 2, -1.0f, 0 }, // down on the last: the first
        { 1, 1.0f, 0 },
        { 1, -1.0f, 2 },
        { 1, 0.0f, 2 }, // no vertical movement counts as down
        { -1, 1.0f, 2 },
        { -1, -1.0f, 0 },
    };

    for (const auto& c : cases)
    {
        mBox.setSelectedItemIndex (c.selectedIndex, juce::dontSendNotification);
        // The counter runs on through all cases, so each is measured against its own starting
        // count.
        const auto before = mListener.mChanges;
        wheel (mBox, c.deltaY);
        EXPECT_EQ (mBox.getSelectedItemIndex(), c.expectedIndex) << "from " << c.selectedIndex << " by " << c.deltaY;
        // No message loop runs between the wheel and this check, so a notification that was merely
        // posted would not be counted yet.
        EXPECT_EQ (mListener.mChanges, before + 1) << "the page hears of it at once";
    }
}

TEST_F (WidgetComboBoxTest, WheelIsIgnoredWhenDisabledOrAimedElsewhere)
{
    mBox.setSelectedItemIndex (1, juce::dontSendNotification);

    mBox.setEnabled (false);
    wheel (mBox, 1.0f);
    EXPECT_EQ (mBox.getSelectedItemIndex(), 1);

    mBox.setEnabled (true);
    juce::Component other;
    // The box receives the event, but the event names another component as its target; the box has
    // to compare the two.
    mBox.mouseWheelMove (makeMouseEvent (other), makeWheel (1.0f));
    EXPECT_EQ (mBox.getSelectedItemIndex(), 1);
    EXPECT_EQ (mListener.mChanges, 0);

    // An empty box has no item to wrap to, so the index must stay at -1.
    CorvaneComboBox empty ("empty");
    wheel (empty, 1.0f);
    EXPECT_EQ (empty.getSelectedItemIndex(), -1);
}

TEST_F (WidgetComboBoxTest, CatcherStepsItsBoxOnlyWhenTheBoxIsVisibleAndEnabled)
{
    juce::Component page;
    page.addAndMakeVisible (mBox);
    CorvaneMenuComponent catcher ("cabMenuComponent", &mBox);
    page.addAndMakeVisible (catcher);
    mBox.setSelectedItemIndex (0, juce::dontSendNotification);

    wheel (catcher, 1.0f);
    EXPECT_EQ (mBox.getSelectedItemIndex(), 2);

    mBox.setEnabled (false);
    wheel (catcher, -1.0f);
    EXPECT_EQ (mBox.getSelectedItemIndex(), 2);

    mBox.setEnabled (true);
    mBox.setVisible (false);
    wheel (catcher, -1.0f);
    EXPECT_EQ (mBox.getSelectedItemIndex(), 2);

    // Box and catcher are both usable again, so the event's foreign component is the sole reason
    // for the next refusal.
    mBox.setVisible (true);
    catcher.mouseWheelMove (makeMouseEvent (page), makeWheel (-1.0f));
    EXPECT_EQ (mBox.getSelectedItemIndex(), 2) << "only events aimed at the catcher itself";

    // Same state as before, but aimed at the catcher: down from 2 wraps to 0. This shows that the
    // refusals above left nothing switched off.
    wheel (catcher, -1.0f);
    EXPECT_EQ (mBox.getSelectedItemIndex(), 0);
    EXPECT_EQ (catcher.getName(), "cabMenuComponent");
    EXPECT_TRUE (catcher.getTooltip().isEmpty());
    page.removeAllChildren();
}

TEST_F (WidgetComboBoxTest, CatcherOutlivesItsBox)
{
    // The box dies while the catcher, which was given its address, lives on. There is no
    // expectation to check: the test passes if the wheel call returns.
    auto box = std::make_unique<CorvaneComboBox> ("gone");
    CorvaneMenuComponent catcher ("micMenuComponent", box.get());
    box.reset();
    wheel (catcher, 1.0f); // nothing to step, nothing to crash
}

TEST_F (WidgetComboBoxTest, PresetBoxAsksItsPageToRefreshBeforeOpening)
{
    RefreshingPage page;
    // Nothing hands the page to the box; being its parent is the only link through which the box
    // can reach it.
    page.addAndMakeVisible (mBox);
    // A right-button press runs the box's mouse-down without opening a pop-up in the test.
    const auto press = makeMouseEvent (mBox, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));

    mBox.setPageModel (DeviceModel::HR310);
    mBox.mouseDown (press);
    EXPECT_EQ (page.mRefreshes, 0) << "only the box marked as the preset menu";

    // A property that is present but 0 must count like a missing one, so the value decides and not
    // mere presence.
    mBox.getProperties().set ("MenuPreset", 0);
    mBox.mouseDown (press);
    EXPECT_EQ (page.mRefreshes, 0);

    mBox.getProperties().set ("MenuPreset", 1);
    mBox.mouseDown (press);
    EXPECT_EQ (page.mRefreshes, 1);

    // One press for each of three more models: 1 + 3 = 4 refreshes.
    for (auto other : { DeviceModel::KS640, DeviceModel::Pello, DeviceModel::Orlo })
    {
        mBox.setPageModel (other);
        mBox.mouseDown (press);
    }
    EXPECT_EQ (page.mRefreshes, 4);

    // The preset mark is still 1 here, so the missing model alone stops the refresh.
    mBox.setPageModel (DeviceModel::None);
    mBox.mouseDown (press);
    EXPECT_EQ (page.mRefreshes, 4) << "no device, nothing to refresh";
    page.removeAllChildren();
}

TEST_F (WidgetComboBoxTest, SetSelectedIdNotifiesOnlyWhenAsked)
{
    setComboSelectedId (mBox, 2, true);
    EXPECT_EQ (mBox.getSelectedId(), 2);
    // Gives a posted change message 20 ms to arrive. Without this wait a count of 0 would prove
    // nothing.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (mListener.mChanges, 0);

    setComboSelectedId (mBox, 3, false);
    EXPECT_EQ (mBox.getSelectedId(), 3);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (mListener.mChanges, 1);
}

TEST_F (WidgetComboBoxTest, ComboBoxUsesTheEmbeddedFace)
{
    EXPECT_EQ (&mBox.getLookAndFeel(), CorvaneLookAndFeel::getInstance());
    const auto font = CorvaneLookAndFeel::getInstance()->getComboBoxFont (mBox);
    EXPECT_FLOAT_EQ (font.getHeight(), 11.0f);
    // Asks the resolved typeface for its name, which tells what is really drawn, not what the font
    // asked for.
    EXPECT_EQ (font.getTypefacePtr()->getName(), "BetecknaGS");
}

TEST (WidgetVeil, HalfAlphaVeilDimsWhatLiesBeneathByHalf)
{
    HideComponent veil (juce::Colours::black, 0.5f);
    veil.setSize (20, 20);
    juce::Image canvas (juce::Image::RGB, 20, 20, false);
    canvas.clear (canvas.getBounds(), juce::Colours::white);
    {
        // The graphics context lives in its own block so that drawing is finished before the pixel
        // is read.
        juce::Graphics g (canvas);
        veil.paintEntireComponent (g, false);
    }
    const auto pixel = canvas.getPixelAt (10, 10);
    // Black at half alpha over white leaves 255 * 0.5 = 127.5; the tolerance of 2 absorbs rounding
    // in the alpha and the blend.
    EXPECT_NEAR (pixel.getRed(), 128, 2);
    EXPECT_EQ (pixel.getRed(), pixel.getBlue());
}
