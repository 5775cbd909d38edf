#pragma once

#include "data/EmbeddedImage.h"
#include <juce_graphics/juce_graphics.h>

/** Decodes the picture through the image cache; an invalid image when it holds no data. */
juce::Image loadEmbeddedImage (const EmbeddedImage& picture);
