#include "EmbeddedImage.h"
#include <BinaryData.h>
#include <string>

namespace
{
// The resource compiler names each embedded file after it: "<name>.png" -> "<name>_png".
// Plain text: other files' static tables look pictures up before this file's statics exist.
constexpr const char* PictureSuffix = "_png";
} // namespace

EmbeddedImage getEmbeddedPicture (const char* pictureName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ((std::string (pictureName) + PictureSuffix).c_str(), size);
    return { data, data != nullptr ? size : 0 };
}

std::vector<EmbeddedImage> getEveryEmbeddedPicture()
{
    std::vector<EmbeddedImage> pictures;
    for (int index = 0; index < BinaryData::namedResourceListSize; ++index)
    {
        const juce::String name (BinaryData::namedResourceList[index]);
        if (! name.endsWith (PictureSuffix))
            continue;

        int size = 0;
        if (const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size))
            pictures.push_back ({ data, size });
    }
    return pictures;
}
