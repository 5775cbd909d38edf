#include "device/Clock.h"
#include "device/DeviceRecords.h"
#include "support/GalleryFixture.h"
#include "support/RecordingMessageService.h"
#include "updates/UpdateSerialComponent.h"

namespace
{
int countPixels (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) == colour ? 1 : 0;
    return count;
}
} // namespace

/** The form over a blank Pello in manual mode, a typed index past the next one warning in red,
    written to the build folder to be looked at. */
TEST_F (GalleryFixture, SerialFormScreenshot)
{
    auto today = juce::Time (2011, 2, 15, 10, 0);
    Clock::setSourcesForTests ({}, [&today]
                               { return today; });
    model().setSerial (BlankSerial);
    model().mDeviceModel = DeviceModel::Pello;

    RecordingMessageService messages;
    // No link runs: the form is painted as it stands.
    const PageContext context (
        model(), []() -> DeviceWriter*
        { return nullptr; },
        []() -> DeviceReader*
        { return nullptr; },
        messages);
    UpdateSerialComponent form (context);
    form.getManualButton().setToggleState (true, juce::sendNotificationSync);
    form.getIndexBox().setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (form.getSerialText(), "030F3303");
    ASSERT_EQ (form.getInfoText(), "Index non conforme");

    const auto image = form.createComponentSnapshot (form.getLocalBounds());
    EXPECT_EQ (image.getWidth(), 500);
    EXPECT_EQ (image.getHeight(), 300);
    EXPECT_GT (countPixels (image, juce::Colour (0xffcdcdcd)), 500 * 300 / 2);
    EXPECT_TRUE (writeScreenshot (image, "serial-form.png"));

    // As the form opens today, on a date past what a serial holds: it says what to do.
    today = juce::Time (2026, 11, 17, 10, 0);
    UpdateSerialComponent opened (context);
    EXPECT_EQ (opened.getSerialText(), "0311C1201");
    EXPECT_FALSE (opened.isSendEnabled());
    EXPECT_TRUE (writeScreenshot (opened.createComponentSnapshot (opened.getLocalBounds()), "serial-form-automatic.png"));
}
