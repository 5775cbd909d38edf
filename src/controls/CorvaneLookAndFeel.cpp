/*
 * Paints the pages' widgets on top of JUCE's V2 look, and supplies the labels, fonts and pop-up
 * options that combo boxes and sliders ask for. JUCE passes the widget into each drawing call, so
 * no widget state is kept here: most colours come from the widget's own colour ids, and only the
 * pop-up menu colours are set on the look itself. Switch pictures come from the button, scroll-bar
 * button pictures from the embedded images. Combo boxes, value boxes and pop-ups share one
 * embedded typeface.
 */
#include "CorvaneLookAndFeel.h"
#include "CorvaneSlider.h"
#include "CorvaneSliderLabel.h"
#include "CorvaneToggleButton.h"
#include "EmbeddedImageLoading.h"
#include "EmbeddedTypefaces.h"

namespace
{
// A function-local static is built at first use, so it does not depend on the order of static
// initialisation. It owns the object until the program exits or a test resets it.
std::unique_ptr<CorvaneLookAndFeel>& instanceHolder()
{
    static std::unique_ptr<CorvaneLookAndFeel> instance;
    return instance;
}

const juce::Colour disabledKnobColour (0x80808080);
// Translucent blacks laid over the thumb colour: alpha 0x44 is about 27 % and 0x19 about 10 %, so
// the track is darker where it starts.
const juce::Colour scrollTrackStartShade (0x44000000);
const juce::Colour scrollTrackEndShade (0x19000000);
const juce::Colour scrollThumbShade (0x10000000);
const juce::Colour scrollThumbOutline (0x4c000000);

// Pop-up rows: dark text on white, and on amber where the pointer is.
const juce::Colour popupText (0xff141416);
const juce::Colour popupHighlight (0xffffa733);
constexpr float popupFontHeight = 14.0f;

// A disabled label fades, yet its text still reads on white.
constexpr float disabledTextAlpha = 0.6f;

// The inner edge of the ring relative to its outer edge: 0.9 leaves a band one tenth of the radius
// wide.
constexpr float knobRingProportion = 0.9f;
// Up to and including this radius a knob takes the small form. A 28-pixel square gives 28 / 2 - 2
// = 12, still small; a 30-pixel square gives 13 and gets the ring.
constexpr float smallKnobMaximumRadius = 12.0f;

// Directions of the toolkit's scroll-bar buttons.
constexpr int scrollUp = 0;
constexpr int scrollDown = 2;

/** The picture of an up or down scroll-bar button; the sideways ones have none. */
juce::Image loadScrollButtonPicture (int direction, bool buttonDown)
{
    if (direction == scrollUp)
        return loadEmbeddedImage (getEmbeddedPicture (buttonDown ? "scrollbar_up_pressed" : "scrollbar_up"));

    if (direction == scrollDown)
        return loadEmbeddedImage (getEmbeddedPicture (buttonDown ? "scrollbar_down_pressed" : "scrollbar_down"));

    return {};
}
} // namespace

CorvaneLookAndFeel::CorvaneLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::white);
    setColour (juce::PopupMenu::textColourId, popupText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, popupHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, popupText);
}

CorvaneLookAndFeel* CorvaneLookAndFeel::getInstance()
{
    auto& instance = instanceHolder();

    // The constructor is private, so std::make_unique could not call it. The check is not locked,
    // which is why calls are confined to one thread.
    if (instance == nullptr)
        instance.reset (new CorvaneLookAndFeel());

    return instance.get();
}

void CorvaneLookAndFeel::resetForTests()
{
    // Leaves the holder null, so the next getInstance() call builds a fresh object.
    instanceHolder().reset();
}

juce::Colour CorvaneLookAndFeel::makeButtonBaseColour (juce::Colour colour, bool hasFocus, bool buttonDown)
{
    // The pressed shade is derived from the focus shade, so both cues can show together.
    // contrasting() moves towards black or white, whichever stands out, so a press shows on light
    // and dark colours alike.
    const auto base = colour.withMultipliedSaturation (hasFocus ? 1.3f : 0.9f);
    return buttonDown ? base.contrasting (0.2f) : base;
}

