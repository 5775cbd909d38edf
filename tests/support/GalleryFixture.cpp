/*
 * Swaps the toolkit's default look for a test's duration and saves painted images for inspection.
 */
#include "GalleryFixture.h"

void GalleryFixture::SetUp()
{
    CentralModelFixture::SetUp();
    juce::LookAndFeel::setDefaultLookAndFeel (&mDefaultLookAndFeel);
    // Drops typefaces cached under the previous look, so fonts are resolved again through this
    // one.
    juce::Typeface::clearTypefaceCache();
}

void GalleryFixture::TearDown()
{
    // The toolkit holds a bare pointer to the member, so it is cleared before the fixture is
    // destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
    CentralModelFixture::TearDown();
}

bool GalleryFixture::writeScreenshot (const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File (TELVO_TEST_BINARY_DIR).getChildFile (fileName);
    // An output stream opens an existing file at its end, so an old image must go first.
    file.deleteFile();

    {
        juce::FileOutputStream stream (file);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return false;
    }

    return file.getSize() > 0;
}
