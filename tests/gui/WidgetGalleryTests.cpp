/*
 * Paints the program's widgets on one panel and drives the in-place value edit of a knob. The
 * gallery test takes a snapshot of the panel, writes it as a picture and checks two of its pixels.
 * The edit tests share one path: editWhileRunning() posts an action to the message queue, then
 * double-clicks the knob, which stays in a modal loop until the edit ends. The action therefore
 * runs inside that loop, and the results are checked after it. A timer closes an edit that nothing
 * else has ended.
 */
#include "controls/CorvaneComboBox.h"
#include "controls/CorvaneLookAndFeel.h"
#include "controls/CorvaneSlider.h"
#include "controls/CorvaneSliderLabel.h"
#include "controls/CorvaneSliderTextEditor.h"
#include "controls/CorvaneStateButton.h"
#include "controls/CorvaneToggleButton.h"
#include "controls/EmbeddedTypefaces.h"
#include "controls/HideComponent.h"
#include "data/ValueTables.h"
#include "support/GalleryFixture.h"

namespace
{
const juce::Colour panelColour (0xffd9dadc);
// How long an edit may stay open before EditSafety closes it.
constexpr int safetyTimeoutMs = 3000;

/** A switch picture for the gallery: a dark key with a lamp in the given colour. */
juce::Image makeSwitchPicture (juce::Colour lamp, bool sunk)
{
    // The image starts out transparent, so the panel shows around the rounded corners. The lamp is
    // centred: (36 - 12) / 2 = 12 across and (24 - 12) / 2 = 6 down.
    juce::Image image (juce::Image::ARGB, 36, 24, true);
    juce::Graphics g (image);
    g.setColour (sunk ? juce::Colour (0xff2a2b2e) : juce::Colour (0xff3c3e42));
    g.fillRoundedRectangle (1.0f, 1.0f, 34.0f, 22.0f, 4.0f);
    g.setColour (lamp);
    g.fillEllipse (12.0f, 6.0f, 12.0f, 12.0f);
    return image;
}

/** A compare-button picture: a plate with a letter per state. */
juce::Image makeComparePicture (const juce::String& letter, juce::Colour colour)
{
    // The same 40 x 20 size as the bounds the gallery gives its state buttons.
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (image);
    g.setColour (colour);
    g.fillRoundedRectangle (0.5f, 0.5f, 39.0f, 19.0f, 3.0f);
    g.setColour (juce::Colours::black);
    g.setFont (makeEmbeddedFont (EmbeddedTypeface::LookAndFeelTypeface, 14.0f));
    g.drawText (letter, image.getBounds(), juce::Justification::centred);
    return image;
}

/** Every widget of the program in its states, on one panel. */
class Gallery : public juce::Component
{
public:
    // The children have fixed places and there is no resized(), so a new widget must be given free
    // space inside the 500 x 360 panel. The vertical scroll bar reaches furthest right, to x 478,
    // and the text editors furthest down, to y 340.
    Gallery()
    {
        setLookAndFeel (CorvaneLookAndFeel::getInstance());

        addKnob ("Level", -95.0, 12.0, 1.0, " dB", -12.0, {}, 20, 20, 60, 80);
        // A knob with a table holds an index from 0 to 127, not the shown quantity: 33 here is a
        // place in CompAttackCurve, not 33 ms.
        addKnob ("Attack", 0.0, 127.0, 1.0, " ms", 33.0, &CompAttackCurve, 90, 20, 60, 80).setValueShown (true);
        addKnob ("Low cut", 0.0, 127.0, 1.0, " Hz", 0.0, &LowCutFreqCurve, 160, 20, 60, 80, CorvaneSlider::OffAtZeroMarker).setValueShown (true);
        addKnob ("Disabled", 0.0, 100.0, 1.0, "%", 70.0, {}, 230, 20, 60, 80).setEnabled (false);
        addKnob ("Small", 0.0, 10.0, 1.0, "", 3.0, {}, 300, 20, 30, 40);
        addKnob ("Veiled", 0.0, 100.0, 1.0, "%", 50.0, {}, 350, 20, 60, 80).setValueShown (true);

        // The same bounds as the "Veiled" knob. Being added after it, the veil lies on top and the
        // knob shows through at half strength.
        mVeil.setBounds (350, 20, 60, 80);
        addAndMakeVisible (mVeil);

        const auto off = makeSwitchPicture (juce::Colour (0xff55585d), false);
        const auto on = makeSwitchPicture (juce::Colour (0xffffa028), false);
        const auto down = makeSwitchPicture (juce::Colour (0xff7a4c14), true);
        const int switchX[] = { 20, 70, 120, 227 }; // the last one is placed at 0.75 scale

        for (int i = 0; i < 4; ++i)
        {
            auto& button = *mSwitches.add (new CorvaneToggleButton ("switch " + juce::String (i)));
            button.setImages (off, on, down);
            // Multiplied by 0.75, the last switch's 227 and 160 come to about 170 and 120, which
            // is the next place in the row after 20, 70 and 120.
            button.setScaledBounds (i == 3 ? 0.75f : 1.0f, switchX[i], i == 3 ? 160 : 120);
            addAndMakeVisible (button);
        }

        mSwitches[1]->setValue (1.0, false, false);
        mSwitches[2]->setValue (1.0, false, false);
        mSwitches[2]->setEnabled (false); // on but disabled: the down picture
        mSwitches[3]->setValue (1.0, false, false);

        // The fourth picture is left null, and the loop below shows only states 0 to 2.
        const juce::Image compare[4] = { makeComparePicture ("A", juce::Colours::lightgrey), makeComparePicture ("B", juce::Colours::lightblue), makeComparePicture ("C", juce::Colours::orange), {} };

        for (int state = 0; state < 3; ++state)
        {
            auto& button = *mStateButtons.add (new CorvaneStateButton (compare));
            button.setState (state);
            button.setBounds (240 + 50 * state, 122, 40, 20);
            addAndMakeVisible (button);
        }

        for (int i = 0; i < 2; ++i)
        {
            auto& box = *mCombos.add (new CorvaneComboBox ("combo " + juce::String (i)));
            // Item ids start at 1, because JUCE keeps 0 for "nothing selected". The selection
            // below goes by index, so box 0 shows "Dynamic 57" and box 1 "Condenser 87".
            box.addItemList ({ "Dynamic 57", "Condenser 87", "Ribbon 121" }, 1);
            box.setSelectedItemIndex (i, juce::dontSendNotification);
            // The boxes land at x 20 and x 180. PaintsEveryWidgetInItsStates reads pixels at
            // places worked out from these numbers, so both must change together.
            box.setBounds (20 + 160 * i, 170, 140, 20);
            addAndMakeVisible (box);
        }

        mCombos[1]->setEnabled (false);

        addLabel ("Cab Label A", "Dynamic 57 Front 4x12 cut at the edge", 20, 230, 140, 16);
        addLabel ("plain", "Dynamic 57 Front 4x12 squeezed to fit", 180, 230, 140, 16);
        addLabel ("disabled", "Disabled label", 340, 230, 100, 16).setEnabled (false);
        addLabel ("Mic A label", "KNIGHTFALL", 20, 255, 140, 16).setFont (makeEmbeddedFont (EmbeddedTypeface::DisplayTypeface, 10.0f));
        addLabel ("status", "Futura: HR-310 connected", 180, 255, 220, 18).setFont (juce::Font ("Futura", 15.0f, juce::Font::plain));

        mVertical.setRangeLimits (0.0, 100.0);
        // The arguments are a start and a size: this thumb covers 20 to 50 of 100, and the
        // horizontal one below 40 to 65.
        mVertical.setCurrentRange (20.0, 30.0);
        mVertical.setBounds (460, 20, 18, 200);
        addAndMakeVisible (mVertical);
        mHorizontal.setRangeLimits (0.0, 100.0);
        mHorizontal.setCurrentRange (40.0, 25.0);
        mHorizontal.setBounds (20, 290, 300, 18);
        addAndMakeVisible (mHorizontal);

        // Text takes its colour from the look in force when it is set: add the editors first.
        addAndMakeVisible (mEditor);
        mEditor.setBounds (20, 320, 140, 20);
        mEditor.setText ("Preset 12");
        addAndMakeVisible (mDisabledEditor);
        mDisabledEditor.setBounds (180, 320, 140, 20);
        mDisabledEditor.setText ("Disabled");
        mDisabledEditor.setEnabled (false);

        setSize (500, 360);
    }

