/*
 * Checks how a knob turns its value into text and back, how wheel and mouse move it, and how its
 * value label is placed and styled. An edit goes round in a circle: the value is formatted, the
 * suffix is stripped for editing, the typed text is parsed, and setValue brings the result into
 * the range. With a display table the slider's value is an index: formatting reads the entry at
 * that index, and parsing searches the table for the typed number. Sliders are configured first;
 * table, model and value follow.
 */
#include "support/WidgetTestEvents.h"
#include "controls/CorvaneLookAndFeel.h"
#include "controls/CorvaneSlider.h"
#include "controls/CorvaneSliderLabel.h"
#include "data/ValueTables.h"
#include <gtest/gtest.h>

namespace
{
class CountingSliderListener : public juce::Slider::Listener
{
public:
    void sliderValueChanged (juce::Slider*) override { ++mChanges; }

    int mChanges = 0;
};

/** A knob set up as the editors set theirs: a range, a suffix and a value box below. */
class WidgetSliderTest : public ::testing::Test
{
protected:
    // Without a table the interval also decides the decimals shown: 1.0 gives none, 0.1 gives one
    // and 0.001 gives three.
    static void configure (CorvaneSlider& slider, double minimum, double maximum, double interval, const juce::String& suffix)
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 40, 14);
        slider.setRange (minimum, maximum, interval);
        slider.setTextValueSuffix (suffix);
        slider.setSize (60, 80);
    }
};
} // namespace

TEST_F (WidgetSliderTest, TextFromValueWithoutATable)
{
    CorvaneSlider level ("level");
    configure (level, -95.0, 12.0, 1.0, " dB");
    EXPECT_EQ (level.getTextFromValue (-12.0), "-12 dB");
    EXPECT_EQ (level.getTextFromValue (0.0), "0 dB");

    CorvaneSlider cabinet ("cabinet");
    configure (cabinet, 0.0, 1001.0, 0.001, "");
    EXPECT_EQ (cabinet.getTextFromValue (1.0), "1.000");

    CorvaneSlider fine ("fine");
    configure (fine, 0.0, 10.0, 0.1, "");
    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3; halves are rounded away from
    // zero.
    EXPECT_EQ (fine.getTextFromValue (2.25), "2.3");
}

TEST_F (WidgetSliderTest, TextFromValueThroughTheDisplayTables)
{
    struct Case
    {
        const std::array<double, DeviceValueCount>* table;
        const char* suffix;
        double value;
        const char* expected;
    };

    // The value picks the entry and the suffix is merely appended, so the ratio curve can just as
    // well be shown in kHz. The slider's interval is 1.0, yet entry 33 of the attack curve reads
    // "3.6 ms" and not "4 ms": with no fixed number of decimals the entry keeps its fraction.
    const Case cases[] = {
        { &DeviceValueToPercent, "%", 0.0, "0%" },
        { &DeviceValueToPercent, "%", 64.0, "50%" },
        { &DeviceValueToPercent, "%", 127.0, "100%" },
        { &CompRatioCurve, ":1", 0.0, "1:1" },
        { &CompRatioCurve, ":1", 5.0, "1.5:1" },
        { &CompRatioCurve, " kHz", 127.0, "20 kHz" },
        { &CompAttackCurve, " ms", 33.0, "3.6 ms" },
        { &LowCutFreqCurve, " Hz", 64.0, "74 Hz" },
        { &LowCutFreqCurve, " Hz", 300.0, "500 Hz" }, // outside the table: its last entry
        { &LowCutFreqCurve, " Hz", -7.0, "10 Hz" },
    };

    for (const auto& c : cases)
    {
        CorvaneSlider slider ("table");
        configure (slider, 0.0, 127.0, 1.0, c.suffix);
        // Only a pointer goes in, without a length, so the table must have the size the slider
        // expects, here DeviceValueCount entries.
        slider.setDisplayTable (0, c.table->data());
        EXPECT_EQ (slider.getTextFromValue (c.value), juce::String (c.expected)) << c.value;
    }
}

