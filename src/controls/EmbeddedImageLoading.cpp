#include "EmbeddedImageLoading.h"

juce::Image loadEmbeddedImage (const EmbeddedImage& picture)
{
    if (picture.mData == nullptr || picture.mSize <= 0)
        return {};

    return juce::ImageCache::getFromMemory (picture.mData, picture.mSize);
}
