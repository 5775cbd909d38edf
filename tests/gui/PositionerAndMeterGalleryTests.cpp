/*
 * Paints the microphone positioner and the level meters in chosen states, gathers them in one PNG
 * to be looked at, and counts red pixels to check when the preview text appears. paintPositioner()
 * and paintMeter() each build a fresh widget, set it up and return its snapshot. The positioner's
 * model and cabinet source go in through CentralModel and gParameters, which outlast each call, so
 * every call sets both and TearDown() resets the parameter.
 */
#include "controls/CorvaneVUMeter.h"
#include "device/ParameterStores.h"
#include "editors/MicPositioner.h"
#include "support/GalleryFixture.h"

namespace
{
const juce::Colour panelColour (0xffd9dadc);
constexpr int previewParameter = 7;

// The states are filled in by position, so the order of these fields matters: { 30, 80, 1, 13, 1,
// ... } is distance 30, center 80, microphone 1, layout code 13, front view on.
struct PositionerState
{
    int distance, center, microphone, layoutCode, front;
    bool flag;
    DeviceModel model;
    int cabinetSource;
};

/** The positioner as a page shows it, painted with the connected model and cabinet source. */
juce::Image paintPositioner (CentralModel& model, const PositionerState& state)
{
    model.mDeviceModel = state.model;
    gParameters[previewParameter] = state.cabinetSource;

    MicPositioner positioner;
    positioner.setSize (262, 171);
    positioner.setCabinetType (state.layoutCode, 0, state.flag);
    positioner.setFrontView (state.front);
    positioner.setMicModel (state.microphone);
    positioner.setDistance (state.distance, true);
    positioner.setCenter (state.center, true);
    return positioner.createComponentSnapshot (positioner.getLocalBounds());
}

juce::Image paintMeter (int kind, int set, float level)
{
    CorvaneVUMeter meter (kind);
    meter.setSize (kind == CorvaneVUMeter::GainReductionKind ? 14 : 28,
                   kind == CorvaneVUMeter::GainReductionKind ? 105 : 108);
    meter.setImageSet (set);
    meter.setLevel (level);
    return meter.createComponentSnapshot (meter.getLocalBounds());
}

// Counts strong reds only: the grey of a panel fails the green and blue limits, and so do the pale
// edges of smoothed letters. The area's right and bottom edges are left out.
int countRedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getFloatRed() > 0.7f && pixel.getFloatGreen() < 0.3f && pixel.getFloatBlue() < 0.3f)
                ++count;
        }

    return count;
}

/** "Futura" texts take the embedded face from the program's default look. */
class PositionerGalleryTest : public GalleryFixture
{
protected:
    void TearDown() override
    {
        gParameters[previewParameter] = -1;
        GalleryFixture::TearDown();
    }
};
} // namespace

TEST_F (PositionerGalleryTest, PaintsPositionersAndMeters)
{
    // The first and third states share cabinet source 5 and differ in model, while the second is
    // an Orlo with another source: the checks below thus need both conditions to hold.
    const PositionerState states[] = {
        { 0, 0, 6, 6, 1, false, DeviceModel::Pello, 5 }, // a Pello playing a preview
        { 50, 50, 7, 4, 1, true, DeviceModel::Orlo, 1 },
        { 100, 100, 4, 0, 0, false, DeviceModel::HR310, 5 }, // back view; no preview on an HR-310
        { 30, 80, 1, 13, 1, false, DeviceModel::KS640, 0 }, // unknown layout: the large picture
    };

    juce::Image positioners[4];
    for (int i = 0; i < 4; ++i)
        positioners[i] = paintPositioner (model(), states[i]);

    // Two columns of 262 with margins of 10 make 554. The second row ends at 191 + 171 = 362, and
    // the meters stand from 382 to 490.
    juce::Image gallery (juce::Image::RGB, 554, 500, true);
    {
        juce::Graphics g (gallery);
        g.fillAll (panelColour);

        for (int i = 0; i < 4; ++i)
            g.drawImageAt (positioners[i], 10 + 272 * (i % 2), 10 + 181 * (i / 2));

        int x = 10;
        for (const float level : { -96.0f, -30.0f, -12.0f, -3.0f, 0.0f })
        {
            g.drawImageAt (paintMeter (0, 0, level), x, 382);
            x += 34;
        }
        for (const float level : { -20.0f, -6.0f, 0.0f })
        {
            g.drawImageAt (paintMeter (1, 1, level), x, 382);
            x += 34;
        }
        for (const float level : { -1.0f, -5.0f, -13.0f, -20.0f, -35.0f })
        {
            g.drawImageAt (paintMeter (CorvaneVUMeter::GainReductionKind, 0, level), x, 383);
            x += 20;
        }
    }

    EXPECT_TRUE (writeScreenshot (gallery, "positioner-meter-gallery.png"));

    // "Quick Preview" is written in red from (85, 32) only while a Pello or Orlo previews.
    const juce::Rectangle<int> previewText { 85, 16, 140, 20 };
    // The area is in the positioner's own coordinates, so the separate images are counted, not the
    // gallery. The lower bound leaves room for differences in how letters are smoothed.
    EXPECT_GT (countRedPixels (positioners[0], previewText), 30);
    EXPECT_EQ (countRedPixels (positioners[1], previewText), 0);
    EXPECT_EQ (countRedPixels (positioners[2], previewText), 0);
}
