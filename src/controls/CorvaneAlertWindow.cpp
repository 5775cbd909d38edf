#include "CorvaneAlertWindow.h"
#include "AlertQueue.h"
#include "controls/EmbeddedImageLoading.h"

namespace
{
struct ButtonPlace
{
    const char* mName;
    const char* mPicture;
    int mResult;
    juce::Rectangle<int> mBounds;
};

// Left to right per set, with the code each button ends the loop with.
const std::vector<ButtonPlace>& getPlaces (CorvaneAlertWindow::ButtonSet set)
{
    static const std::vector<ButtonPlace> ok { { "Ok", "alert_button_ok", 1, { 160, 120, 30, 13 } } };
    static const std::vector<ButtonPlace> yesNo { { "Yes", "alert_button_yes", 0, { 110, 120, 30, 13 } },
                                                  { "No", "alert_button_no", 1, { 225, 120, 30, 13 } } };
    static const std::vector<ButtonPlace> yesAllNoCancel { { "Yes", "alert_button_yes", 0, { 44, 120, 30, 13 } },
                                                           { "Yes for all", "alert_button_yes_for_all", 1, { 104, 120, 56, 13 } },
                                                           { "No", "alert_button_no", 2, { 190, 120, 30, 13 } },
                                                           { "Cancel", "alert_button_cancel", 3, { 250, 120, 56, 13 } } };
    switch (set)
    {
        case CorvaneAlertWindow::ButtonSet::YesNo:
            return yesNo;
        case CorvaneAlertWindow::ButtonSet::YesAllNoCancel:
            return yesAllNoCancel;
        case CorvaneAlertWindow::ButtonSet::Ok:
        default:
            return ok;
    }
}

juce::Image loadPicture (const juce::String& name)
{
    return loadEmbeddedImage (getEmbeddedPicture (name.toRawUTF8()));
}

// The message sits on light brushed metal: dark ink reads on it.
const juce::Colour messageColour (0xff1c1d20);

// Only this part of the background picture is shown.
const juce::Rectangle<int> backgroundSource { 50, 50, CorvaneAlertWindow::Width, CorvaneAlertWindow::Height };

// A report: its heading over the list, whose place the report's picture has a well for. The
// heading has room for four lines of the alert's text.
const juce::Rectangle<int> reportHeadingBounds { 15, 24, 320, 68 };
const juce::Rectangle<int> reportListBounds { 15, 94, 320, 236 };

// A heading too long for four lines is set smaller, down to this size, so that it is whole.
constexpr float headingFontHeight = 15.0f;
constexpr float smallestHeadingFontHeight = 11.0f;
constexpr float headingFontStep = 0.5f;

/** The heading laid out in its place, its words wrapped, in the largest size at which it fits. */
juce::TextLayout layOutHeading (const juce::String& text)
{
    juce::TextLayout layout;
    for (auto height = headingFontHeight; height >= smallestHeadingFontHeight; height -= headingFontStep)
    {
        juce::AttributedString heading;
        heading.setJustification (juce::Justification::horizontallyCentred);
        heading.append (text, juce::Font (height), messageColour);
        layout.createLayout (heading, (float) reportHeadingBounds.getWidth());
        if (layout.getHeight() <= (float) reportHeadingBounds.getHeight())
            break;
    }
    return layout;
}
} // namespace

CorvaneAlertWindow::CorvaneAlertWindow (const juce::String& title,
                                        const juce::String& message,
                                        ButtonSet set,
                                        const juce::Array<ReportEntry>& entries)
    : juce::TopLevelWindow (title, true),
      mButtonSet (set),
      mBackground (loadPicture (entries.isEmpty() ? "alert_background" : "alert_report_background"))
{
    const int buttonsDown = entries.isEmpty() ? 0 : ReportHeight - Height;
    setSize (Width, Height + buttonsDown);

    mMessageLabel.setText (message, juce::dontSendNotification);
    mMessageLabel.setJustificationType (juce::Justification::centred);
    mMessageLabel.setColour (juce::Label::textColourId, messageColour);
    mMessageLabel.setBounds (5, 25, 345, 50);
    addAndMakeVisible (mMessageLabel);

    for (const auto& place : getPlaces (set))
    {
        auto* button = mButtons.add (new juce::ImageButton (place.mName));
        const auto normal = loadPicture (place.mPicture);
        const auto lit = loadPicture (juce::String (place.mPicture) + "_lit");
        button->setImages (false, false, true, normal, 1.0f, {}, lit, 1.0f, {}, lit, 1.0f, {});
        button->setCommandToTrigger (nullptr, place.mResult, false);
        button->setBounds (place.mBounds.translated (0, buttonsDown));
        button->addListener (this);
        addAndMakeVisible (button);
    }

    if (! entries.isEmpty())
    {
        // The label's fitted text would cut a long heading short: it is drawn whole instead.
        mMessageLabel.setBounds (reportHeadingBounds);
        mMessageLabel.setVisible (false);
        mHeading = layOutHeading (message);
        mReportList = std::make_unique<ReportList> (entries);
        mReportList->setBounds (reportListBounds);
        addAndMakeVisible (*mReportList);
        mTooltipWindow = std::make_unique<juce::TooltipWindow> (this);
    }

    mConstrainer.setMinimumOnscreenAmounts (0x10000, 0x10000, 0x10000, 0x10000);
}

CorvaneAlertWindow::~CorvaneAlertWindow()
{
    // The label and the buttons are members: removing them is enough.
    removeAllChildren();
}

juce::StringArray CorvaneAlertWindow::getButtonNames (ButtonSet set)
{
    juce::StringArray names;
    for (const auto& place : getPlaces (set))
        names.add (place.mName);
    return names;
}

int CorvaneAlertWindow::getResultOf (ButtonSet set, int buttonIndex)
{
    const auto& places = getPlaces (set);
    if (buttonIndex < 0 || buttonIndex >= (int) places.size())
        return -1;
    return places[(size_t) buttonIndex].mResult;
}

int CorvaneAlertWindow::show (const juce::String& title,
                              const juce::String& message,
                              ButtonSet set,
                              juce::Component* centreOn,
                              const juce::Array<ReportEntry>& entries)
{
    CorvaneAlertWindow window (title, message, set, entries);

    if (centreOn != nullptr && centreOn->isShowing())
        window.setCentrePosition (centreOn->getScreenBounds().getCentre());
    else
        window.centreWithSize (window.getWidth(), window.getHeight());

    // A loop ended by quitting returns 0, which is "Yes": only a click answers.
    AlertQueue::runModal (window);
    return window.getClickedResult();
}

void CorvaneAlertWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    if (mReportList != nullptr)
    {
        g.drawImageAt (mBackground, 0, 0);
        const auto area = reportHeadingBounds.toFloat();
        mHeading.draw (g, area.withSizeKeepingCentre (area.getWidth(), mHeading.getHeight()));
    }
    else
        g.drawImage (mBackground, 0, 0, Width, Height, backgroundSource.getX(), backgroundSource.getY(), Width, Height);
}

void CorvaneAlertWindow::mouseDown (const juce::MouseEvent& e)
{
    mDragger.startDraggingComponent (this, e);
}

void CorvaneAlertWindow::mouseDrag (const juce::MouseEvent& e)
{
    mDragger.dragComponent (this, e, &mConstrainer);
}

void CorvaneAlertWindow::buttonClicked (juce::Button* button)
{
    mClickedResult = button->getCommandID();
    if (auto* window = button->getParentComponent())
        window->exitModalState (button->getCommandID());
}