TEST_F (WidgetSliderTest, OffAtZeroOnlyWithAnHR310AndMarkerEight)
{
    CorvaneSlider marked ("marked");
    configure (marked, 0.0, 127.0, 1.0, " Hz");
    marked.setDisplayTable (CorvaneSlider::OffAtZeroMarker, LowCutFreqCurve.data());

    CorvaneSlider unmarked ("unmarked");
    configure (unmarked, 0.0, 127.0, 1.0, " Hz");
    unmarked.setDisplayTable (3, LowCutFreqCurve.data());

    // The marker has no effect until a model is set, so index 0 shows the table's first entry, 10.
    EXPECT_EQ (marked.getTextFromValue (0.0), "10 Hz") << "no model told";

    for (auto other : { DeviceModel::KS640, DeviceModel::Pello, DeviceModel::Orlo })
    {
        marked.setPageModel (other);
        EXPECT_EQ (marked.getTextFromValue (0.0), "10 Hz");
    }

    marked.setPageModel (DeviceModel::HR310);
    unmarked.setPageModel (DeviceModel::HR310);
    EXPECT_EQ (marked.getTextFromValue (0.0), "OFF");
    // "OFF" replaces index 0 alone; index 1 shows its entry as usual.
    EXPECT_EQ (marked.getTextFromValue (1.0), "11 Hz");
    // The model is the same but the marker is another one, so both conditions are needed.
    EXPECT_EQ (unmarked.getTextFromValue (0.0), "10 Hz");
    EXPECT_EQ (marked.getEditableText(), "OFF");
    // "OFF" holds no number and reads as 0. That lies below the first entry, 10, so the search
    // answers index 0 and the edit ends where it began.
    EXPECT_DOUBLE_EQ (marked.getValueFromText ("OFF"), 0.0);
}

TEST_F (WidgetSliderTest, ValueFromTextWithAndWithoutATable)
{
    CorvaneSlider level ("level");
    configure (level, -95.0, 12.0, 1.0, " dB");
    EXPECT_DOUBLE_EQ (level.getValueFromText ("-12 dB"), -12.0);
    EXPECT_DOUBLE_EQ (level.getValueFromText ("+6"), 6.0);
    // Text without a number reads as 0, which on this slider is an ordinary level inside -95..12
    // and not its minimum.
    EXPECT_DOUBLE_EQ (level.getValueFromText ("loud"), 0.0);

    CorvaneSlider attack ("attack");
    configure (attack, 0.0, 127.0, 1.0, " ms");
    attack.setDisplayTable (0, CompAttackCurve.data());
    // The curve holds 3.3 at 32 and 3.6 at 33. A number between two entries takes the lower index,
    // so 3.4 gives 32. Below the first entry, 0.1, the answer is 0; above the last, 200, it is
    // 127.
    EXPECT_DOUBLE_EQ (attack.getValueFromText ("3.4 ms"), 32.0);
    EXPECT_DOUBLE_EQ (attack.getValueFromText ("0.01"), 0.0);
    EXPECT_DOUBLE_EQ (attack.getValueFromText ("900"), 127.0);
    EXPECT_DOUBLE_EQ (attack.getValueFromText ("nothing"), 0.0) << "no number reads as 0, below the table";

    attack.setDisplayTable (0, nullptr);
    EXPECT_DOUBLE_EQ (attack.getValueFromText ("3.4 ms"), 3.4) << "a null table removes the lookup";
}

TEST_F (WidgetSliderTest, EditableTextDropsEveryCharacterOfTheSuffix)
{
    CorvaneSlider attack ("attack");
    configure (attack, 0.0, 127.0, 1.0, " ms");
    attack.setDisplayTable (0, CompAttackCurve.data());
    attack.setValue (33.0, false, false);
    // The shown text "3.6 ms" loses the space, the "m" and the "s". What remains matches entry 33
    // exactly, so an unchanged edit returns to 33.
    EXPECT_EQ (attack.getEditableText(), "3.6");
    EXPECT_DOUBLE_EQ (attack.getValueFromText (attack.getEditableText()), 33.0);

    CorvaneSlider level ("level");
    configure (level, -95.0, 12.0, 1.0, " dB");
    level.setValue (-12.0, false, false);
    EXPECT_EQ (level.getEditableText(), "-12");
}