    // The children are detached while all the members still exist. Clearing the look afterwards
    // sends its change to the gallery alone, not to widgets about to be destroyed.
    ~Gallery() override
    {
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (panelColour); }

private:
    // Makes a knob that mKnobs owns and returns it, so that a call can go on to show its value or
    // disable it. A null table leaves the knob showing its plain value, and the marker is then
    // unused.
    CorvaneSlider& addKnob (const juce::String& name, double minimum, double maximum, double interval, const juce::String& suffix, double value, const std::array<double, DeviceValueCount>* table, int x, int y, int w, int h, int marker = 0)
    {
        auto& knob = *mKnobs.add (new CorvaneSlider (name));
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 14);
        // The range goes in before the value. A juce::Slider starts out with 0 to 10, and the
        // "Level" knob's -12 would lie outside that.
        knob.setRange (minimum, maximum, interval);
        knob.setTextValueSuffix (suffix);
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffe08a1e));
        knob.setPageModel (DeviceModel::HR310); // as on an HR-310 page: the low-cut knob reads "OFF"

        if (table != nullptr)
            knob.setDisplayTable (marker, table->data());

        knob.setValue (value, false, false);
        knob.setBounds (x, y, w, h);
        addAndMakeVisible (knob);
        return knob;
    }

    // Makes a label that mLabels owns and returns it for further changes, such as another font.
    juce::Label& addLabel (const juce::String& name, const juce::String& text, int x, int y, int w, int h)
    {
        auto& label = *mLabels.add (new juce::Label (name, text));
        label.setColour (juce::Label::outlineColourId, juce::Colours::grey);
        // Text too wide for its label may be squeezed to half its width before it is cut short.
        label.setMinimumHorizontalScale (0.5f);
        label.setBounds (x, y, w, h);
        addAndMakeVisible (label);
        return label;
    }

    juce::OwnedArray<CorvaneSlider> mKnobs;
    HideComponent mVeil { juce::Colours::black, 0.5f };
    juce::OwnedArray<CorvaneToggleButton> mSwitches;
    juce::OwnedArray<CorvaneStateButton> mStateButtons;
    juce::OwnedArray<CorvaneComboBox> mCombos;
    juce::OwnedArray<juce::Label> mLabels;
    juce::ScrollBar mVertical { true }, mHorizontal { false };
    juce::TextEditor mEditor, mDisabledEditor;
};