// A disabled button shows its down picture, and so does a pressed one that has such a picture;
// otherwise the toggle state picks the on or off picture.
void CorvaneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool mouseOver, bool buttonDown)
{
    auto* pictureButton = dynamic_cast<CorvaneToggleButton*> (&button);

    // A toggle button of another class has no pictures to offer, so the toolkit draws it.
    if (pictureButton == nullptr)
    {
        LookAndFeel_V2::drawToggleButton (g, button, mouseOver, buttonDown);
        return;
    }

    const auto downImage = pictureButton->getImage (CorvaneToggleButton::DownImage);
    auto image = downImage;

    // A press without a valid down picture still takes the on or off picture, so the button does
    // not vanish while it is held.
    if (button.isEnabled() && ! (buttonDown && downImage.isValid()))
        image = pictureButton->getImage (button.getToggleState() ? CorvaneToggleButton::OnImage
                                                                 : CorvaneToggleButton::OffImage);

    if (! image.isValid())
        return;

    // The drawn size follows the picture and its scale, not the button's bounds: a picture 40
    // pixels wide at 0.75 is drawn 30 wide.
    const auto scale = pictureButton->getScale();
    g.drawImage (image,
                 0,
                 0,
                 juce::roundToInt ((float) image.getWidth() * scale),
                 juce::roundToInt ((float) image.getHeight() * scale),
                 0,
                 0,
                 image.getWidth(),
                 image.getHeight());
}

void CorvaneLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int width, int height, int direction, bool, bool, bool buttonDown)
{
    const auto picture = loadScrollButtonPicture (direction, buttonDown);

    if (picture.isValid())
        g.drawImage (picture, 0, 0, width, height, 0, 0, picture.getWidth(), picture.getHeight());
}

// Paints in layers, each over the last: background, track, edge shade, thumb, thumb shade and
// outline. The gradients run across the bar, left to right when it is vertical and top to bottom
// when horizontal. thumbStart is already in the bar's coordinates, so neither x nor y is added to
// it.
void CorvaneLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    // A bar at least 16 pixels thick gets a one-pixel gap around the track, and the thumb sits one
    // pixel further in. At 16 the track is 14 thick and the thumb 12; at 12 the track fills the
    // bar and the thumb is 10.
    const auto slotIndent = juce::jmin (width, height) >= 16 ? 1.0f : 0.0f;
    const auto thumbIndent = slotIndent + 1.0f;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    juce::Path slot, thumb;
    juce::Point<float> along1, along2, across1, across2;

    if (vertical)
    {
        slot.addRectangle (fx + slotIndent, fy + slotIndent, fw - 2.0f * slotIndent, fh - 2.0f * slotIndent);

        // With no thumb size the path stays empty, and the later fills and the stroke of the thumb
        // draw nothing.
        if (thumbSize > 0)
            thumb.addRectangle (fx + thumbIndent, (float) thumbStart + thumbIndent, fw - 2.0f * thumbIndent, (float) thumbSize - 2.0f * thumbIndent);

        // The first pair spans 70 % of the width for the track gradient, the second the last 40 %
        // for the shades. On a bar 20 wide they run from 0 to 14 and from 12 to 20; beyond its end
        // points a gradient keeps its end colour.
        along1 = { fx, 0.0f };
        along2 = { fx + fw * 0.7f, 0.0f };
        across1 = { fx + fw * 0.6f, 0.0f };
        across2 = { fx + fw, 0.0f };
    }
    else
    {
        // A corner radius of half the height gives the horizontal track round ends.
        slot.addRoundedRectangle (fx + slotIndent, fy + slotIndent, fw - 2.0f * slotIndent, fh - 2.0f * slotIndent, (fh - 2.0f * slotIndent) * 0.5f);

        if (thumbSize > 0)
            thumb.addRoundedRectangle ((float) thumbStart + thumbIndent, fy + thumbIndent, (float) thumbSize - 2.0f * thumbIndent, fh - 2.0f * thumbIndent, (fh - 2.0f * thumbIndent) * 0.5f);

        along1 = { 0.0f, fy };
        along2 = { 0.0f, fy + fh * 0.7f };
        across1 = { 0.0f, fy + fh * 0.6f };
        across2 = { 0.0f, fy + fh };
    }

    const auto thumbColour = bar.findColour (juce::ScrollBar::thumbColourId);
    auto trackStart = thumbColour.overlaidWith (scrollTrackStartShade);
    auto trackEnd = thumbColour.overlaidWith (scrollTrackEndShade);

    // A track colour set on the bar replaces both ends, which turns the gradient into a flat fill.
    if (bar.isColourSpecified (juce::ScrollBar::trackColourId))
        trackStart = trackEnd = bar.findColour (juce::ScrollBar::trackColourId);

    g.setGradientFill (juce::ColourGradient (trackStart, along1, trackEnd, along2, false));
    g.fillPath (slot);

    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, across1, scrollTrackEndShade, across2, false));
    g.fillPath (slot);

    g.setColour (thumbColour);
    g.fillPath (thumb);

    {
        // Limits the clipping to this block; without it the outline below would be cut to half of
        // the thumb.
        juce::Graphics::ScopedSaveState state (g);

        // Keeps the right half. The full width reaches past the bar, but the call only intersects
        // the current region and cannot widen it.
        if (vertical)
            g.reduceClipRegion (x + width / 2, y, width, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height);

        g.setGradientFill (juce::ColourGradient (scrollThumbShade, across1, juce::Colours::transparentBlack, across2, false));
        g.fillPath (thumb);
    }

    g.setColour (scrollThumbOutline);
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

void CorvaneLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    // The argument makes focus inside a child of the editor count too. A read-only editor keeps
    // the plain outline, as it takes no typing.
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height);
}

void CorvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool buttonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height);

    const auto enabled = box.isEnabled();
    // Serves as both line thickness and inset, so a thicker outline stays inside the button: when
    // pressed, 1.2 pixels come off each side.
    const auto outline = enabled ? (buttonDown ? 1.2f : 0.5f) : 0.3f;
    const auto base = makeButtonBaseColour (box.findColour (juce::ComboBox::buttonColourId), box.hasKeyboardFocus (true), buttonDown)
                          .withMultipliedAlpha (enabled ? 1.0f : 0.5f);

    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    // The four flags mark every side as flat, which squares the corners.
    drawGlassLozenge (g, bx + outline, by + outline, bw - 2.0f * outline, bh - 2.0f * outline, base, outline, -1.0f, true, true, true, true);

    if (! enabled)
        return;

    juce::Path arrows;
    // The corners are fractions of the button, so the arrows scale with it. In a 20 by 20 button
    // the upper tip is at (10, 5) and its base runs from 6 to 14 at height 9; the lower arrow
    // mirrors it.
    arrows.addTriangle (bx + 0.5f * bw, by + 0.25f * bh, bx + 0.7f * bw, by + 0.45f * bh, bx + 0.3f * bw, by + 0.45f * bh);
    arrows.addTriangle (bx + 0.5f * bw, by + 0.75f * bh, bx + 0.7f * bw, by + 0.55f * bh, bx + 0.3f * bw, by + 0.55f * bh);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrows);
}

juce::Font CorvaneLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeEmbeddedFont (EmbeddedTypeface::LookAndFeelTypeface, TextBoxFontHeight);
}

// The combo box takes ownership of the returned label.
juce::Label* CorvaneLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new juce::Label ({}, {});
    // Set on the label itself, so this object paints it whatever look its parents use.
    label->setLookAndFeel (this);
    label->setMinimumHorizontalScale (0.9f);
    return label;
}

void CorvaneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // JUCE starts the arrow button at the label's right edge, so this width also sizes the button.
    // A box of 100 by 20 gets a label from 2 to 85, which leaves 15 for the button.
    label.setBounds (2, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void CorvaneLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // The open editor shows the text itself, so drawing it here as well would double it.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
        {
            g.setColour (label.findColour (juce::Label::outlineColourId));
            g.drawRect (label.getLocalBounds());
        }

        return;
    }

    // Must match the margins of textArea below. JUCE repaints only when the border changes, so
    // setting it while painting does not cause endless repaints.
    label.setBorderSize (juce::BorderSize<int> (1, 2, 1, 2));

    const auto alpha = label.isEnabled() ? 1.0f : disabledTextAlpha;
    const juce::Rectangle<int> textArea (2, 1, label.getWidth() - 4, label.getHeight() - 2);

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (label.getFont());

    // The side labels of the editors show their text cut at the edge rather than squeezed.
    if (label.getName().startsWith ("Cab Label"))
        g.drawText (label.getText(), textArea, label.getJustificationType(), false);
    else
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), 1, label.getMinimumHorizontalScale());

    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}

void CorvaneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position, float startAngle, float endAngle, juce::Slider& slider)
{
    // Whole-pixel halves less a margin of two, which leaves room for the outline stroke: 61 by 50
    // gives 25 - 2 = 23.
    const auto radius = (float) (juce::jmin (width / 2, height / 2) - 2);
    const auto centreX = (float) x + (float) width * 0.5f;
    const auto centreY = (float) y + (float) height * 0.5f;
    const auto rx = centreX - radius;
    const auto ry = centreY - radius;
    const auto rw = radius * 2.0f;
    // Position runs from 0 to 1 over the sweep: between 4 and 10 radians, 0.25 gives 5.5.
    const auto angle = startAngle + position * (endAngle - startAngle);
    const auto enabled = slider.isEnabled();
    const auto hovered = enabled && slider.isMouseOverOrDragging();
    const auto fillColour = slider.findColour (juce::Slider::rotarySliderFillColourId);
    // Shapes are built around the origin pointing straight up, then turned, then moved. Moving
    // first would swing them around the component's corner.
    const auto toCentre = juce::AffineTransform::rotation (angle).translated (centreX, centreY);

    // Colours the value arc of a large knob or the whole of a small one.
    g.setColour (enabled ? fillColour.withAlpha (hovered ? 1.0f : 0.7f) : disabledKnobColour);

    if (radius > smallKnobMaximumRadius)
    {
        juce::Path valueArc;
        valueArc.addPieSegment (rx, ry, rw, rw, startAngle, angle, knobRingProportion);
        g.fillPath (valueArc);

        juce::Path pointer;
        pointer.addLineSegment (juce::Line<float> (0.0f, 0.0f, 0.0f, -radius), 1.3f);
        g.setColour (enabled ? fillColour.withAlpha (0.7f) : disabledKnobColour);
        g.fillPath (pointer, toCentre);

        // Spans the full sweep, not just the value, so the unfilled part of the ring can be seen.
        juce::Path outline;
        outline.addPieSegment (rx, ry, rw, rw, startAngle, endAngle, knobRingProportion);
        outline.closeSubPath();
        g.setColour (enabled ? slider.findColour (juce::Slider::rotarySliderOutlineColourId) : disabledKnobColour);
        g.strokePath (outline, juce::PathStrokeType (enabled ? (hovered ? 2.0f : 1.2f) : 0.3f));
        return;
    }

    juce::Path knob;
    // With a radius of 10, rw is 20: the circle has radius 8, its stroke covers 7 to 9, and the
    // pointer is 4 wide and reaches 10.
    knob.addEllipse (-0.4f * rw, -0.4f * rw, 0.8f * rw, 0.8f * rw);
    // Replaces the disc with its stroked outline, a hollow ring. The pointer is added afterwards
    // so that it stays solid.
    juce::PathStrokeType (rw * 0.1f).createStrokedPath (knob, knob);
    knob.addLineSegment (juce::Line<float> (0.0f, 0.0f, 0.0f, -radius), rw * 0.2f);
    g.fillPath (knob, toCentre);
}

juce::Label* CorvaneLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // CorvaneSlider finds this label among its children by class, so another label type would
    // disable its in-place editing. A slider of another class arrives here as null.
    auto* label = new CorvaneSliderLabel (dynamic_cast<CorvaneSlider*> (&slider));
    const auto isBar = slider.getSliderStyle() == juce::Slider::LinearBar
                       || slider.getSliderStyle() == juce::Slider::LinearBarVertical;

    label->setJustificationType (juce::Justification::centred);
    label->setFont (makeEmbeddedFont (EmbeddedTypeface::LookAndFeelTypeface, TextBoxFontHeight));
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // A bar slider has its text box over the bar, which an opaque background would hide.
    label->setColour (juce::Label::backgroundColourId,
                      isBar ? juce::Colours::transparentBlack : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::highlightColourId, juce::Colours::white);
    label->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    return label;
}

juce::PopupMenu::Options CorvaneLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // A label 14 high still gives rows of 18, while one 24 high gives rows of 24.
    return LookAndFeel_V2::getOptionsForComboBoxPopupMenu (box, label)
        .withStandardItemHeight (juce::jmax (label.getHeight(), MinimumPopupRowHeight));
}

juce::Font CorvaneLookAndFeel::getPopupMenuFont()
{
    return makeEmbeddedFont (EmbeddedTypeface::LookAndFeelTypeface, popupFontHeight);
}

juce::Typeface::Ptr CorvaneLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // A null result means that no embedded face matches, and the toolkit's own lookup takes over.
    if (auto face = findEmbeddedTypefaceFor (font))
        return face;

    return LookAndFeel_V2::getTypefaceForFont (font);
}