TEST_F (WidgetSliderTest, UnchangedEditCanLandBelowWhenTheShownNumberWasRoundedDown)
{
    std::array<double, DeviceValueCount> table {};

    // Each entry equals its index apart from the two set below, so the neighbours cannot disturb
    // the search.
    for (int i = 0; i < DeviceValueCount; ++i)
        table[(size_t) i] = i;

    table[4] = 3.5;
    table[5] = 3.64; // shown with one decimal as 3.6, below this entry

    CorvaneSlider slider ("rounded");
    // The interval of 0.1 makes the text show one decimal, which is what rounds 3.64 to 3.6.
    configure (slider, 0.0, 127.0, 0.1, "");
    slider.setDisplayTable (0, table.data());
    slider.setValue (5.0, false, false);

    EXPECT_EQ (slider.getEditableText(), "3.6");
    // The search looks for 3.5 <= 3.6 < 3.64 and finds index 4, although the slider stood at 5.
    // Confirming an edit without typing can thus move the value one step down.
    EXPECT_DOUBLE_EQ (slider.getValueFromText (slider.getEditableText()), 4.0);
}

TEST_F (WidgetSliderTest, WheelStepsOneIntervalAndStaysInRange)
{
    CorvaneSlider slider ("wheel");
    configure (slider, 0.0, 10.0, 1.0, "");
    CountingSliderListener listener;
    slider.addListener (&listener);

    slider.setValue (10.0, false, false);
    // Up at the maximum changes nothing and notifies nobody; the count of 1 further down belongs
    // to the next movement.
    slider.mouseWheelMove (makeMouseEvent (slider), makeWheel (1.0f));
    EXPECT_DOUBLE_EQ (slider.getValue(), 10.0);

    // No vertical movement counts as down, the same rule the combo box follows.
    slider.mouseWheelMove (makeMouseEvent (slider), makeWheel (0.0f, 1.0f));
    EXPECT_DOUBLE_EQ (slider.getValue(), 9.0) << "a purely horizontal movement lowers the value";
    EXPECT_EQ (listener.mChanges, 1) << "listeners hear of it at once";

    // Only the direction matters, not the strength: -0.3 and 0.01 each move the value by one whole
    // interval of 1.0.
    slider.mouseWheelMove (makeMouseEvent (slider), makeWheel (-0.3f));
    EXPECT_DOUBLE_EQ (slider.getValue(), 8.0);
    slider.mouseWheelMove (makeMouseEvent (slider), makeWheel (0.01f));
    EXPECT_DOUBLE_EQ (slider.getValue(), 9.0);

    slider.setValue (0.0, false, false);
    slider.mouseWheelMove (makeMouseEvent (slider), makeWheel (-1.0f));
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
    slider.removeListener (&listener);
}

TEST_F (WidgetSliderTest, WheelOverADisabledSliderReachesItsParent)
{
    WheelRecordingParent parent;
    CorvaneSlider slider ("disabled");
    configure (slider, 0.0, 10.0, 1.0, "");
    // The slider needs a parent here, since a wheel event it does not use is passed up to that
    // component.
    parent.addAndMakeVisible (slider);
    slider.setValue (5.0, false, false);
    slider.setEnabled (false);

    slider.mouseWheelMove (makeMouseEvent (slider), makeWheel (1.0f));

    EXPECT_DOUBLE_EQ (slider.getValue(), 5.0);
    EXPECT_EQ (parent.mWheelEvents, 1);
}