class WidgetGalleryTest : public GalleryFixture
{
};

/** A knob beside another component, for the in-place edit. */
struct EditWindow : public juce::Component
{
    // The two components do not overlap: the knob ends at x 90 and the other starts at 100, so the
    // other one can stand for a click outside the knob.
    EditWindow()
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 14);
        knob.setBounds (10, 10, 80, 100);
        addAndMakeVisible (knob);
        other.setBounds (100, 10, 60, 20);
        addAndMakeVisible (other);
        setSize (180, 120);
    }

    CorvaneSlider knob { "knob" };
    juce::Component other;
};

// The text field is a child of the knob's value label while an edit runs. Null means that there is
// no label or no open edit, which is how the tests tell that an edit has ended or never began.
CorvaneSliderTextEditor* findValueEditor (CorvaneSlider& knob)
{
    if (auto* label = knob.getValueLabel())
        for (auto* child : label->getChildren())
            if (auto* editor = dynamic_cast<CorvaneSliderTextEditor*> (child))
                return editor;

    return nullptr;
}

/** Ends a forgotten edit, so that a failing test cannot hang in the modal loop. */
struct EditSafety : private juce::Timer
{
    explicit EditSafety (CorvaneSlider& knob) : mKnob (&knob) { startTimer (safetyTimeoutMs); }
    ~EditSafety() override { stopTimer(); }

private:
    // The modal loop still delivers timer messages, so this runs while mouseDoubleClick() is
    // waiting. With no edit open it does nothing, and the timer keeps repeating until the object
    // is destroyed.
    void timerCallback() override
    {
        if (mKnob != nullptr)
            if (auto* editor = findValueEditor (*mKnob))
                editor->exitModalState (0);
    }

