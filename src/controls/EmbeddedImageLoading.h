#pragma once

#include "data/EmbeddedImage.h"
#include <juce_graphics/juce_graphics.h>

/** The picture, decoded once and then kept for the whole run: found at once when it has been
    decoded before (by the picture decoder or an earlier call), decoded here on the calling
    thread otherwise. Safe on any thread; the kept pictures are only ever read. An invalid
    image when it holds no data. */
juce::Image loadEmbeddedImage (const EmbeddedImage& picture);

/** Whether the picture is kept decoded, so that loading it decodes nothing. */
bool isEmbeddedImageDecoded (const EmbeddedImage& picture);

/** Forgets the kept pictures (the program's end, and tests): images in use stay with their
    users, and a later load decodes again. */
void releaseDecodedPictures();
