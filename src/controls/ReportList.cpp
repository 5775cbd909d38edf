/*
 * Shows report entries as striped rows, acting as its own list model over its own copy of the
 * entries. Each resize measures how many lines the longest reason wraps to and gives every row
 * that height, because a list box has a single row height. Painting then splits each row into a
 * bold name line and the reason beneath it.
 */
#include "ReportList.h"

namespace
{
const juce::Colour groundColour { 0xFFF4F5F7 };
const juce::Colour stripeColour { 0xFFE6E8EC };
const juce::Colour nameColour { 0xFF101114 };
const juce::Colour reasonColour { 0xFF3C3F46 };
const juce::Colour ruleColour { 0xFFC4C7CE };

constexpr int Margin = 6;
constexpr int NameHeight = 15;
constexpr float NameFontHeight = 13.0f;
constexpr float ReasonFontHeight = 12.0f;
constexpr int ReasonLineHeight = 14;
constexpr int ScrollBarRoom = 12; // the reasons wrap as if the scroll bar were shown
} // namespace

int ReportList::rowHeightFor (int reasonLines)
{
    // 2 above, the name, the reason lines and 4 below: one line gives 2 + 15 + 14 + 4 = 35, three
    // give 63.
    return 2 + NameHeight + juce::jlimit (1, MaxReasonLines, reasonLines) * ReasonLineHeight + 4;
}

ReportList::ReportList (const juce::Array<ReportEntry>& entries)
    : juce::ListBox ({}, nullptr),
      mEntries (entries)
{
    setModel (this);
    setMultipleSelectionEnabled (false);
    setColour (juce::ListBox::backgroundColourId, groundColour);
    setColour (juce::ListBox::outlineColourId, ruleColour);
    setOutlineThickness (1);
    updateContent();
}

void ReportList::resized()
{
    juce::ListBox::resized();
    // Set only when it differs, so a resize that leaves the wrapping unchanged does not lay the
    // rows out again.
    if (const int height = rowHeightFor (countReasonLines()); height != getRowHeight())
        setRowHeight (height);
}

int ReportList::countReasonLines() const
{
    const float width = (float) (getWidth() - 2 * Margin - ScrollBarRoom);
    // Without a usable width nothing can be measured, so the tallest row is assumed.
    if (width <= 0.0f)
        return MaxReasonLines;

    int most = 1;
    for (const auto& entry : mEntries)
    {
        juce::GlyphArrangement layout;
        layout.addJustifiedText (juce::Font (ReasonFontHeight), entry.mReason, 0.0f, 0.0f, width, juce::Justification::topLeft);
        // Derives the line count from the height of the laid-out text: a box 24 high at font
        // height 12 is 2 lines.
        const int lines = juce::roundToInt (layout.getBoundingBox (0, -1, true).getHeight() / ReasonFontHeight);
        most = juce::jmax (most, lines);
    }
    return juce::jmin (most, MaxReasonLines);
}

ReportList::~ReportList()
{
    // The model base is destroyed before the list box base, which must not be left pointing at it.
    setModel (nullptr);
}

int ReportList::getNumRows()
{
    return mEntries.size();
}

void ReportList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // A list box may ask to paint rows past the last entry.
    if (! juce::isPositiveAndBelow (row, mEntries.size()))
        return;

    const auto& entry = mEntries.getReference (row);
    g.fillAll (row % 2 == 0 ? groundColour : stripeColour);

    g.setColour (nameColour);
    g.setFont (juce::Font (NameFontHeight, juce::Font::bold));
    g.drawText (entry.mName, Margin, 2, width - 2 * Margin, NameHeight, juce::Justification::centredLeft, true);

    g.setColour (reasonColour);
    g.setFont (juce::Font (ReasonFontHeight));
    g.drawFittedText (entry.mReason, Margin, 2 + NameHeight, width - 2 * Margin, height - NameHeight - 4, juce::Justification::topLeft, MaxReasonLines, 1.0f);
}

juce::String ReportList::getTooltipForRow (int row)
{
    if (! juce::isPositiveAndBelow (row, mEntries.size()))
        return {};

    const auto& entry = mEntries.getReference (row);
    return entry.mName + "\n" + entry.mReason;
}