    juce::Component::SafePointer<CorvaneSlider> mKnob;
};

/** Runs the in-place edit as a double-click starts it; while it runs, action is given the text
    field. */
void editWhileRunning (CorvaneSlider& knob, std::function<void (CorvaneSliderTextEditor&)> action)
{
    // If no edit opens, the posted call is still in the queue when this function returns and may
    // run after the knob is gone. The safe pointer is then null and the action is skipped.
    juce::Component::SafePointer<CorvaneSlider> safeKnob (&knob);
    // Posted before the double-click, because mouseDoubleClick() does not return until the edit is
    // over. Posted after it, the action would find no text field.
    juce::MessageManager::callAsync ([safeKnob, action]
                                     {
                                         if (safeKnob != nullptr)
                                             if (auto* editor = findValueEditor (*safeKnob))
                                                 action (*editor); });

    // Lives until the end of this function, so it covers just this one edit.
    EditSafety safety (knob);
    knob.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false));
}
} // namespace

TEST_F (WidgetGalleryTest, PaintsEveryWidgetInItsStates)
{
    Gallery gallery;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // text editors lay out their text

    const auto snapshot = gallery.createComponentSnapshot (gallery.getLocalBounds());
    EXPECT_TRUE (writeScreenshot (snapshot, "widget-gallery.png"));

    // The button of a 140 x 20 box spans x 125..140; the upper arrow covers its middle at y 7.
    // The disabled box draws no arrows there.
    const auto enabledArrow = snapshot.getPixelAt (20 + 132, 170 + 7);
    // With the boxes at x 20 and 180 and y 170, the two samples are (152, 177) and (312, 177), the
    // same spot within each box.
    const auto disabledArrow = snapshot.getPixelAt (180 + 132, 170 + 7);
    EXPECT_LT (enabledArrow.getBrightness(), 0.5f);
    EXPECT_GT (disabledArrow.getBrightness(), 0.5f);
}

// The edit opens with the number alone, "-12" without its suffix. The typed text may carry a sign,
// spaces and the suffix: "+ 7 dB" is read as 7 and shown as "7 dB".
TEST_F (WidgetGalleryTest, ReturnAppliesTheTypedValue)
{
    EditWindow window;
    window.knob.setRange (-95.0, 12.0, 1.0);
    window.knob.setTextValueSuffix (" dB");
    window.knob.setValue (-12.0, false, false);

    // Copied out of the field while the edit runs, since the field is gone by the time of the
    // checks.
    juce::String startText;
    editWhileRunning (window.knob, [&startText] (CorvaneSliderTextEditor& editor)
                      {
                          startText = editor.getText();
                          editor.setText ("+ 7 dB");
                          editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); });

    EXPECT_EQ (startText, "-12");
    EXPECT_DOUBLE_EQ (window.knob.getValue(), 7.0);
    EXPECT_EQ (window.knob.getValueLabel()->getText(), "7 dB");
    EXPECT_FALSE (window.knob.getValueLabel()->isEditing());
    EXPECT_EQ (findValueEditor (window.knob), nullptr);
}

