#include "EmbeddedImage.h"
#include <BinaryData.h>
#include <string>

EmbeddedImage getEmbeddedPicture (const char* pictureName)
{
    // The resource compiler names each embedded file after it: "<name>.png" -> "<name>_png".
    int size = 0;
    const char* data = BinaryData::getNamedResource ((std::string (pictureName) + "_png").c_str(), size);
    return { data, data != nullptr ? size : 0 };
}
