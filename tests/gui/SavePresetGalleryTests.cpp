/*
 * Opens the save dialog on a bare page for four device models, checks its name field and preset
 * list, and writes an enlarged picture of each. Every pass sets the model, target, preset names
 * and selected slot before openOn(), since the dialog takes its opening state from them, and
 * clears the page and parameter at its end.
 */
#include "controls/PageContext.h"
#include "device/ParameterStores.h"
#include "editors/SavePreset.h"
#include "support/GalleryFixture.h"
#include "support/RecordingMessageService.h"

namespace
{
constexpr float Zoom = 3.0f;
const juce::Colour pageColour (0xff2a2c30);

struct Shot
{
    DeviceModel model;
    int presetRow, slot;
    const char* name;
    bool toDevice;
    const char* file;
};
} // namespace

/** The dialog on each model, as it opens over its page, enlarged to be looked at. */
TEST_F (GalleryFixture, SavePresetDialogOnEveryModel)
{
    RecordingMessageService messages;
    const Shot shots[] = {
        { DeviceModel::Pello, 28, 12, "Clean Chime", true, "save-preset-pello.png" },
        { DeviceModel::Orlo, 28, 3, "Bass Growl", false, "save-preset-orlo.png" },
        { DeviceModel::HR310, 64, 41, "Hi Gain Lead", true, "save-preset-hr310.png" },
        { DeviceModel::KS640, 94, 7, "Twin Channels", true, "save-preset-ks640.png" },
    };

    for (const auto& shot : shots)
    {
        auto& central = model();
        central.mDeviceModel = shot.model;
        central.mPresetTargetIsDevice = shot.toDevice;
        for (int slot = 0; slot < PresetSlotCount; ++slot)
            central.setPresetName (slot, "Preset " + juce::String (slot + 1));
        // Replaces one numbered name: slot 12 goes from "Preset 13" to "Clean Chime", so the text
        // check fails if the dialog picks another slot.
        central.setPresetName (shot.slot, shot.name);
        gParameters[shot.presetRow] = shot.slot;

        juce::Component page;
        page.setSize (172, 193);
        page.setOpaque (true);
        page.setBufferedToImage (false);
        PageContext context (
            central, []
            { return nullptr; },
            []
            { return nullptr; },
            messages);
        auto* dialog = SavePreset::openOn (page, context, context.bindLink());
        EXPECT_EQ (dialog->mTxtPreset.getText(), shot.name);
        EXPECT_EQ (dialog->mPresetComboBox.isVisible(), shot.toDevice);

        juce::Image image (juce::Image::ARGB, (int) (page.getWidth() * Zoom), (int) (page.getHeight() * Zoom), true);
        {
            juce::Graphics g (image);
            // Scaling the drawing, not a finished snapshot, keeps text and outlines sharp at three
            // times the size.
            g.addTransform (juce::AffineTransform::scale (Zoom));
            g.fillAll (pageColour);
            page.paintEntireComponent (g, true);
        }
        EXPECT_TRUE (writeScreenshot (image, shot.file));

        // The plate is drawn: its middle is dark steel, not the page.
        const auto middle = image.getPixelAt ((int) ((41 + 45) * Zoom), (int) ((41 + 80) * Zoom));
        EXPECT_NE (middle, pageColour);

        // A JUCE component does not delete its children itself. The context is also destroyed
        // before the page, so the dialog has to go first.
        page.deleteAllChildren();
        gParameters[shot.presetRow] = -1;
    }
}