// Escape does not cancel: the typed -3 replaces 5 just as Return would have done it. Text without
// a number gives 0, and a number past the range stops at its end, so 250 becomes 20.
TEST_F (WidgetGalleryTest, EscapeStillAppliesTheTypedValueAndBadTextGivesZero)
{
    EditWindow window;
    // The range reaches below 0, so the 0 that "loud" gives is not merely the lower end of the
    // range.
    window.knob.setRange (-20.0, 20.0, 1.0);
    window.knob.setValue (5.0, false, false);

    editWhileRunning (window.knob, [] (CorvaneSliderTextEditor& editor)
                      {
                          editor.setText ("-3");
                          editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
    EXPECT_DOUBLE_EQ (window.knob.getValue(), -3.0);

    editWhileRunning (window.knob, [] (CorvaneSliderTextEditor& editor)
                      {
                          editor.setText ("loud");
                          editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); });
    EXPECT_DOUBLE_EQ (window.knob.getValue(), 0.0);

    editWhileRunning (window.knob, [] (CorvaneSliderTextEditor& editor)
                      {
                          editor.setText ("250");
                          editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); });
    EXPECT_DOUBLE_EQ (window.knob.getValue(), 20.0);
}

// The edit works with the shown quantity while the knob keeps an index. Index 47 opens as "10",
// and the typed 3.4 leads to index 32, whose entry reads 3.3 ms, so the text afterwards can differ
// from what was typed.
TEST_F (WidgetGalleryTest, TypedValueOnATableKnobTurnsBackIntoAnIndex)
{
    EditWindow window;
    window.knob.setRange (0.0, 127.0, 1.0);
    window.knob.setTextValueSuffix (" ms");
    window.knob.setDisplayTable (0, CompAttackCurve.data());
    window.knob.setValue (47.0, false, false);

    juce::String startText;
    editWhileRunning (window.knob, [&startText] (CorvaneSliderTextEditor& editor)
                      {
                          startText = editor.getText();
                          editor.setText ("3.4 ms");
                          editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); });

    EXPECT_EQ (startText, "10");
    EXPECT_DOUBLE_EQ (window.knob.getValue(), 32.0);
    EXPECT_EQ (window.knob.getValueLabel()->getText(), "3.3 ms");
}

// A double-click on a disabled knob opens no text field, so the action never runs and the value
// stays at 4.
TEST_F (WidgetGalleryTest, ADisabledKnobTakesNoTypedValue)
{
    EditWindow window;
    window.knob.setRange (0.0, 10.0, 1.0);
    window.knob.setValue (4.0, false, false);
    window.knob.setEnabled (false);

    bool editorOpened = false;
    editWhileRunning (window.knob, [&editorOpened] (CorvaneSliderTextEditor& editor)
                      {
                          editorOpened = true;
                          editor.setText ("9");
                          editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); });
    // No modal loop has run, so the posted call is still waiting. It is let through here, while
    // the window and the flag it refers to exist, to show that it finds no text field.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_FALSE (editorOpened);
    EXPECT_DOUBLE_EQ (window.knob.getValue(), 4.0);
}

TEST_F (WidgetGalleryTest, AClickElsewhereEndsTheEditAndIsSwallowed)
{
    EditWindow window;
    window.knob.setRange (0.0, 10.0, 1.0);
    window.knob.setValue (1.0, false, false);

    bool blocked = false;
    editWhileRunning (window.knob, [&blocked, &window] (CorvaneSliderTextEditor& editor)
                      {
                          editor.setText ("6");
                          // The modifiers are global state. The left button is made to look
                          // pressed only while the other component is asked whether it is blocked,
                          // and the old state is put back so that later code sees no held button.
                          const auto saved = juce::ModifierKeys::currentModifiers;
                          juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
                          // This question, asked with the button down, stands for the click. The
                          // action sends no key, yet the typed 6 must be in the knob afterwards.
                          blocked = window.other.isCurrentlyBlockedByAnotherModalComponent();
                          juce::ModifierKeys::currentModifiers = saved; });

    EXPECT_TRUE (blocked) << "the click does not reach the other component";
    EXPECT_DOUBLE_EQ (window.knob.getValue(), 6.0);
}
