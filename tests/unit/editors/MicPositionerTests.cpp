/*
 * Drives a MicPositioner with made-up mouse events and knob values and checks the position, the
 * percentages, the repainted areas and the cabinet picture. The fixture wires it to two knobs and
 * to a page that answers each knob notification by handing the value back without echo, which
 * closes the loop that the editor pages form. The positioner's own state changes at once, while
 * the knobs are told through the message loop, so tests pump messages before they look at a knob.
 */
#include "controls/EmbeddedImageLoading.h"
#include "data/ModelCatalogue.h"
#include "editors/MicPositioner.h"
#include "support/CentralModelFixture.h"
#include "support/MessageLoopWaits.h"
#include "support/RepaintRecorder.h"
#include "support/WidgetTestEvents.h"

namespace
{
// The strip around the area, as far as it lies inside the component.
const juce::Rectangle<int> micArea { 0, 79, 223, 92 };

/** Counts the knob's notifications and answers them as the editor pages do: the positioner
    gets the value back without echo. */
class EchoingPage : public juce::Slider::Listener
{
public:
    explicit EchoingPage (MicPositioner& positioner) : mPositioner (positioner) {}

    // Runs for both knobs and tells them apart by name: anything not called "Distance Slider"
    // counts as the centre knob.
    void sliderValueChanged (juce::Slider* slider) override
    {
        ++mNotifications;
        // Adding 0.5 before the cast rounds to the nearest percent, which works because the knobs'
        // range starts at 0.
        const int percent = (int) (slider->getValue() + 0.5);

        if (slider->getName() == "Distance Slider")
            mPositioner.setDistance (percent, true);
        else
            mPositioner.setCenter (percent, true);
    }

    int mNotifications = 0;

private:
    MicPositioner& mPositioner;
};

class MicPositionerTest : public CentralModelFixture
{
protected:
    MicPositionerTest()
    {
        // The expected cabinet bounds in these tests hold for this component size.
        mPositioner.setSize (262, 171);

        for (auto* knob : { &mDistance, &mCenter })
        {
            knob->setRange (0.0, 100.0, 1.0);
            knob->addListener (&mPage);
        }

        mPositioner.mDistanceSlider = &mDistance;
        mPositioner.mCenterSlider = &mCenter;
    }

    ~MicPositionerTest() override
    {
        // Members are destroyed in reverse order, so mPage goes before the knobs it listens to and
        // has to be taken off them first.
        for (auto* knob : { &mDistance, &mCenter })
            knob->removeListener (&mPage);
    }

    void press (juce::Point<int> point, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        mPositioner.mouseDown (makeMouseEvent (mPositioner, point.toFloat(), buttons));
    }

    void drag (juce::Point<int> point)
    {
        mPositioner.mouseDrag (makeMouseEvent (mPositioner, point.toFloat(), juce::ModifierKeys::leftButtonModifier, true));
    }

