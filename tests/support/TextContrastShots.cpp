#include "TextContrastShots.h"

namespace
{
// Enlarged, so that thin strokes show their own colour rather than a blend with the background.
constexpr float zoom = 2.0f;
constexpr int scriptDeadlineMs = 120000;

/** The software renderer with every glyph left out. */
class TextlessRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void drawGlyph (int, const juce::AffineTransform&) override {}
};

// A cached image holds its text: every part paints afresh for the shot.
void stopCaching (juce::Component& component)
{
    component.setBufferedToImage (false);
    for (auto* child : component.getChildren())
        stopCaching (*child);
}

void paintInto (juce::Graphics& g, juce::Component& component, juce::Rectangle<int> area, juce::Colour backdrop)
{
    g.fillAll (backdrop);
    g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (zoom));
    component.paintEntireComponent (g, true);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

TextContrastShots::TextContrastShots (const juce::String& folderName)
    : mFolder (juce::File (TELVO_TEST_BINARY_DIR).getChildFile (folderName))
{
    mFolder.deleteRecursively();
    mFolder.createDirectory();
}

bool TextContrastShots::shoot (juce::Component& component, const juce::String& name, juce::Colour backdrop)
{
    return shoot (component, component.getLocalBounds(), name, backdrop);
}

bool TextContrastShots::shoot (juce::Component& component, juce::Rectangle<int> area, const juce::String& name, juce::Colour backdrop)
{
    stopCaching (component);
    const auto width = juce::roundToInt ((float) area.getWidth() * zoom);
    const auto height = juce::roundToInt ((float) area.getHeight() * zoom);

    // A page may settle on its first paint: the pair shows it settled, alike but for the text.
    juce::Image withText (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (withText);
        paintInto (g, component, area, backdrop);
    }
    withText.clear (withText.getBounds());
    {
        juce::Graphics g (withText);
        paintInto (g, component, area, backdrop);
    }

    juce::Image withoutText (juce::Image::ARGB, width, height, true);
    {
        TextlessRenderer renderer (withoutText);
        juce::Graphics g (renderer);
        paintInto (g, component, area, backdrop);
    }

    return writePng (withText, mFolder.getChildFile (name + ".png"))
           && writePng (withoutText, mFolder.getChildFile (name + ".textless.png"));
}

bool TextContrastShots::measure (juce::String& report) const
{
    const auto script = juce::File (TELVO_SOURCE_DIR).getChildFile ("scripts/text_contrast.py");
    juce::ChildProcess process;

    if (! process.start (juce::StringArray { "/usr/bin/python3", script.getFullPathName(), mFolder.getFullPathName() }))
    {
        report = "could not start " + script.getFullPathName();
        return false;
    }

    // Its report is a line per failing picture: it fits the pipe while the script runs.
    const auto ended = process.waitForProcessToFinish (scriptDeadlineMs);
    if (! ended)
        process.kill();

    report = process.readAllProcessOutput();

    if (! ended)
    {
        report << "\nthe script did not end";
        return false;
    }

    return process.getExitCode() == 0;
}
