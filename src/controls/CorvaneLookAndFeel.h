#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the program's pages and widgets: picture switches and scroll-bar buttons, flat
    combo boxes and labels, ring knobs, and the embedded typeface for combo boxes and value
    boxes. One object serves the whole run; components only point at it. */
class CorvaneLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** The one object, made on the first call. Message thread only. */
    static CorvaneLookAndFeel* getInstance();

    /** Tests only: destroys the object; every component using it must be gone. */
    static void resetForTests();

    /** The combo box's button colour: more saturated with the focus, contrasted while down. */
    static juce::Colour makeButtonBaseColour (juce::Colour colour, bool hasFocus, bool buttonDown);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool mouseOver, bool buttonDown) override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int direction, bool vertical, bool mouseOver, bool buttonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical, int thumbStart, int thumbSize, bool mouseOver, bool mouseDown) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool buttonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle, float endAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    juce::Font getPopupMenuFont() override;

    /** "Futura" requests get the embedded geometric face. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** Height of the embedded typeface in combo boxes and slider value boxes. */
    static constexpr float TextBoxFontHeight = 11.0f;

    /** The least height of a combo box pop-up's row, however small the box: a row to read and
        to hit. */
    static constexpr int MinimumPopupRowHeight = 18;

private:
    CorvaneLookAndFeel();
};
