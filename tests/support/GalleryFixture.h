#pragma once

#include "CentralModelFixture.h"
#include "controls/TelvoDefaultLookAndFeel.h"

/** The program's default look (with its "Futura" face) for the span of a test that paints
    widgets into images: without a window manager the toolkit cannot put windows on the
    virtual display. */
class GalleryFixture : public CentralModelFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Writes the image as a PNG into the build folder, to be looked at; false when it could
        not be written. */
    static bool writeScreenshot (const juce::Image& image, const juce::String& fileName);

    TelvoDefaultLookAndFeel mDefaultLookAndFeel;
};