    void release (juce::Point<int> point)
    {
        mPositioner.mouseUp (makeMouseEvent (mPositioner, point.toFloat()));
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed but its body runs on.
    static void pumpMessages() { ASSERT_TRUE (runPendingMessages()); }

    MicPositioner mPositioner;
    CorvaneSlider mDistance { "Distance Slider" }, mCenter { "Center Slider" };
    EchoingPage mPage { mPositioner };
};
} // namespace

TEST_F (MicPositionerTest, StartsStraightInFrontOfTheUnknownCabinet)
{
    EXPECT_EQ (mPositioner.getDistance(), 0);
    EXPECT_EQ (mPositioner.getCenter(), 0);
    EXPECT_EQ (mPositioner.getMicPosition(), juce::Point<int> (198, 129));
    EXPECT_EQ (mPositioner.getMicModel(), 0);
    // Layout code 13 at construction: the large picture of the unknown layout at 0.8.
    EXPECT_EQ (mPositioner.getCabinetBounds(), juce::Rectangle<int> (176, 53, 60, 72));
}

TEST_F (MicPositionerTest, DragsAreHeldInsideTheArea)
{
    // The microphone at (198, 129) is drawn at (198, 119); the press keeps that offset.
    press ({ 198, 119 });
    ASSERT_TRUE (mPositioner.isDragging());

    struct Step
    {
        juce::Point<int> pointer;
        juce::Point<int> shown;
        int distance, center;
    };

    // Each held point becomes whole percentages, and the microphone is shown where those
    // percentages put it. So (300, 140) plus the offset of 10 is (300, 150), is held at (198,
    // 150), gives 52 % and comes back at y 149. In the last step x 120 gives 47 %, and 47 % of 163
    // is 76, so it is shown at 198 - 76 = 122.
    const Step steps[] = {
        { { 0, 159 }, { 35, 169 }, 100, 100 }, // beyond the slanted edge: x 34 is Center 100
        { { 300, 140 }, { 198, 149 }, 52, 0 }, // right of the area; 52 % is drawn at dy 20
        { { 150, 20 }, { 171, 129 }, 0, 100 }, // above: onto the top row's left end
        { { 120, 400 }, { 122, 169 }, 100, 47 }, // below: 78 / 163
    };

    for (const auto& step : steps)
    {
        drag (step.pointer);
        EXPECT_EQ (mPositioner.getMicPosition(), step.shown) << step.pointer.toString();
        EXPECT_EQ (mPositioner.getDistance(), step.distance) << step.pointer.toString();
        EXPECT_EQ (mPositioner.getCenter(), step.center) << step.pointer.toString();
    }

    EXPECT_GT (mDistance.mValueShownTicks, 0) << "the knobs show their values during a drag";
    release ({ 120, 390 });
    EXPECT_FALSE (mPositioner.isDragging());
}

TEST_F (MicPositionerTest, APressAwayFromTheMicrophoneStartsNoDrag)
{
    // The microphone is drawn around (198, 119) and can be picked up from 50 pixels away, so 51 is
    // the first miss. The release below is at another point, so it does not count as a click
    // either.
    press ({ 198 - 51, 119 });
    EXPECT_FALSE (mPositioner.isDragging());
    drag ({ 100, 160 });
    release ({ 100, 160 });
    EXPECT_EQ (mPositioner.getMicPosition(), juce::Point<int> (198, 129));

    // Only the left button picks the microphone up.
    press ({ 198, 119 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (mPositioner.isDragging());
}

TEST_F (MicPositionerTest, AClickInsideTheAreaPlacesTheMicrophone)
{
    // This point is also within the microphone's reach, 48 pixels left of and 31 below where it is
    // drawn, yet with no drag in between the release places it here.
    press ({ 150, 150 });
    release ({ 150, 150 });
    EXPECT_EQ (mPositioner.getDistance(), 52);
    EXPECT_EQ (mPositioner.getCenter(), 48); // width 98 at dy 21: 48 / 98

    // A click outside the area, and a press and release at different points, move nothing.
    press ({ 20, 60 });
    release ({ 20, 60 });
    // Both points lie inside the area, so the single pixel between them is what keeps this from
    // being a click.
    press ({ 100, 165 });
    release ({ 101, 165 });
    EXPECT_EQ (mPositioner.getDistance(), 52);
    EXPECT_EQ (mPositioner.getCenter(), 48);
}

TEST_F (MicPositionerTest, ADraggedMicrophoneSetsTheKnobsOnceWithoutEcho)
{
    press ({ 198, 119 });
    drag ({ 150, 140 }); // held at (150, 150): 52 % and 48 %
    release ({ 150, 140 });

    EXPECT_EQ (mPage.mNotifications, 0) << "the knobs are told asynchronously";
    pumpMessages();
    // One for each knob, as both leave 0.
    EXPECT_EQ (mPage.mNotifications, 2);
    EXPECT_DOUBLE_EQ (mDistance.getValue(), 52.0);
    EXPECT_DOUBLE_EQ (mCenter.getValue(), 48.0);
    EXPECT_EQ (mPositioner.getDistance(), 52);
    EXPECT_EQ (mPositioner.getCenter(), 48);

    // The page's echo came back unchanged, so nothing went round again.
    pumpMessages();
    EXPECT_EQ (mPage.mNotifications, 2);
}

TEST_F (MicPositionerTest, KnobValuesMoveTheMicrophoneWithoutEcho)
{
    // With true as the second argument the microphone moves but its knob is left alone, hence the
    // 0 expected below.
    mPositioner.setDistance (50, true);
    mPositioner.setCenter (50, true);
    pumpMessages();
    EXPECT_EQ (mPositioner.getMicPosition(), juce::Point<int> (151, 149));
    EXPECT_EQ (mPage.mNotifications, 0);
    EXPECT_DOUBLE_EQ (mDistance.getValue(), 0.0);

    // Asked to echo, it sets the knob; the same value again does nothing.
    mPositioner.setDistance (70, false);
    mPositioner.setDistance (70, false);
    pumpMessages();
    EXPECT_EQ (mPage.mNotifications, 1);
    EXPECT_DOUBLE_EQ (mDistance.getValue(), 70.0);

    // Without knobs the microphone still moves.
    mPositioner.mDistanceSlider = nullptr;
    mPositioner.setDistance (10, false);
    // 10 % of the area's 40 rows is 4, below the top row at 129.
    EXPECT_EQ (mPositioner.getMicPosition().y, 133);
}

TEST_F (MicPositionerTest, RepaintsOnlyTheMicrophoneStripAndOnlyOnChange)
{
    auto& recorder = RepaintRecorder::attachTo (mPositioner);

    mPositioner.setDistance (30, true);
    EXPECT_EQ (recorder.takeAreas(), juce::Array<juce::Rectangle<int>> { micArea });
    // Distance is already 30 and Center has been 0 since construction, so neither call changes
    // anything.
    mPositioner.setDistance (30, true);
    mPositioner.setCenter (0, true);
    EXPECT_TRUE (recorder.takeAreas().isEmpty());

    // Pages pass -1 before the device has answered; 8 is past the table.
    for (const int model : { -1, 8, 0 })
        mPositioner.setMicModel (model);
    // Model 0 is the one already set, and the two values outside the table are ignored, so no call
    // in the loop repaints.
    EXPECT_TRUE (recorder.takeAreas().isEmpty());
    EXPECT_EQ (mPositioner.getMicModel(), 0);
    mPositioner.setMicModel (7);
    EXPECT_EQ (mPositioner.getMicModel(), 7);
    EXPECT_EQ (recorder.takeAreas(), juce::Array<juce::Rectangle<int>> { micArea });

    mPositioner.setCabinet (3);
    EXPECT_EQ (recorder.takeAreas().size(), 1);
    mPositioner.setCabinet (3);
    EXPECT_TRUE (recorder.takeAreas().isEmpty());
}

TEST_F (MicPositionerTest, CabinetPictureFollowsTheViewAndTheFlag)
{
    struct Case
    {
        int layoutCode;
        int front;
        bool flag;
        int row, column;
        juce::Rectangle<int> bounds;
    };

    // Codes 5 and 7 have picture rows of their own. Codes 13 and 40 share row 8, which shows its
    // editor picture whatever the view and the flag say.
    const Case cases[] = {
        { 5, 1, false, 5, CabinetFrontView, { 182, 73, 47, 52 } },
        { 5, 1, true, 5, CabinetFlaggedFrontView, { 182, 73, 47, 52 } },
        { 5, 0, true, 5, CabinetBackView, { 182, 73, 47, 52 } },
        { 5, 2, false, 5, CabinetBackView, { 182, 73, 47, 52 } }, // only 1 is the front
        { 7, 1, false, 7, CabinetFrontView, { 175, 73, 47, 52 } }, // 1x15 stands further left
        { 13, 1, false, 8, CabinetEditorPicture, { 176, 53, 60, 72 } },
        { 40, 0, true, 8, CabinetEditorPicture, { 176, 53, 60, 72 } },
    };

    for (const auto& c : cases)
    {
        mPositioner.setCabinetType (c.layoutCode, 0, c.flag);
        mPositioner.setFrontView (c.front);
        const auto expected = loadEmbeddedImage (CabinetPictures[(size_t) c.row][(size_t) c.column]);
        // For juce::Image, == asks whether both refer to the same shared pixel data, not whether
        // the pixels match, so loading a picture again has to give the same shared image.
        EXPECT_TRUE (mPositioner.getShownCabinetImage() == expected) << c.layoutCode << " view " << c.front;
        EXPECT_EQ (mPositioner.getCabinetBounds(), c.bounds) << c.layoutCode;
    }

    // The view is still 0 from the last case; getCabinetImage() gives the editor picture of the
    // layout's row all the same.
    mPositioner.setCabinetType (3, 1, false);
    EXPECT_TRUE (mPositioner.getCabinetImage() == loadEmbeddedImage (CabinetPictures[3][CabinetEditorPicture]));
    mPositioner.setCabinetType (13, 1, false);
    EXPECT_TRUE (mPositioner.getCabinetImage() == loadEmbeddedImage (CabinetPictures[8][CabinetEditorPicture]));
}
