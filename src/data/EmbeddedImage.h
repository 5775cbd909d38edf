#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** A picture held in the program: its encoded PNG bytes and their count. */
struct EmbeddedImage
{
    const char* mData = nullptr;
    int mSize = 0;
};

/** The embedded picture listed under this name in src/resources/pictures.json; no data when
    no picture has the name. */
EmbeddedImage getEmbeddedPicture (const char* pictureName);

/** Every embedded picture of the program. */
std::vector<EmbeddedImage> getEveryEmbeddedPicture();
