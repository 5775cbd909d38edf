#pragma once

#include "ReportEntry.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** The list area of a report: one row per entry, its name over its reason, in dark text on a
    light ground like the librarian lists, scrolled when the entries outgrow it. Each row's
    tooltip holds its whole text. Message thread only. */
class ReportList : public juce::ListBox,
                   private juce::ListBoxModel
{
public:
    /** A name line and up to three reason lines (a reason often holds a whole path): every
        row is as high as the longest reason needs. */
    static constexpr int MaxReasonLines = 3;
    static int rowHeightFor (int reasonLines);

    explicit ReportList (const juce::Array<ReportEntry>& entries);
    ~ReportList() override;

    const juce::Array<ReportEntry>& getEntries() const { return mEntries; }

    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::String getTooltipForRow (int row) override;

    /** The lines the longest reason takes at the list's width, 1 to MaxReasonLines. */
    int countReasonLines() const;

    juce::Array<ReportEntry> mEntries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReportList)
};
