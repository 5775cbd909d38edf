#pragma once

#include "ReportList.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/** The librarians' own modal message window: a picture background, a centred message and one,
    two or four picture buttons. Each button ends the modal loop with its own code, which is
    not the toolkit's: "Yes" is 0 in both question sets. Only a button ends it.

    Given entries, it is a report: a taller plate with the message as its heading, wrapped
    over as many lines as it needs, and a list of the entries under it, which the user can
    scroll, above the buttons. */
class CorvaneAlertWindow : public juce::TopLevelWindow,
                           private juce::Button::Listener
{
public:
    enum class ButtonSet
    {
        Ok = 0, // "Ok" 1
        YesNo = 1, // "Yes" 0, "No" 1
        YesAllNoCancel = 2 // "Yes" 0, "Yes for all" 1, "No" 2, "Cancel" 3
    };

    static constexpr int Width = 350;
    static constexpr int Height = 150;
    /** The height of a report; its buttons sit as far above its bottom as an alert's do. */
    static constexpr int ReportHeight = 374;

    CorvaneAlertWindow (const juce::String& title,
                        const juce::String& message,
                        ButtonSet set,
                        const juce::Array<ReportEntry>& entries = {});
    ~CorvaneAlertWindow() override;

    /** The labels of the set's buttons, left to right. */
    static juce::StringArray getButtonNames (ButtonSet set);

    /** The modal result of the set's button at this index (left to right); -1 for none. */
    static int getResultOf (ButtonSet set, int buttonIndex);

    /** Makes the window, centres it on the component (or the screen without one), runs its
        modal loop once no other alert is open (AlertQueue) and returns the clicked button's
        code; -1 when the loop ended without a click (the program quit). */
    static int show (const juce::String& title,
                     const juce::String& message,
                     ButtonSet set,
                     juce::Component* centreOn,
                     const juce::Array<ReportEntry>& entries = {});

    ButtonSet getButtonSet() const { return mButtonSet; }
    /** The code of the button clicked last, or -1 before any click. */
    int getClickedResult() const { return mClickedResult; }
    juce::Button* getButton (int index) const { return mButtons[index]; }
    int getButtonCount() const { return mButtons.size(); }
    const juce::Label& getMessageLabel() const { return mMessageLabel; }
    /** A report's heading as it is drawn; empty for an alert. */
    const juce::TextLayout& getHeadingLayout() const { return mHeading; }
    /** The report's list, or null for an alert. */
    ReportList* getReportList() const { return mReportList.get(); }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void buttonClicked (juce::Button*) override;

    juce::Label mMessageLabel;
    juce::TextLayout mHeading;
    ButtonSet mButtonSet;
    int mClickedResult = -1;
    juce::OwnedArray<juce::ImageButton> mButtons;
    std::unique_ptr<ReportList> mReportList;
    std::unique_ptr<juce::TooltipWindow> mTooltipWindow;
    juce::ComponentBoundsConstrainer mConstrainer;
    juce::ComponentDragger mDragger;
    juce::Image mBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneAlertWindow)
};