TEST_F (WidgetSliderTest, AltClickRestoresTheDefaultAtOnceAndAltDragDoesNotMove)
{
    CorvaneSlider slider ("default");
    configure (slider, 0.0, 100.0, 1.0, "%");
    slider.setDefaultValue (50.0);
    slider.setValue (80.0, false, false);
    CountingSliderListener listener;
    slider.addListener (&listener);

    // Lies on the knob itself, well above the value label, whose top edge is at y = 58.
    const juce::Point<float> centre (30.0f, 30.0f);
    const juce::ModifierKeys altClick (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    slider.mouseDown (makeMouseEvent (slider, centre, altClick));
    EXPECT_DOUBLE_EQ (slider.getValue(), 50.0);
    EXPECT_EQ (listener.mChanges, 1);

    // An upward drag of 60 pixels would normally raise a knob of this style, so an unchanged 50
    // shows that the alt press started no drag.
    slider.mouseDrag (makeMouseEvent (slider, centre.translated (0.0f, -60.0f), altClick, true));
    EXPECT_DOUBLE_EQ (slider.getValue(), 50.0);
    // Ends the gesture, so that the presses below begin a new one.
    slider.mouseUp (makeMouseEvent (slider, centre, altClick));

    // Moves the value away from the default again; otherwise a reset on the disabled knob would go
    // unnoticed.
    slider.setValue (80.0, false, false);
    slider.setEnabled (false);
    slider.mouseDown (makeMouseEvent (slider, centre, altClick));
    slider.mouseUp (makeMouseEvent (slider, centre, altClick));
    EXPECT_DOUBLE_EQ (slider.getValue(), 80.0) << "a disabled knob keeps its value";
    slider.removeListener (&listener);
}

TEST_F (WidgetSliderTest, ValueLabelSitsAboveTheLowerMarginAndShowsOnRequest)
{
    CorvaneSlider slider ("layout");
    configure (slider, 0.0, 10.0, 1.0, "");

    auto* label = slider.getValueLabel();
    ASSERT_NE (label, nullptr);
    // The box of 40 by 14 is centred in the width, (60 - 40) / 2 = 10, and ends 8 pixels above the
    // lower edge: 80 - 8 - 14 = 58.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (10, 58, 40, 14));
    // The counter has three kinds of state: 0 before any request, ValueShownTickCount after a
    // request to show, and -1 after a request to hide.
    EXPECT_EQ (slider.mValueShownTicks, 0);

    // An image is enough to paint into, so no window is needed. Each visibility check below
    // follows a paint, because the label is only expected to be right once the knob has been
    // painted.
    juce::Image canvas (juce::Image::ARGB, 60, 80, true);
    juce::Graphics g (canvas);

    slider.paint (g);
    EXPECT_FALSE (label->isVisible());

    slider.setValueShown (true);
    EXPECT_EQ (slider.mValueShownTicks, CorvaneSlider::ValueShownTickCount);
    slider.paint (g);
    EXPECT_TRUE (label->isVisible());

    slider.setValueShown (false);
    EXPECT_EQ (slider.mValueShownTicks, -1);
    slider.paint (g);
    EXPECT_FALSE (label->isVisible());
}

TEST_F (WidgetSliderTest, ValueLabelUsesTheEmbeddedFaceAndItsColours)
{
    CorvaneSlider slider ("label");
    configure (slider, 0.0, 10.0, 1.0, "");
    slider.setValue (7.0, false, false);

    auto* label = slider.getValueLabel();
    ASSERT_NE (label, nullptr);
    // With an interval of 1.0 the value 7.0 has no decimals. The label must already carry the text
    // here, since no message loop runs after setValue.
    EXPECT_EQ (label->getText(), "7");
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 11.0f);
    EXPECT_EQ (label->getFont().getTypefacePtr()->getName(), "BetecknaGS");
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label->findColour (juce::TextEditor::highlightColourId), juce::Colours::white);
    EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), juce::Colours::white);
    EXPECT_EQ (&label->getLookAndFeel(), CorvaneLookAndFeel::getInstance());
}

TEST_F (WidgetSliderTest, NoTextBoxMeansNoInPlaceEdit)
{
    CorvaneSlider slider ("bare");
    configure (slider, 0.0, 10.0, 1.0, "");
    // Takes away the box that configure has just made. getValueLabel then returns null, so callers
    // have to test its result.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setValue (3.0, false, false);

    EXPECT_EQ (slider.getValueLabel(), nullptr);
    // With no label there is nothing to open an editor on, and the double click must neither fail
    // nor change the value.
    slider.mouseDoubleClick (makeMouseEvent (slider));
    EXPECT_DOUBLE_EQ (slider.getValue(), 3.0);
}

TEST_F (WidgetSliderTest, TypedTextOutsideTheRangeIsClampedBySetValue)
{
    CorvaneSlider slider ("clamp");
    configure (slider, -20.0, 20.0, 1.0, " dB");

    // Parsing stops at the "e", so "1e400" reads as 1 and never becomes infinite. The 29 nines fit
    // a double and end at the upper limit, 20; -500 ends at the lower one, -20.
    slider.setValue (slider.getValueFromText ("1e400"), false, false);
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0);
    slider.setValue (slider.getValueFromText ("99999999999999999999999999999"), false, false);
    EXPECT_DOUBLE_EQ (slider.getValue(), 20.0);
    slider.setValue (slider.getValueFromText ("-500 dB"), false, false);
    EXPECT_DOUBLE_EQ (slider.getValue(), -20.0);
}
